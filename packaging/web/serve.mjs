// Serves the site folder on 127.0.0.1 as a static host would, compressing with gzip when the
// browser accepts it.
//   node serve.mjs SITE_DIR [PORT]     prints the URL; PORT 0 (the default) picks a free one
import {createServer} from 'node:http';
import {readFile, realpath} from 'node:fs/promises';
import {extname, isAbsolute, join, relative, resolve, sep} from 'node:path';
import {gzipSync} from 'node:zlib';
import {createHash} from 'node:crypto';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Longer than any path of the site, shorter than any the file system would refuse.
const longestPath = 1024;

class Refused extends Error {
  constructor(status, text) {
    super(text);
    this.status = status;
  }
}

// The file a request's target names, as segments under the site folder; throws Refused for a
// target that is no plain path (400) or one that steps out of the folder (403). Each segment is
// decoded on its own, so an encoded slash or dot never becomes a separator or a step up.
function segmentsOf(target) {
  const path = target.split(/[?#]/, 1)[0];
  if (!path.startsWith('/') || path.length > longestPath) throw new Refused(400, 'bad request');
  const segments = [];
  for (const raw of path.slice(1).split('/')) {
    let segment;
    try {
      segment = decodeURIComponent(raw);
    } catch {
      throw new Refused(400, 'bad request: malformed escape');
    }
    if (/[/\\\0]/.test(segment)) throw new Refused(400, 'bad request');
    if (segment === '..') throw new Refused(403, 'forbidden');
    if (segment !== '.' && segment !== '') segments.push(segment);
  }
  if (path.endsWith('/') || !segments.length) segments.push('index.html');
  return segments;
}

// Whether file, links already followed, lies in the folder root.
function inside(root, file) {
  const way = relative(root, file);
  return !isAbsolute(way) && way.split(sep)[0] !== '..';
}

// Returns the listening server; its address says the port. It emits 'served' with the path, the
// file's size and the bytes of body sent, for the benchmark. Whatever a request holds, it gets
// an answer and the server goes on.
export async function serve(siteDir, port = 0) {
  const root = await realpath(resolve(siteDir));
  // Each file compressed once, as a static host keeps it, not again for every request (at
  // level 9 that held up the page's other answers); a file that changes is compressed anew.
  const compressed = new Map(); // file -> {tag, body}

  async function answer(request, response) {
    // A static site is only read.
    if (request.method !== 'GET' && request.method !== 'HEAD') throw new Refused(405, 'method not allowed');
    const path = request.url.split(/[?#]/, 1)[0];
    const segments = segmentsOf(request.url);
    // A link that leads out of the folder is refused, as is the path that steps out.
    const file = await realpath(join(root, ...segments)).catch(() => null);
    if (file && !inside(root, file)) throw new Refused(403, 'forbidden');
    let body = file && await readFile(file).catch(() => null);
    if (!body) throw new Refused(404, 'not found');
    // Revalidation, as static hosts do it: the service worker's second fetch of a file the
    // page has just loaded costs a header, not the file again.
    const tag = '"' + createHash('sha1').update(body).digest('base64url') + '"';
    const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-cache', 'ETag': tag};
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      server.emit('served', {path, size: body.length, sent: 0});
      return;
    }
    const size = body.length;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && !file.endsWith('.png')) {
      let kept = compressed.get(file);
      if (!kept || kept.tag !== tag) compressed.set(file, kept = {tag, body: gzipSync(body, {level: 9})});
      body = kept.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    server.emit('served', {path, size, sent: body.length});
  }

  const server = createServer((request, response) => {
    answer(request, response).catch((error) => {
      if (response.headersSent) return response.destroy();
      const refused = error instanceof Refused;
      const headers = {'Content-Type': 'text/plain'};
      if (refused && error.status === 405) headers.Allow = 'GET, HEAD';
      response.writeHead(refused ? error.status : 500, headers)
        .end(request.method === 'HEAD' ? undefined : (refused ? error.message : 'server error') + '\n');
    });
  });
  return new Promise((done) => server.listen(port, '127.0.0.1', () => done(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const server = await serve(siteDir, Number(port || 0));
  console.log(`Pelmora is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
