// Debian's Firefox ESR, headless, driven through WebDriver BiDi by puppeteer-core (npm, pinned in
// package-lock.json; it downloads no browser), and the site served on 127.0.0.1.
import puppeteer from 'puppeteer-core';
import {serve} from '../../packaging/web/serve.mjs';
import {EnginePage, chord} from './engine.mjs';
import {watchPage} from './chromium.mjs';

export const executablePath = process.env.PELMORA_FIREFOX || '/usr/bin/firefox-esr';

// Playwright's key names where puppeteer's differ.
const keyNames = {Space: ' '};

class FirefoxPage extends EnginePage {
  constructor(context, page, server, touch) {
    super();
    this.context = context;
    this.page = page;
    this.server = server;
    this.touch = touch;
  }

  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  click(selector) { return this.page.click(selector); }
  tap(selector) { return this.touch ? this.page.tap(selector) : this.page.click(selector); }
  clickAt(x, y) { return this.page.mouse.click(x, y); }
  hover(selector) { return this.page.hover(selector); }
  async press(keys) {
    const {modifiers, key} = chord(keys);
    for (const m of modifiers) await this.page.keyboard.down(m);
    await this.page.keyboard.press(keyNames[key] || key);
    for (const m of modifiers.reverse()) await this.page.keyboard.up(m);
  }
  type(text) { return this.page.keyboard.type(text); }
  async screenshot(clip) { return Buffer.from(await this.page.screenshot({clip})); }
  setViewport(width, height) {
    return this.page.setViewport({...this.page.viewport(), width, height});
  }
  async reload() { await this.page.reload(); }
  close(runBeforeUnload) { return this.page.close({runBeforeUnload}); }
  isClosed() { return this.page.isClosed(); }
  dispose() { return this.context.close(); }

  async openTab(url) {
    const page = await this.context.newPage();
    await page.goto(url);
    return new FirefoxPage(this.context, page, this.server, this.touch);
  }

  // The clipboard holds text, and Ctrl+V puts it in (the test profile lets a page write it).
  async paste(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.press('Control+v');
  }
}

// Gecko's automation emulates a pixel ratio, and cannot cut the network. A touch screen (a coarse
// pointer that does not hover, touch events, taps) is the whole browser's, from its start: touch;
// so is a colour scheme (colorScheme, 'light' or 'dark'; else the system's).
export async function startSession(site, {locale, touch = false, colorScheme} = {}) {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const prefs = {
    // Headless, Firefox knows of no pointing device ((pointer: none)): a desktop's mouse (fine
    // and hovering, 2 | 4), as a user's Firefox reports one, or a phone's touch screen (coarse, 1).
    'ui.primaryPointerCapabilities': touch ? 1 : 6,
    'ui.allPointerCapabilities': touch ? 1 : 6,
    'dom.w3c_touch_events.enabled': touch ? 1 : 0,
    // The clipboard for the test's paste, without a user's gesture.
    'dom.events.testing.asyncClipboard': true,
    ...(locale ? {'intl.accept_languages': locale, 'intl.locale.requested': locale} : {}),
    // What pages are told of the scheme: 0 dark, 1 light.
    ...(colorScheme ? {'layout.css.prefers-color-scheme.content-override': colorScheme === 'dark' ? 0 : 1} : {}),
  };
  const browser = await puppeteer.launch({browser: 'firefox', executablePath, headless: true,
                                          extraPrefsFirefox: prefs});
  return {
    engine: 'firefox', touch, touchOnStart: true, schemeOnStart: true, colorScheme, scale: true,
    offline: false, preload: true, url,
    server, browser,
    version: (await browser.version()).replace('firefox/', 'Firefox '),
    async newPage({watch = false, init = null, path = '', onError = console.error,
                   viewport = {width: 900, height: 500}, deviceScaleFactor = 1, hasTouch = false} = {}) {
      if (hasTouch && !touch) throw new Error('this Firefox was started without a touch screen');
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      page.on('pageerror', (error) => onError('page error: ' + error.message));
      await page.setViewport({...viewport, deviceScaleFactor});
      for (const script of [watch && watchPage, init].filter(Boolean)) await page.evaluateOnNewDocument(script);
      await page.goto(url + path);
      return new FirefoxPage(context, page, server, touch);
    },
    async close() {
      await browser.close();
      server.close();
    },
  };
}
