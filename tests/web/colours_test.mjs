// The page in the system's colour scheme, in the engine PELMORA_ENGINE names (engine.mjs):
//   node colours_test.mjs colours
// PELMORA_SITE names the built site folder. The helpers and the runner are site_test.mjs's.
import {inflateSync} from 'node:zlib';
import {engineName, start} from './engine.mjs';
import {axeSource, axeViolations, bits, expect, faults, phone, run, skip} from './site_test.mjs';

const site = process.env.PELMORA_SITE;

// The light colours are the classic desktop's; the dark ones their counterparts (pelmora.css).
const windowColour = {light: 'rgb(240, 240, 240)', dark: 'rgb(43, 43, 43)'};
const pageColour = {light: 'rgb(220, 220, 220)', dark: 'rgb(26, 26, 26)'};

// WCAG 2's relative luminance and contrast ratio, of [r, g, b] in 0-255.
function luminance([r, g, b]) {
  const linear = (v) => (v /= 255) <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
function contrast(a, b) {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}
const hexToRgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;

// A screenshot's pixels: 8-bit RGB or RGBA, not interlaced, as the engines write them.
function decodePng(png) {
  const width = png.readUInt32BE(16);
  const height = png.readUInt32BE(20);
  const [depth, type, interlace] = [png[24], png[25], png[28]];
  if (depth !== 8 || (type !== 2 && type !== 6) || interlace) throw new Error(`a PNG of depth ${depth}, type ${type}`);
  const channels = type === 6 ? 4 : 3;
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? data[y * stride + x - channels] : 0;
      const b = y ? data[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? data[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
      const predicted = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      data[y * stride + x] = (raw[y * (stride + 1) + 1 + x] + predicted) & 255;
    }
  }
  return {width, height, at: (x, y) => {
    const i = (y * width + x) * channels;
    return [data[i], data[i + 1], data[i + 2]];
  }};
}

// An area of the page as pixels; scale says how many to a CSS pixel.
async function shoot(page, {x, y, width, height}) {
  const clip = {x: Math.max(0, Math.floor(x)), y: Math.max(0, Math.floor(y)),
                width: Math.ceil(width), height: Math.ceil(height)};
  const image = decodePng(await page.screenshot(clip));
  if (!page.wholeScreenshots) return {...image, clip, scale: image.width / clip.width};
  return {width: clip.width, height: clip.height, clip, scale: 1,
          at: (px, py) => image.at(px + clip.x, py + clip.y)};
}

// The text of every control, the message box and the "has ended" page against what lies under
// it, the backgrounds layered from the page's down (runs in the page). Behind an open message
// box only the box counts: the window there is inert.
function readings() {
  const rgba = (c) => {
    const n = (c.match(/[\d.]+/g) || []).map(Number);
    return n.length >= 4 ? n.slice(0, 4) : [...n, 1];
  };
  const over = (top, below) => [0, 1, 2].map((i) => top[i] * top[3] + below[i] * (1 - top[3]));
  const underneath = (e) => {
    let colour = over(rgba(getComputedStyle(document.body).backgroundColor), [255, 255, 255]);
    const chain = [];
    for (let a = e; a && a !== document.body; a = a.parentElement) chain.unshift(a);
    for (const a of chain) colour = over(rgba(getComputedStyle(a).backgroundColor), colour);
    return colour;
  };
  const box = document.querySelector('dialog[open]');
  const texts = box ? '.title, p, .button' : '.window .label, .window legend, .window .choice, ' +
                      '.window .button, .window .text, .ended p, .ended a';
  return Array.from((box || document).querySelectorAll(texts), (e) => {
    const control = e.matches('[data-control]') ? e : e.querySelector('[data-control]');
    const name = control ? control.dataset.control : e.textContent.trim().slice(0, 24);
    const background = underneath(e);
    return {name, disabled: !!(control && control.disabled), background,
            text: over(rgba(getComputedStyle(e).color), background)};
  });
}

// Every element's background as it shows (runs in the page): [what, [r, g, b]].
function backgrounds() {
  const rgba = (c) => {
    const n = (c.match(/[\d.]+/g) || []).map(Number);
    return n.length >= 4 ? n.slice(0, 4) : [...n, 1];
  };
  const over = (top, below) => [0, 1, 2].map((i) => top[i] * top[3] + below[i] * (1 - top[3]));
  const canvas = over(rgba(getComputedStyle(document.body).backgroundColor), [255, 255, 255]);
  const found = [['the page', canvas]];
  const walk = (e, below) => {
    const here = over(rgba(getComputedStyle(e).backgroundColor), below);
    found.push([e.dataset.control || e.className || e.tagName, here]);
    for (const child of e.children) walk(child, here);
  };
  for (const child of document.body.children) walk(child, canvas);
  const box = document.querySelector('dialog[open]');
  if (box) found.push(['the backdrop', over(rgba(getComputedStyle(box, '::backdrop').backgroundColor), canvas)]);
  return found;
}

// The focus ring: each control the keyboard reaches, once with the focus and once without; the
// pixels around it that change by 3:1 or more must make at least a 1-px line all round (WCAG's
// focus appearance: the change between the two states).
async function ringFaults(page, what) {
  const faultsFound = [];
  const seen = new Set();
  const area = () => page.evaluate(() => {
    const e = document.activeElement;
    const r = e.getBoundingClientRect();
    return {id: e.id, inWindow: !!e.closest('.window'), x: r.left - 6, y: r.top - 6,
            width: r.width + 12, height: r.height + 12};
  });
  await page.press('Tab');
  let now = await area();
  for (let step = 0; step < 40 && !seen.has(now.id); ++step) {
    if (!now.inWindow) {
      await page.press('Tab');
      now = await area();
      continue;
    }
    seen.add(now.id);
    const focused = await shoot(page, now);
    await page.press('Tab');
    const next = await area();
    const unfocused = await shoot(page, now);
    const {clip, scale} = focused;
    // Within 5 CSS px outside the control's box and 2 inside it.
    const [inner, outer] = [8 * scale, 1 * scale];
    let changed = 0;
    for (let y = 0; y < focused.height; ++y)
      for (let x = 0; x < focused.width; ++x) {
        const inside = x >= inner && y >= inner && x < focused.width - inner && y < focused.height - inner;
        const band = x >= outer && y >= outer && x < focused.width - outer && y < focused.height - outer;
        if (band && !inside && contrast(focused.at(x, y), unfocused.at(x, y)) >= 3) ++changed;
      }
    const perimeter = 2 * (clip.width + clip.height - 24) * scale * scale;
    if (changed < perimeter)
      faultsFound.push(`${now.id}: ${Math.round(changed / scale / scale)} px of ring at 3:1 (${Math.round(perimeter / scale / scale)} wanted)`);
    now = next;
  }
  expect(`${what}: controls the keyboard reaches`, seen.size >= 5, true);
  return faultsFound;
}

// Each text's contrast: an enabled control's at least 4.5:1; a disabled one's still legible
// (3:1) but unlike an enabled one's text (2:1 between the two).
function contrastFaults(found, enabledText) {
  const faultsFound = [];
  for (const {name, disabled, text, background} of found) {
    const ratio = contrast(text, background);
    if (!disabled && ratio < 4.5) faultsFound.push(`${name}: ${ratio.toFixed(2)}:1`);
    if (disabled && (ratio < 3 || contrast(text, enabledText) < 2))
      faultsFound.push(`${name} (disabled): ${ratio.toFixed(2)}:1, ${contrast(text, enabledText).toFixed(2)}:1 to enabled text`);
  }
  return faultsFound;
}

// Sessions of engines that set the scheme only for the whole browser, one per scheme and touch.
const started = new Map();
async function browserFor(session, scheme, device) {
  if (session.scheme) return session;
  const touch = !!device.hasTouch && !!session.touchOnStart;
  const key = `${scheme} ${touch}`;
  if (!started.has(key)) started.set(key, await start(site, {colorScheme: scheme, touch}));
  return started.get(key);
}

// A page in the scheme, the program running, with axe-core in it past its
// Content-Security-Policy.
async function openIn(session, scheme, device) {
  const browser = await browserFor(session, scheme, device);
  const page = await browser.newPage({...device, ...(session.scheme ? {colorScheme: scheme} : {}),
                                      onError: (error) => faults.push(error), bypassCSP: true});
  await page.waitForSelector('.window[data-running]');
  await page.addScript(axeSource());
  page.touch = !!device.hasTouch && browser.touch;
  return page;
}

const press = (page, selector) => page.touch ? page.tap(selector) : page.click(selector);
const colourOf = (page, selector, property = 'backgroundColor') =>
  page.evaluate(([s, p]) => getComputedStyle(document.querySelector(s))[p], [selector, property]);

// Light and dark, on a desktop and a phone: every text readable, the focus ring seen, disabled
// text told apart, nothing light on the dark page, the browser's bars in the window's colour.
async function schemes(session) {
  const devices = [['desktop', {viewport: {width: 900, height: 500}}], ['phone', phone(412, 915)]];
  if (!session.scheme && !session.schemeOnStart) {
    skip('the colour schemes', `${engineName}'s automation sets no colour scheme`);
    return;
  }
  for (const scheme of ['light', 'dark'])
    for (const [device, options] of devices) {
      const at = `${scheme}, ${device}`;
      const page = await openIn(session, scheme, options);
      const pixels = !!page.screenshot;
      expect(`${at}: the page is told the scheme`, await page.evaluate((s) =>
        matchMedia(`(prefers-color-scheme: ${s})`).matches, scheme), true);
      expect(`${at}: the window's colour`, await colourOf(page, '.window'), windowColour[scheme]);
      expect(`${at}: the page's colour`, await colourOf(page, 'body'), pageColour[scheme]);
      expect(`${at}: the browser's own parts follow`, await colourOf(page, ':root', 'colorScheme'), 'light dark');
      expect(`${at}: the bar's colour is the window's`, hexToRgb(await page.evaluate(() =>
        Array.from(document.querySelectorAll('meta[name=theme-color]'))
          .find((m) => matchMedia(m.media).matches).content)), windowColour[scheme]);
      const enabledText = (await page.evaluate(readings)).find((r) => r.name === 'cmdClear').text;

      if (scheme === 'dark' && pixels) {
        // Check boxes and options dark too, ticked or not: the ground of each, a pixel clear of
        // its edge, its tick and its dot.
        await press(page, '[id="chkBit(4)"]');
        const boxes = await page.evaluate(() => Array.from(
          document.querySelectorAll('.window .choice input'), (e) => {
            const r = e.getBoundingClientRect();
            return {id: e.id, x: r.left, y: r.top, width: r.width, height: r.height};
          }));
        const light = [];
        for (const box of boxes) {
          const shot = await shoot(page, box);
          const ground = shot.at(Math.floor(shot.width / 4), Math.floor(shot.height / 4));
          if (luminance(ground) > 0.1) light.push(`${box.id}: ${ground}`);
        }
        expect(`${at}: check boxes and options dark`, light, []);
        await press(page, '[id="chkBit(4)"]');
      }
      // A browser window that is not the active one draws no focus ring (WebKitGTK on an X
      // server with no window manager).
      const rings = pixels && await page.evaluate(() => document.hasFocus());
      if (rings) {
        expect(`${at}: focus rings, Calculate mode`, await ringFaults(page, `${at}, Calculate mode`), []);
      } else {
        skip(`${at}: focus rings`, pixels ? 'the browser\'s window is not the active one (document.hasFocus() is false)'
                                          : `${engineName}'s automation takes no screenshot`);
      }

      for (const mode of ['Calculate mode', 'Determine mode']) {
        if (mode === 'Determine mode') await press(page, '[id="optFunction(1)"]');
        const found = await page.evaluate(readings);
        expect(`${at}, ${mode}: a disabled control read`, found.some((r) => r.disabled), mode === 'Calculate mode');
        expect(`${at}, ${mode}: text contrast`, contrastFaults(found, enabledText), []);
        if (scheme === 'dark')
          expect(`${at}, ${mode}: light patches`, (await page.evaluate(backgrounds))
            .filter(([, c]) => luminance(c) > 0.1).map(([w, c]) => `${w}: ${c}`), []);
        expect(`${at}, ${mode}: accessibility violations`, await axeViolations(page), []);
      }
      if (rings)
        expect(`${at}: focus rings, Determine mode`, await ringFaults(page, `${at}, Determine mode`), []);
      if (!page.touch) {
        await page.hover('#cmdClear');
        expect(`${at}: text contrast of a button under the mouse`, contrastFaults(
          (await page.evaluate(readings)).filter((r) => r.name === 'cmdClear'), enabledText), []);
        expect(`${at}: the button shows the mouse`, await colourOf(page, '#cmdClear') !==
          await colourOf(page, '#cmdExit'), true);
      }

      await press(page, '#cmdEvaluate');
      await page.waitForSelector('dialog[open]');
      expect(`${at}, a message box: text contrast`, contrastFaults(await page.evaluate(readings), enabledText), []);
      if (scheme === 'dark')
        expect(`${at}, a message box: light patches`, (await page.evaluate(backgrounds))
          .filter(([, c]) => luminance(c) > 0.1).map(([w, c]) => `${w}: ${c}`), []);
      expect(`${at}, a message box: accessibility violations`, await axeViolations(page), []);
      await page.press('Enter');
      await page.waitFor(() => !document.querySelector('dialog[open]'));
      await press(page, '#cmdExit');
      await page.waitForSelector('.ended');
      expect(`${at}, the "has ended" page: text contrast`, contrastFaults(await page.evaluate(readings), enabledText), []);
      await page.dispose();
    }
}

// The manifest's colours for an installed app's title bar and splash: the light window's and
// page's, and the dark ones where the browser knows the dark scheme's member.
async function manifest(session) {
  const page = await openIn(session, 'light', {});
  const found = await page.evaluate(async () => (await (await fetch('manifest.webmanifest')).json()));
  const rgb = (c) => c && hexToRgb(c);
  expect('the manifest\'s colours', [rgb(found.theme_color), rgb(found.background_color)],
         [windowColour.light, pageColour.light]);
  expect('the manifest\'s dark colours', found.color_scheme_dark &&
         [rgb(found.color_scheme_dark.theme_color), rgb(found.color_scheme_dark.background_color)],
         [windowColour.dark, pageColour.dark]);
  await page.dispose();
}

// The window's state as the user left it: the value, the focus, the value box's caret, and the
// page itself (no reload); the ticks are bits(page).
const stateOf = (page) => page.evaluate(() => {
  const box = document.getElementById('txtCV_Value');
  return {value: box.value, focus: document.activeElement.id, caret: [box.selectionStart, box.selectionEnd],
          same: window.__samePage === true};
});

// Every element's colours (runs in the page), the focus ring's aside.
function palette() {
  return Array.from(document.querySelectorAll('body, body *'), (e) => {
    const s = getComputedStyle(e);
    return `${e.id || e.className || e.tagName}: ${s.color} ${s.backgroundColor} ${s.borderTopColor}`;
  });
}

// The scheme switched while the page is open: the colours change at once, to those a page
// opened in that scheme has, and nothing the user did is lost.
async function switching(session) {
  if (!session.scheme) {
    skip('switching the scheme while the page is open', `${engineName}'s automation sets the scheme only when the browser starts`);
    return;
  }
  for (const [device, options] of [['desktop', {}], ['phone', phone(412, 915)]]) {
    // An entry evaluated: its ticks stand while the focus is on Evaluate (the value box clears
    // them when it takes the focus); the mouse then off the button.
    const evaluated = async (scheme) => {
      const page = await openIn(session, scheme, options);
      await press(page, '[id="optFunction(1)"]');
      await page.type('42');
      await press(page, '#cmdEvaluate');
      await page.waitFor(() => document.getElementById('chkBit(5)').checked);
      if (!page.touch) await page.hover('.window .label');
      return page;
    };
    const fresh = {};
    for (const scheme of ['light', 'dark']) {
      const other = await evaluated(scheme);
      fresh[scheme] = await other.evaluate(palette);
      await other.dispose();
    }
    const page = await evaluated('light');
    await page.evaluate(() => { window.__samePage = true; });
    const before = await stateOf(page);
    expect(`${device}: the state before`, [before, await bits(page)],
           [{value: '42', focus: 'cmdEvaluate', caret: [2, 2], same: true}, 42]);
    for (const scheme of ['dark', 'light', 'dark']) {
      await page.setColorScheme(scheme);
      const now = await page.evaluate(palette);
      expect(`${device}, to ${scheme}: the window's colour at once`, await colourOf(page, '.window'), windowColour[scheme]);
      expect(`${device}, to ${scheme}: every colour as a page opened ${scheme}`,
             fresh[scheme].filter((p, i) => p !== now[i]), []);
      expect(`${device}, to ${scheme}: entry, ticks, focus and caret kept`, [await stateOf(page), await bits(page)],
             [before, 42]);
    }
    await page.press('Space');
    await page.waitFor(() => document.getElementById('chkBit(5)').checked);
    expect(`${device}: the focused button takes keys as before`, await bits(page), 42);
    await press(page, '#txtCV_Value');
    await page.press('End');
    await page.type('1');
    expect(`${device}: the value box takes keys as before`, await page.value('#txtCV_Value'), '421');
    await press(page, '#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    await page.setColorScheme('light');
    expect(`${device}: a message box stays open through a switch, OK focused`, await page.evaluate(() =>
      [!!document.querySelector('dialog[open]'), document.activeElement.textContent]), [true, 'OK']);
    expect(`${device}: and takes the scheme`, await colourOf(page, 'dialog .title'), windowColour.light);
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('dialog[open]'));
    await page.dispose();
  }
}

// The window painted from the static page, before the program runs, already in the dark scheme.
async function firstPaint(session) {
  if (session.engine !== 'chromium') {
    skip('the first paint', 'only Playwright\'s request routing holds the program\'s script back (early-input says why)');
    return;
  }
  for (const [device, options] of [['desktop', {}], ['phone', phone(412, 915)]]) {
    const context = await session.browser.newContext({...options, colorScheme: 'dark', serviceWorkers: 'block'});
    let letThrough;
    const held = new Promise((go) => { letThrough = go; });
    await context.route('**/pelmora.js', async (route) => { await held; await route.continue(); });
    const tab = await context.newPage();
    await tab.goto(session.url, {waitUntil: 'commit'});
    await tab.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
    expect(`${device}: painted dark before the program runs`, await tab.evaluate(() => [
      typeof _pelmora_event, getComputedStyle(document.body).backgroundColor,
      getComputedStyle(document.querySelector('.window')).backgroundColor]), ['undefined', pageColour.dark, windowColour.dark]);
    letThrough();
    await context.close();
  }
}

// A contrast theme (forced colours) in either scheme: the system's colours alone, every text
// readable, no dimmer of the dark scheme's.
async function forced(session) {
  if (session.engine !== 'chromium') {
    skip('a contrast theme', engineName === 'firefox' ? 'Firefox takes forced colours only from a preference when ' +
         'started, as its colour scheme; not ported' : `${engineName}'s automation emulates no contrast theme`);
    return;
  }
  for (const scheme of ['light', 'dark']) {
    const page = await session.newPage({colorScheme: scheme, forcedColors: 'active',
                                        onError: (error) => faults.push(error)});
    await page.waitForSelector('.window[data-running]');
    const systemColours = () => {
      const probe = document.createElement('span');
      document.body.append(probe);
      const colours = {};
      for (const name of ['Canvas', 'CanvasText', 'ButtonFace', 'ButtonText', 'Field', 'FieldText', 'GrayText',
                          'Highlight', 'HighlightText', 'LinkText']) {
        probe.style.color = name;
        colours[name] = getComputedStyle(probe).color;
      }
      probe.remove();
      return colours;
    };
    const system = await page.evaluate(systemColours);
    expect(`${scheme}: forced colours are on`, await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
    // Enabled text in the system's text colours, disabled text in its GrayText.
    const values = new Set(Object.values(system));
    const notSystem = (found) => found.flatMap(({name, text, disabled}) => {
      const colour = `rgb(${text.map(Math.round).join(', ')})`;
      return (disabled ? colour === system.GrayText : values.has(colour)) ? [] : [`${name}: ${colour}`];
    });
    const enabledOnly = (found) => contrastFaults(found.filter((r) => !r.disabled), null);
    for (const mode of ['Calculate mode', 'Determine mode']) {
      if (mode === 'Determine mode') await page.click('[id="optFunction(1)"]');
      const found = await page.evaluate(readings);
      expect(`${scheme}, ${mode}: every text in a system colour`, notSystem(found), []);
      expect(`${scheme}, ${mode}: text contrast`, enabledOnly(found), []);
      expect(`${scheme}, ${mode}: the window in the system's colour`, await colourOf(page, '.window'), system.Canvas);
    }
    await page.press('Tab');
    expect(`${scheme}: the focus ring is the browser's own`, await page.evaluate(() =>
      getComputedStyle(document.activeElement).outlineStyle), 'auto');
    await page.click('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    const found = await page.evaluate(readings);
    expect(`${scheme}, a message box: every text in a system colour`, notSystem(found), []);
    expect(`${scheme}, a message box: text contrast`, enabledOnly(found), []);
    expect(`${scheme}, a message box: the backdrop as in the light scheme`, await page.evaluate(() =>
      getComputedStyle(document.querySelector('dialog[open]'), '::backdrop').backgroundColor.match(/[\d.]+\)$/)[0]),
      '0.1)');
    await page.dispose();
  }
}

const checks = {
  async colours(session) {
    try {
      for (const part of [manifest, schemes, switching, firstPaint, forced]) await part(session);
    } finally {
      for (const browser of started.values()) await browser.close();
    }
  },
};

await run(checks);
