// The local server under hostile requests: every one gets an error status and nothing from
// outside the site folder, and the server still answers afterwards.
//   node server_test.mjs
import {mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync} from 'node:fs';
import {connect} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serve} from '../../packaging/web/serve.mjs';

// A site folder, a sibling whose name begins with the site's, and links out of the site.
const top = mkdtempSync(join(tmpdir(), 'pelmora-serve-'));
const site = join(top, 'site');
const secret = 'not for the page';
mkdirSync(join(site, 'sub'), {recursive: true});
mkdirSync(join(top, 'site-other'));
writeFileSync(join(site, 'index.html'), '<!DOCTYPE html><title>home</title>');
writeFileSync(join(site, 'sub', 'a b.txt'), 'spaced');
writeFileSync(join(top, 'site-other', 'x.txt'), secret);
writeFileSync(join(top, 'secret.txt'), secret);
symlinkSync('../site-other', join(site, 'out'));
symlinkSync(join(top, 'secret.txt'), join(site, 'secret.txt'));
symlinkSync('sub/a b.txt', join(site, 'in.txt'));

// One request sent byte for byte as written, past any client's own normalising; resolves to
// the status, headers (lower-case names) and body, or status 0 if the connection closed without
// an answer.
function raw(port, target, method = 'GET') {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    let reply = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => { reply += chunk; });
    socket.on('error', () => {});
    socket.on('close', () => {
      const status = Number((/^HTTP\/1\.1 (\d{3})/.exec(reply) || [])[1] || 0);
      const head = reply.slice(0, reply.indexOf('\r\n\r\n'));
      const headers = Object.fromEntries(head.split('\r\n').slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      done({status, headers, body: reply.slice(head.length + 4)});
    });
    // Written, not ended: the server closes the connection once it has answered.
    const body = method === 'POST' || method === 'PUT' ? 'Content-Length: 4\r\n\r\ndata' : '\r\n';
    socket.write(`${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${body}`, 'latin1');
  });
}

// Target, the status wanted: 200 with the text, or an error (any of 400, 403, 404, 431), or
// 405 with the methods allowed; and the method, GET unless named.
const ok = (text) => ({status: 200, text});
const refused = {status: 'error'};
const notAllowed = {status: 405};
const home = '<!DOCTYPE html><title>home</title>';
const cases = [
  ['/', {status: 200, text: '', length: String(home.length)}, 'HEAD'], // the head alone
  ['/', notAllowed, 'POST'],
  ['/index.html', notAllowed, 'PUT'],
  ['/index.html', notAllowed, 'DELETE'],
  ['/', notAllowed, 'OPTIONS'],
  ['/../secret.txt', notAllowed, 'PATCH'],
  ['/', notAllowed, 'TRACE'],
  ['/', ok('<!DOCTYPE html><title>home</title>')],
  ['/index.html?v=1', ok('<!DOCTYPE html><title>home</title>')],
  ['/sub/a%20b.txt', ok('spaced')],
  ['/in.txt', ok('spaced')], // a link that stays inside
  ['/%E0%A4%A', refused], // a malformed escape
  ['/%', refused],
  ['/%zz/index.html', refused],
  ['/..%2fsite-other/x.txt', refused], // the sibling whose name begins with the site's
  ['/..%2Fsite-other%2Fx.txt', refused],
  ['/%2e%2e/site-other/x.txt', refused],
  ['/%2E%2E%2Fsecret.txt', refused],
  ['/../site-other/x.txt', refused],
  ['/sub/../../secret.txt', refused],
  ['/..\\site-other\\x.txt', refused],
  ['/..%5csite-other%5cx.txt', refused],
  ['/sub%5c..%5c..%5csecret.txt', refused],
  ['/index.html%00.png', refused],
  ['/index.html\0', refused],
  ['/%2fetc%2fpasswd', refused],
  ['//etc/passwd', refused],
  ['http://127.0.0.1/../secret.txt', refused],
  ['*', refused],
  ['/out/x.txt', refused], // a link to a folder outside
  ['/secret.txt', refused], // a link to a file outside
  ['/' + 'a'.repeat(4000), refused],
  ['/' + 'a/'.repeat(3000) + 'x', refused],
  ['/' + '%2e%2e%2f'.repeat(500) + 'secret.txt', refused],
  ['/' + 'x'.repeat(20000), refused], // longer than the headers may be
];

const server = await serve(site);
const port = server.address().port;
let faults = 0;
try {
  for (const [target, wanted, method = 'GET'] of cases) {
    const {status, headers, body} = await raw(port, target, method);
    let passed;
    if (wanted.status === 200) {
      passed = status === 200 && body === wanted.text &&
               (!wanted.length || headers['content-length'] === wanted.length);
    } else if (wanted.status === 405) {
      passed = status === 405 && headers.allow === 'GET, HEAD' && !body.includes(secret);
    } else {
      passed = [400, 403, 404, 431].includes(status) && !body.includes(secret);
    }
    // After each, the server still serves the page.
    const after = await raw(port, '/');
    const alive = after.status === 200;
    const shown = (method === 'GET' ? '' : method + ' ') +
                  JSON.stringify(target.length > 60 ? target.slice(0, 57) + '...' : target);
    console.log(`${passed && alive ? 'ok  ' : 'FAIL'}  ${shown}: ${status}` +
                `${alive ? '' : ', and then the server stopped answering'}`);
    if (!passed || !alive) ++faults;
  }
} finally {
  server.close();
  rmSync(top, {recursive: true, force: true});
}
console.log(faults ? `${faults} faults` : 'all passed');
process.exit(faults ? 1 : 0);
