// Writes into the site's service worker the content hash of every file it keeps, so that each
// build's worker differs from the last one's exactly when a file does, and checks each file it
// fetches against its hash.
//   node precache.mjs WORKER_IN SITE_DIR FILE...   writes SITE_DIR/sw.js
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const filesLine = /^const FILES = \{[^]*?\};$/m;
const buildLine = /^const BUILD = '[0-9a-f]*';$/m;

// The worker's text with the hashes of the named files of siteDir; the build's name is a hash
// of them all.
export function hashWorker(worker, siteDir, files) {
  if (!filesLine.test(worker) || !buildLine.test(worker)) {
    throw new Error('precache.mjs: the worker has no FILES and BUILD lines to write');
  }
  const hashes = {};
  for (const name of files) {
    if (!/^[\w.-]+$/.test(name)) throw new Error(`precache.mjs: ${name} is no plain file name`);
    hashes[name] = createHash('sha256').update(readFileSync(join(siteDir, name))).digest('hex');
  }
  const build = createHash('sha256').update(JSON.stringify(hashes)).digest('hex').slice(0, 16);
  return worker.replace(filesLine, () => `const FILES = ${JSON.stringify(hashes, null, 2)};`)
    .replace(buildLine, `const BUILD = '${build}';`);
}

// The files a written worker keeps.
export const filesOf = (worker) => Object.keys(JSON.parse(filesLine.exec(worker)[0].slice(14, -1)));

// Writes siteDir's worker anew for the files as they are now (a site whose files changed after
// the build); returns the worker's text.
export function rehash(siteDir) {
  const path = join(siteDir, 'sw.js');
  const worker = readFileSync(path, 'utf8');
  const text = hashWorker(worker, siteDir, filesOf(worker));
  writeFileSync(path, text);
  return text;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [workerIn, siteDir, ...files] = process.argv.slice(2);
  if (!files.length) {
    console.error('usage: node precache.mjs WORKER_IN SITE_DIR FILE...');
    process.exit(2);
  }
  try {
    writeFileSync(join(siteDir, 'sw.js'), hashWorker(readFileSync(workerIn, 'utf8'), siteDir, files));
  } catch (error) {
    console.error(error.message);
    process.exit(1);
  }
}
