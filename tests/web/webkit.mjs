// WebKit: WebKitGTK's MiniBrowser (Debian's libwebkit2gtk-4.1-0) driven by WebKitWebDriver
// (webkit2gtk-driver) through the W3C WebDriver protocol, with selenium-webdriver (npm, pinned in
// package-lock.json), on an X server of its own (Xvfb); the site served on 127.0.0.1.
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, mkdirSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {get} from 'node:http';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import {Builder, Key, Origin} from 'selenium-webdriver';
import {serve} from '../../packaging/web/serve.mjs';
import {EnginePage, chord, poll} from './engine.mjs';
import {watchPage} from './chromium.mjs';

// MiniBrowser lies in WebKitGTK's library folder, whose name carries the architecture and the
// API version: PELMORA_MINIBROWSER, or the first found under /usr/lib and /usr/libexec.
export function miniBrowser() {
  if (process.env.PELMORA_MINIBROWSER) return process.env.PELMORA_MINIBROWSER;
  const found = [];
  for (const root of ['/usr/lib', '/usr/libexec']) {
    if (!existsSync(root)) continue;
    for (const dir of [root, ...readdirSync(root).map((d) => join(root, d))])
      for (const api of ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0'])
        if (existsSync(join(dir, api, 'MiniBrowser'))) found.push(join(dir, api, 'MiniBrowser'));
  }
  if (!found.length) throw new Error('no MiniBrowser under /usr/lib: install webkit2gtk-driver (libwebkit2gtk-4.1-0)');
  return found[0];
}

// WebDriver's keys for Playwright's names.
const keys = {
  Enter: Key.ENTER, Escape: Key.ESCAPE, Space: Key.SPACE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
  Delete: Key.DELETE, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
  ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN, Home: Key.HOME, End: Key.END,
  Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META,
};

// The browser's own toolbar made tiny, so that its window can be as narrow as a phone's screen;
// the page's rendering is not touched.
const gtkStyle = '* { font-size: 2px; min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; }\n' +
                 'image { -gtk-icon-transform: scale(0.1); }\n';

const freePort = () => new Promise((done) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const {port} = probe.address();
    probe.close(() => done(port));
  });
});

function startX() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                  {stdio: ['ignore', 'ignore', 'inherit', 'pipe']});
  return new Promise((done, fail) => {
    x.once('error', fail);
    x.once('exit', (code) => fail(new Error(`Xvfb ended (${code})`)));
    x.stdio[3].once('data', (d) => done({x, display: ':' + String(d).trim()}));
  });
}

class WebKitPage extends EnginePage {
  constructor(server, driver) {
    super();
    this.server = server;
    this.driver = driver;
    this.closed = false;
  }

  evaluate(fn, arg) {
    if (typeof fn === 'string') return this.driver.executeScript(fn);
    return this.driver.executeScript(`return (${fn}).apply(null, arguments);`, arg);
  }
  async clickAt(x, y) {
    await this.driver.actions().move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT})
      .press().release().perform();
  }
  // The whole viewport (WebDriver's screenshot), once the page has painted what it shows.
  async screenshot() {
    await this.evaluate(() => new Promise((go) => requestAnimationFrame(() => requestAnimationFrame(go))));
    return Buffer.from(await this.driver.takeScreenshot(), 'base64');
  }
  get wholeScreenshots() { return true; }
  async hover(selector) {
    const {x, y} = await this.middleOf(selector);
    await this.driver.actions().move({x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT}).perform();
  }
  async click(selector) {
    const {x, y} = await this.middleOf(selector);
    await this.clickAt(x, y);
  }
  // WebKitGTK's automation has no touch screen to emulate: a tap is a click.
  tap(selector) { return this.click(selector); }
  async press(names) {
    const {modifiers, key} = chord(names);
    const k = (name) => keys[name] || name;
    let a = this.driver.actions();
    for (const m of modifiers) a = a.keyDown(k(m));
    a = a.keyDown(k(key)).keyUp(k(key));
    for (const m of modifiers.reverse()) a = a.keyUp(k(m));
    await a.perform();
  }
  async type(text) {
    for (const ch of text) await this.driver.actions().sendKeys(ch).perform();
  }
  async setViewport(width, height) {
    // The window's size less the toolbar's is the page's.
    let [w, h] = [width, height];
    let inner;
    for (let i = 0; i < 4; ++i) {
      await this.driver.manage().window().setRect({width: w, height: h});
      // The window takes its size a moment after it is asked.
      let before = null;
      inner = await poll(async () => {
        const now = await this.evaluate(async () => {
          await new Promise((go) => setTimeout(go, 40));
          return [innerWidth, innerHeight];
        });
        const settled = before && now.join() === before.join();
        before = now;
        return settled && now;
      }, 'the window\'s size');
      if (inner[0] === width && inner[1] === height) return;
      [w, h] = [w + width - inner[0], h + height - inner[1]];
    }
    throw new Error(`the window cannot show a page of ${width} x ${height}: ${inner.join(' x ')}`);
  }
  async reload() {
    await this.driver.navigate().refresh();
    if (this.watch) await this.evaluate(watchPage);
  }
  // The window closes as its close box closes it; another stands ready for the next page.
  async close() {
    const gone = await this.driver.getWindowHandle();
    await this.driver.switchTo().newWindow('window');
    const next = await this.driver.getWindowHandle();
    await this.driver.switchTo().window(gone);
    await this.driver.close();
    await this.driver.switchTo().window(next);
    this.closed = true;
  }
  isClosed() { return this.closed; }

  async openTab(url) {
    await this.driver.switchTo().newWindow('tab');
    await this.driver.get(url);
    return new WebKitPage(this.server, this.driver);
  }
  // Back to one window, blank.
  async dispose() {
    const [first, ...others] = await this.driver.getAllWindowHandles();
    for (const handle of others) {
      await this.driver.switchTo().window(handle);
      await this.driver.close();
    }
    await this.driver.switchTo().window(first);
    await this.driver.get('about:blank');
  }

  // The clipboard holds text, and Ctrl+V puts it in. WebKit lets no script write the clipboard
  // without a user's gesture: the text is copied with Ctrl+C from a box of the test's own, with
  // the focus's leaving and coming back kept from the page.
  async paste(text) {
    await this.evaluate((t) => {
      const mute = (e) => e.stopImmediatePropagation();
      window.__pelmoraMute = mute;
      for (const type of ['focus', 'blur', 'focusin', 'focusout']) addEventListener(type, mute, true);
      const box = document.createElement('textarea');
      box.id = 'pelmora-clipboard';
      box.value = t;
      window.__pelmoraBack = document.activeElement;
      document.body.append(box);
      box.select();
    }, text);
    await this.press('Control+c');
    await this.evaluate(() => {
      document.getElementById('pelmora-clipboard').remove();
      window.__pelmoraBack.focus();
      for (const type of ['focus', 'blur', 'focusin', 'focusout'])
        removeEventListener(type, window.__pelmoraMute, true);
    });
    await this.press('Control+v');
  }
}

// WebKitGTK's automation emulates neither touch nor a pixel ratio, and cannot cut the network. A
// dark scheme is the whole browser's, from its start (colorScheme: 'dark', MiniBrowser's own
// switch); else the GTK theme's light one.
export async function startSession(site, {locale, colorScheme} = {}) {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const {x, display} = await startX();
  const config = mkdtempSync(join(tmpdir(), 'pelmora-webkit-'));
  mkdirSync(join(config, 'gtk-3.0'));
  writeFileSync(join(config, 'gtk-3.0', 'gtk.css'), gtkStyle);
  const port = await freePort();
  // The browser's language from the process's, as a user's session sets it.
  const language = locale ? {LANGUAGE: locale.replace('-', '_'), LANG: locale.replace('-', '_') + '.UTF-8', LC_ALL: ''} : {};
  const driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: {...process.env, DISPLAY: display, XDG_CONFIG_HOME: config, ...language}});
  // The browser's complaint that it has no session bus (a test needs none) is left out.
  // Line by line: a line can come in two pieces.
  createInterface({input: driverProcess.stderr}).on('line', (line) => {
    if (line.trim() && !/D-Bus address/.test(line)) console.error(line);
  });
  // Ends when the driver and the X server have gone, and what they said on the way is printed.
  const ended = (child) => new Promise((done) => {
    if (child.exitCode !== null || child.signalCode !== null) done();
    else child.once('close', done);
  });
  const closeAll = async () => {
    driverProcess.kill();
    x.kill();
    server.close();
    await Promise.all([ended(driverProcess), ended(x)]);
    rmSync(config, {recursive: true, force: true});
  };
  let driver;
  try {
    const server = `http://127.0.0.1:${port}`;
    const answers = () => new Promise((done) => {
      get(server + '/status', (r) => { r.resume(); done(r.statusCode === 200); }).on('error', () => done(false));
    });
    await poll(answers, 'WebKitWebDriver');
    driver = await new Builder().usingServer(server).withCapabilities({
      browserName: 'MiniBrowser',
      'webkitgtk:browserOptions': {binary: miniBrowser(),
                                   args: ['--automation',
                                          ...(colorScheme === 'dark' ? ['--dark-mode'] : [])]},
    }).build();
  } catch (error) {
    await closeAll();
    throw error;
  }
  const session = {
    engine: 'webkit', touch: false, scale: false, offline: false, preload: false, schemeOnStart: true,
    colorScheme: colorScheme || 'light', url, server, driver,
    version: `WebKitGTK ${(await driver.getCapabilities()).get('browserVersion')}`,
    // One window at a time: each page is the site loaded afresh in it.
    async newPage({watch = false, init = null, path = '', viewport = {width: 900, height: 500}} = {}) {
      if (init) throw new Error('WebDriver runs no script in a page before its own');
      const page = new WebKitPage(server, driver);
      page.watch = watch;
      await page.setViewport(viewport.width, viewport.height);
      await driver.get(url + path);
      if (watch) await page.evaluate(watchPage);
      return page;
    },
    async close() {
      await driver.quit().catch(() => {});
      await closeAll();
    },
  };
  return session;
}
