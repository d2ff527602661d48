// Puts start.js into the page itself, so the window's first paint waits for one file fewer, and
// lets the page's Content-Security-Policy allow that script by its hash, and no other inline one.
//   node inline.mjs PAGE_IN SCRIPT PAGE_OUT
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {basename} from 'node:path';

const [pageIn, scriptFile, pageOut] = process.argv.slice(2);
if (!pageOut) {
  console.error('usage: node inline.mjs PAGE_IN SCRIPT PAGE_OUT');
  process.exit(2);
}

function fail(message) {
  console.error(`inline.mjs: ${message}`);
  process.exit(1);
}

const page = readFileSync(pageIn, 'utf8');
const script = readFileSync(scriptFile, 'utf8');
// The script's text must not end the element it goes into.
if (/<\/script/i.test(script)) fail(`${scriptFile} contains "</script"`);
const tag = `<script src="${basename(scriptFile)}"></script>`;
if (page.split(tag).length !== 2) fail(`${pageIn} must hold ${tag} once`);
const policy = /(<meta http-equiv="Content-Security-Policy" content="[^"]*script-src 'self')/;
if (!policy.test(page)) fail(`${pageIn} has no script-src 'self' to add the hash to`);

// The hash is of the element's whole text, the line break after the tag included.
const text = `\n${script}`;
const hash = createHash('sha256').update(text, 'utf8').digest('base64');
writeFileSync(pageOut, page.replace(policy, `$1 'sha256-${hash}'`)
  .replace(tag, () => `<script>${text}</script>`));
