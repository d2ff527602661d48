// The browser engines the site is tested in, behind one interface: PELMORA_ENGINE names the
// engine (chromium, the default; firefox; webkit), and start(site) serves the site on 127.0.0.1
// and starts that engine's browser. What an engine's automation cannot do is said by its flags:
//   touch     touch input and a phone's (pointer: coarse) can be emulated on a page
//   touchOnStart  only for the whole browser: start(site, {touch: true})
//   scale     a device pixel ratio other than the screen's can be set
//   offline   the browser can be cut off the network (else the server is stopped instead)
//   preload   a script can run in a page before the page's own (newPage's init)
//   scheme    a page can be given the light or dark scheme (newPage's colorScheme), and
//             switched while it is open (setColorScheme); forcedColors: 'active' too
//   schemeOnStart  only for the whole browser: start(site, {colorScheme: 'dark'})
// and its version says the browser's name and version.
// A page (EnginePage) takes trusted clicks, taps and keys, named as Playwright names them
// ('Enter', 'Shift+Tab', 'Control+v'), and evaluates functions in the page. Its screenshot(clip)
// is a PNG of that part of the viewport (CSS pixels), or of the whole viewport where the page
// says wholeScreenshots (WebDriver's, WebKit); hover(selector) moves the mouse there.

export const engines = ['chromium', 'firefox', 'webkit'];
export const engineName = process.env.PELMORA_ENGINE || 'chromium';

// Waits until read() gives something other than a falsy value, and returns it.
// A read that fails (a page between two documents) counts as a falsy one.
export async function poll(read, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let failure = '';
  for (;;) {
    const value = await read().catch((error) => {
      failure = `: ${String(error instanceof Error ? error.message : error).split('\n')[0]}`;
    });
    if (value) return value;
    if (Date.now() > end) throw new Error(`waited ${timeout / 1000} s in vain for ${what}${failure}`);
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
// type, paste, setViewport, reload, openTab (the site in another tab of the same browser
// profile), close, isClosed and dispose. A session (start) says what its engine can emulate; a
// page goes offline (setOffline): the browser cut off the network where it can be, else the
// server stopped.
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

  // Text put in with no key, as an input method commits it, through the browser's editing.
  insertText(text) {
    return this.evaluate((t) => document.execCommand('insertText', false, t), text);
  }

  // A script of the test's own in the page, whatever its Content-Security-Policy allows (the
  // automation's evaluation is not the page's).
  addScript(source) {
    return this.evaluate(source);
  }

  // Cut off the network: where the engine's automation cannot, the server stops answering.
  setOffline(offline) {
    return stopServing(this.server, offline);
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

// The server refuses connections, as an absent network would, until told otherwise.
export async function stopServing(server, stopped) {
  if (stopped) {
    server.closeAllConnections();
    await new Promise((done) => server.close(done));
  } else if (!server.listening) {
    await new Promise((done) => server.listen(server.port, '127.0.0.1', done));
  }
}

export async function start(site, options = {}) {
  const name = options.engine || engineName;
  if (!engines.includes(name)) throw new Error(`no engine ${name}: PELMORA_ENGINE is one of ${engines.join(', ')}`);
  const engine = await import(`./${name}.mjs`);
  const session = await engine.startSession(site, options);
  session.server.port = session.server.address().port;
  return session;
}
