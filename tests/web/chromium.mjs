// Debian's Chromium, headless and kept off the network, and the site served on 127.0.0.1:
// what every browser test and the benchmark start from.
import {chromium} from 'playwright-core';
import {serve} from '../../packaging/web/serve.mjs';
import {EnginePage} from './engine.mjs';

export const executablePath = process.env.PELMORA_CHROMIUM || '/usr/bin/chromium';

const quiet = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// Playwright gives the browser a fresh profile of its own; returns {browser, url, close()}.
export async function start(siteDir) {
  const server = await serve(siteDir);
  const args = [...quiet, ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const browser = await chromium.launch({executablePath, args, headless: true});
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, url, server,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Helpers the page gets before its own scripts: counts the beeps (each one tone) and records
// every text the value box takes, by code or by the user, as the desktop drivers do.
export function watchPage() {
  window.__pelmora = {beeps: 0, valueTexts: []};
  const Context = window.AudioContext;
  if (Context) {
    const make = Context.prototype.createOscillator;
    Context.prototype.createOscillator = function () {
      window.__pelmora.beeps++;
      return make.call(this);
    };
  }
  const value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    get() { return value.get.call(this); },
    set(text) {
      const before = value.get.call(this);
      value.set.call(this, text);
      const after = value.get.call(this);
      if (this.id === 'txtCV_Value' && after !== before) window.__pelmora.valueTexts.push(after);
    },
  });
  document.addEventListener('input', (e) => {
    if (e.target.id === 'txtCV_Value') window.__pelmora.valueTexts.push(e.target.value);
  }, true);
}

// The engine interface (engine.mjs) over Playwright: a page in a browser context of its own.
class ChromiumPage extends EnginePage {
  constructor(page, touch) {
    super();
    this.page = page;
    this.touch = touch;
  }

  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  waitFor(fn, arg) { return this.page.waitForFunction(fn, arg); }
  click(selector) { return this.page.click(selector); }
  tap(selector) { return this.touch ? this.page.tap(selector) : this.page.click(selector); }
  clickAt(x, y) { return this.page.mouse.click(x, y); }
  hover(selector) { return this.page.hover(selector); }
  press(keys) { return this.page.keyboard.press(keys); }
  type(text) { return this.page.keyboard.type(text); }
  insertText(text) { return this.page.keyboard.insertText(text); }
  setViewport(width, height) { return this.page.setViewportSize({width, height}); }
  setColorScheme(colorScheme) { return this.page.emulateMedia({colorScheme}); }
  screenshot(clip) { return this.page.screenshot({clip, scale: 'css'}); }
  async reload() { await this.page.reload(); }
  close(runBeforeUnload) { return this.page.close({runBeforeUnload}); }
  isClosed() { return this.page.isClosed(); }
  dispose() { return this.page.context().close(); }

  // As an Android keyboard sends it: a key with code 229 and no key of its own, then text.
  async softKey(text) {
    this.cdp = this.cdp || await this.page.context().newCDPSession(this.page);
    const key = {key: 'Unidentified', windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229};
    await this.cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', ...key});
    await this.cdp.send('Input.insertText', {text});
    await this.cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', ...key});
  }

  // The clipboard holds text, and Ctrl+V puts it in.
  async paste(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.page.keyboard.press('Control+v');
  }

  async setOffline(offline) { await this.page.context().setOffline(offline); }

  async openTab(url) {
    const page = await this.page.context().newPage();
    await page.goto(url);
    return new ChromiumPage(page, this.touch);
  }
}

// Chromium emulates everything the tests ask: touch, a pixel ratio, no network, the colour
// scheme and a contrast theme (the context's colorScheme and forcedColors).
export async function startSession(site, {locale} = {}) {
  const session = await start(site);
  return {
    engine: 'chromium', touch: true, scale: true, offline: true, preload: true, scheme: true,
    url: session.url,
    version: `Chromium ${session.browser.version()}`,
    server: session.server, browser: session.browser,
    async newPage({watch = false, init = null, path = '', blockWorkers = false, onError = console.error,
                   ...device} = {}) {
      const context = await session.browser.newContext({
        viewport: {width: 900, height: 500}, ...device, ...(locale ? {locale} : {}),
        ...(blockWorkers ? {serviceWorkers: 'block'} : {})});
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], {origin: session.url});
      for (const script of [watch && watchPage, init].filter(Boolean)) await context.addInitScript(script);
      const page = await context.newPage();
      page.on('pageerror', (error) => onError('page error: ' + error.message));
      await page.goto(session.url + path);
      return new ChromiumPage(page, !!device.hasTouch);
    },
    close: () => session.close(),
  };
}
