import {start} from './engine.mjs';
const s = await start('/work/wt/engines/build/web/site', {engine: 'webkit', locale: 'de-DE'});
const p = await s.newPage({});
console.log(await p.evaluate(() => [navigator.language, navigator.languages]));
await s.close();
