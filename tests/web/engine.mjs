// The browser engines the site is tested in, behind one interface: PELMORA_ENGINE names the
// engine (chromium, the default; firefox; webkit), and start(site) serves the site on 127.0.0.1
// and starts that engine's browser. What an engine's automation cannot do is said by its flags:
//   touch     touch input and a phone's (pointer: coarse) can be emulated
//   scale     a device pixel ratio other than the screen's can be set
//   offline   the browser can be cut off the network (else the server is stopped instead)
// A page (EnginePage) takes trusted clicks, taps and keys, named as Playwright names them
// ('Enter', 'Shift+Tab', 'Control+v'), and evaluates functions in the page.

export const engines = ['chromium', 'firefox', 'webkit'];
export const engineName = process.env.PELMORA_ENGINE || 'chromium';

// Waits until read() gives something other than a falsy value, and returns it.
export async function poll(read, what, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await read();
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout / 1000} s in vain for ${what}`);
    await new Promise((go) => setTimeout(go, 25));
  }
}

// 'Shift+Tab' as its modifiers and its key.
export function chord(keys) {
  const parts = keys.split('+');
  const key = parts.pop() || '+';
  return {modifiers: parts, key};
}

// What every engine's page shares; each engine supplies evaluate, click, tap, clickAt, press,
// type, insertText, setViewport, reload, close, isClosed and dispose.
export class EnginePage {
  async waitFor(fn, arg, what = String(fn)) {
    return poll(() => this.evaluate(fn, arg), what);
  }

  waitForSelector(selector) {
    return this.waitFor((s) => !!document.querySelector(s), selector, selector);
  }

  value(selector) {
    return this.evaluate((s) => document.querySelector(s).value, selector);
  }

  // The middle of an element, scrolled into view, in the viewport's pixels.
  middleOf(selector) {
    return this.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e) throw new Error('nothing is ' + s);
      e.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const r = e.getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2};
    }, selector);
  }

  // A soft keyboard's text: a key that names no character (key code 229), then the text put in
  // by the browser's editing with no key of its own.
  async softKey(text) {
    await this.evaluate((t) => {
      const target = document.activeElement;
      target.dispatchEvent(new KeyboardEvent('keydown', {key: 'Unidentified', bubbles: true}));
      document.execCommand('insertText', false, t);
      target.dispatchEvent(new KeyboardEvent('keyup', {key: 'Unidentified', bubbles: true}));
    }, text);
  }
}

export async function start(site, options = {}) {
  const name = options.engine || engineName;
  if (!engines.includes(name)) throw new Error(`no engine ${name}: PELMORA_ENGINE is one of ${engines.join(', ')}`);
  const engine = await import(`./${name}.mjs`);
  return engine.startSession(site, options);
}
