// A returning visitor and a new release, in the engine PELMORA_ENGINE names (engine.mjs):
// once the site is kept, a start comes from the cache whatever the network does (slow, hanging,
// gone), and a newer build, published while the old one is in use, is fetched whole in the
// background and runs from the next start, with the old build's files gone; an update broken off
// halfway leaves the build in use working, and the next good visit completes it.
//   PELMORA_SITE=DIR node update_test.mjs
// The builds B and C are copies of the built site with every file changed, their worker written
// anew as the build writes it (precache.mjs).
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createHash} from 'node:crypto';
import {poll, start} from './engine.mjs';
import {badNetwork} from './network.mjs';
import {filesOf, rehash} from '../../packaging/web/precache.mjs';

const site = process.env.PELMORA_SITE;
if (!site) {
  console.error('usage: PELMORA_SITE=DIR node update_test.mjs');
  process.exit(2);
}
const faults = [];

function expect(what, found, wanted) {
  const same = JSON.stringify(found) === JSON.stringify(wanted);
  console.log(`${same ? 'ok  ' : 'FAIL'}  ${what}${same ? '' : `: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`}`);
  if (!same) faults.push(what);
}

// A copy of the site whose every file differs from the original's, named build `name`: a mark
// in the page, a comment in the style sheet and script, a custom section in the WebAssembly,
// trailing bytes after each picture, a line more in the manifest.
function makeBuild(dir, name) {
  cpSync(site, dir, {recursive: true});
  const edit = (file, change) => writeFileSync(join(dir, file), change(readFileSync(join(dir, file))));
  for (const file of filesOf(readFileSync(join(dir, 'sw.js'), 'utf8'))) {
    if (file === 'index.html') {
      edit(file, (b) => b.toString().replace('<meta charset="utf-8">',
                                              `<meta charset="utf-8">\n<meta name="build" content="${name}">`));
    } else if (/\.(css|js)$/.test(file)) {
      edit(file, (b) => Buffer.concat([b, Buffer.from(`\n/* build ${name} */\n`)]));
    } else if (file.endsWith('.wasm')) {
      const section = Buffer.from([5, ...Buffer.from('build'), ...Buffer.from(name)]);
      edit(file, (b) => Buffer.concat([b, Buffer.from([0, section.length]), section]));
    } else {
      edit(file, (b) => Buffer.concat([b, Buffer.from('\n')]));
    }
  }
  rehash(dir);
  return hashesOf(dir);
}

// The SHA-256 of each file a site's worker keeps, by name in order.
function hashesOf(dir) {
  return Object.fromEntries(filesOf(readFileSync(join(dir, 'sw.js'), 'utf8')).sort().map(
    (file) => [file, createHash('sha256').update(readFileSync(join(dir, file))).digest('hex')]));
}

// What a page of the app runs and keeps: the build named in its page, and every cache with the
// SHA-256 of each file in it.
const state = async (page) => ordered(await page.evaluate(async () => {
  const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
  const caches_ = {};
  for (const key of await caches.keys()) {
    const cache = await caches.open(key);
    const files = [];
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      files.push([new URL(request.url).pathname.slice(1), hex(await crypto.subtle.digest('SHA-256', body))]);
    }
    caches_[key] = files;
  }
  const mark = document.querySelector('meta[name="build"]');
  return {build: mark ? mark.content : 'A', caches: caches_};
}));
// An object's keys in order (a driver may hand them back in any order); each cache's files so.
const byName = (object) => Object.fromEntries(Object.entries(object).sort());
const ordered = ({build, caches}) => ({build, caches: Object.fromEntries(
  Object.entries(caches).map(([key, files]) => [key, Object.fromEntries(files.sort())]))});

// Whether the page's window works: a bit box ticked shows its weight.
async function works(page) {
  await page.click('[id="chkBit(7)"]');
  const value = await page.value('#txtCV_Value');
  await page.click('[id="chkBit(7)"]');
  return value === '128';
}

// Starts the app until build `name`, just published, runs; returns its page. The first start
// runs the build in use (`before`) and fetches the new one in the background, both kept, and the
// next start runs the new one. Where nothing holds the build in use and the engine has checked
// for a newer one before it answers the first start's page, it takes the new build at that
// start already (WebKit does, on a fast network): whole either way.
async function newBuildRuns(name, before) {
  let {page} = await open();
  const first = (await state(page)).build;
  if (first === name) {
    console.log(`info  build ${name} published: ${session.engine} runs it from the first start after`);
    return page;
  }
  expect(`build ${name} published: the first start runs ${before}`, first, before);
  await updated(page);
  expect(`build ${name} fetched: ${before} and ${name} are both kept until ${name} is in use`,
         Object.values((await state(page)).caches).length, 2);
  expect(`build ${name} fetched: the page in use still works`, await works(page), true);
  await page.close();
  ({page} = await open());
  expect(`the next start runs ${name}`, (await state(page)).build, name);
  return page;
}

const top = mkdtempSync(join(tmpdir(), 'pelmora-update-'));
const published = join(top, 'site');
cpSync(site, published, {recursive: true});
const session = await start(published);
const network = badNetwork(session.server);
const device = session.touch ? {viewport: {width: 412, height: 915}, deviceScaleFactor: 2,
                                isMobile: true, hasTouch: true} : {};
const publish = (dir) => cpSync(dir, published, {recursive: true});
let opener = null;

// A start of the app: a new tab in the same browser profile, ready once the program runs. One
// page of the app is open at a time. WebKit's driver has one profile, and takes input only in
// the window a closed page leaves standing ready: its new page is the site loaded there.
async function open() {
  const began = Date.now();
  const page = session.engine === 'webkit' ? await session.newPage() : await opener.openTab(session.url);
  await page.waitForSelector('.window[data-running]');
  return {page, ms: Date.now() - began};
}

// Waits until the page's own check for a newer build has fetched one whole and it waits for
// the next start; or, with failed, until an install that began has ended in failure.
const updated = (page, failed = false) => poll(() => page.evaluate(async (failed) => {
  const registration = await navigator.serviceWorker.getRegistration();
  return !!registration && (failed ? !registration.installing && !registration.waiting
                                   : !!registration.waiting && !registration.installing);
}, failed), failed ? 'the broken install to end' : 'the newer build to be fetched', 60000);

try {
  console.log(`engine: ${session.version}`);
  // The first visit keeps build A whole.
  const first = await session.newPage(device);
  await first.waitForSelector('.window[data-running]');
  const hashesA = hashesOf(site);
  await poll(async () => Object.keys((await state(first)).caches).length === 1 &&
             Object.keys(Object.values((await state(first)).caches)[0]).length ===
             Object.keys(hashesA).length, 'the first visit to keep the site');
  expect('first visit: the cache holds build A whole', Object.values((await state(first)).caches),
         [hashesA]);
  await first.close();
  opener = first;

  // (a) Returning visits on a network that is gone, slow or hanging open from the cache, before
  // the network has answered anything.
  const times = {};
  for (const [mode, ms] of [['gone', 0], ['slow', 8000], ['hang', 0], ['gone', 0]]) {
    await network.set(mode, ms);
    const {page, ms: took} = await open();
    const answeredBefore = network.answered();
    expect(`network ${mode}: the window works`, await works(page), true);
    expect(`network ${mode}: it opened with no answer from the network`, answeredBefore, 0);
    expect(`network ${mode}: it runs build A`, (await state(page)).build, 'A');
    times[mode] = took;
    await page.close();
  }
  console.log(`info  start, network gone: ${times.gone} ms, slow: ${times.slow} ms, ` +
              `hanging: ${times.hang} ms (the benchmark compares them)`);
  await network.set('normal');

  // (b) Build B is published while A is in use: the next visit runs A and fetches B in the
  // background; the start after it runs B, all of B's files, and only B is kept.
  const hashesB = makeBuild(join(top, 'B'), 'B');
  publish(join(top, 'B'));
  let page = await newBuildRuns('B', 'A');
  let now = await state(page);
  expect('B in use: the cache holds B alone, every file of it', Object.values(now.caches), [hashesB]);
  expect('B in use: the window works', await works(page), true);
  expect('B in use: every file the page is given is B\'s', byName(await page.evaluate(async (names) => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
    const out = {};
    for (const name of names) out[name] = hex(await crypto.subtle.digest('SHA-256', await (await fetch(name)).arrayBuffer()));
    return out;
  }, Object.keys(hashesB))), hashesB);

  // (c) Build C is published, and its WebAssembly breaks off halfway: B stays whole and in use;
  // the next good visit completes C, and C runs from then on.
  const hashesC = makeBuild(join(top, 'C'), 'C');
  publish(join(top, 'C'));
  network.cut('pelmora.wasm');
  await page.close();
  ({page} = await open());
  await poll(async () => network.cutsDone() > 0, 'the broken answer');
  await updated(page, true);
  now = await state(page);
  expect('C broken off: the visit runs B', now.build, 'B');
  expect('C broken off: the cache holds B alone, whole', Object.values(now.caches), [hashesB]);
  expect('C broken off: the window works', await works(page), true);
  await page.close();
  page = await newBuildRuns('C', 'B');
  now = await state(page);
  expect('C in use: the cache holds C alone, every file of it', Object.values(now.caches), [hashesC]);
  expect('C in use: the window works', await works(page), true);
  await page.close();
} catch (error) {
  faults.push(error.message);
  console.log('FAIL  ' + error.message.split('\n')[0]);
} finally {
  await network.set('normal');
  await session.close();
  rmSync(top, {recursive: true, force: true});
}
console.log(faults.length ? `${faults.length} faults` : 'all passed');
process.exit(faults.length ? 1 : 0);
