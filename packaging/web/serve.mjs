// Serves the site folder on 127.0.0.1 as a static host would, compressing with gzip when the
// browser accepts it.
//   node serve.mjs SITE_DIR [PORT]     prints the URL; PORT 0 (the default) picks a free one
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {createHash} from 'node:crypto';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Returns the listening server; its address says the port. It emits 'served' with the path, the
// file's size and the bytes of body sent, for the benchmark.
export function serve(siteDir, port = 0) {
  const root = resolve(siteDir);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root)) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
      return;
    }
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
      body = gzipSync(body, {level: 9});
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
    server.emit('served', {path, size, sent: body.length});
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
