// Checks of the site as a whole, one a run, in the engine PELMORA_ENGINE names (engine.mjs):
//   node site_test.mjs accessibility|reflow|reflow-widths|tap|fixed-layout|names|keyboard|
//                      message-box|input-method|soft-keyboard|early-input|offline|installed-exit|
//                      own-origin|languages|fit
// PELMORA_SITE names the built site folder. The checks of chromiumOnly ask what only Chromium's
// automation does here; the others run in every engine. Other check files (colours_test.mjs)
// share the helpers and the runner exported here.
import {readFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {basename, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {engineName, start} from './engine.mjs';
import {watchPage} from './chromium.mjs';
import {filesOf} from '../../packaging/web/precache.mjs';

const require = createRequire(import.meta.url);
const site = process.env.PELMORA_SITE;
export const faults = [];

// A part of a check the engine's automation cannot make, and why.
export function skip(what, why) {
  console.log(`skip  ${what}: ${why}`);
}

export function expect(what, found, wanted) {
  const same = JSON.stringify(found) === JSON.stringify(wanted);
  console.log(`${same ? 'ok  ' : 'FAIL'}  ${what}${same ? '' : `: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`}`);
  if (!same) faults.push(what);
}

// A page of the engine under test, once the program runs.
export async function openWindow(session, options = {}) {
  const page = await session.newPage({onError: (error) => faults.push(error), ...options});
  await page.waitForSelector('.window[data-running]');
  return page;
}

// The session for a device: where the engine emulates touch only for the whole browser
// (Firefox), a second browser with a touch screen for the devices that have one.
let touchSession = null;
async function sessionFor(session, device) {
  if (!device.hasTouch || session.touch || !session.touchOnStart) return session;
  touchSession = touchSession || await start(site, {touch: true});
  return touchSession;
}

// Chromium's own page (Playwright), for the checks only its automation makes.
export async function openChromium(session, options = {}) {
  const context = await session.browser.newContext({viewport: {width: 900, height: 500}, ...options});
  const page = await context.newPage();
  page.on('pageerror', (error) => faults.push('page error: ' + error.message));
  await page.goto(session.url);
  // The page shows the window at once; the program takes over once it runs.
  await page.waitForSelector('.window[data-running]');
  return page;
}

export const focused = (page) => page.evaluate(() => document.activeElement.dataset.control ||
                                              document.activeElement.textContent);
export const bits = (page) => page.evaluate(() => Array.from({length: 8}, (_, i) =>
  document.getElementById(`chkBit(${i})`).checked ? 1 << i : 0).reduce((a, b) => a + b));
const dialogTitle = (page) => page.evaluate(() => {
  const box = document.querySelector('dialog[open]');
  return box ? box.querySelector('.title').textContent : null;
});

// Phones and tablets (portrait and landscape) by Chromium's device emulation, and a desktop
// browser's 1280 x 800 window zoomed to 200 % and 400 %.
export const phone = (width, height) => ({viewport: {width, height}, deviceScaleFactor: 2, isMobile: true,
                                   hasTouch: true});
const screens = [
  ['320 x 640', phone(320, 640)], ['360 x 780', phone(360, 780)], ['390 x 844', phone(390, 844)],
  ['412 x 915', phone(412, 915)], ['768 x 1024', phone(768, 1024)],
  ['740 x 360 landscape', phone(740, 360)], ['915 x 412 landscape', phone(915, 412)],
  ['desktop at 200 %', {viewport: {width: 640, height: 400}, deviceScaleFactor: 2}],
  ['desktop at 400 %', {viewport: {width: 320, height: 200}, deviceScaleFactor: 4}],
];

// axe-core in the page, past its Content-Security-Policy.
export const axeSource = () => readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export async function axeViolations(page) {
  return page.evaluate(async () =>
    (await axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
}

// What is wrong with the window's layout, read from the page's own boxes (runs in the page).
function layoutFaults([touch, flows]) {
  const faults = [];
  const screenWidth = window.innerWidth;
  const page = document.documentElement;
  if (page.scrollWidth > screenWidth) faults.push(`the page is ${page.scrollWidth} px wide on a ${screenWidth} px screen`);
  // A phone widens the layout viewport to a page wider than the screen, and zooms out.
  if (screenWidth > screen.width) faults.push(`the page widens the screen to ${screenWidth} px`);
  const boxes = [];
  for (const e of document.querySelectorAll('.window [data-control]')) {
    const outer = e.closest('.choice') || e;
    const r = outer.getBoundingClientRect();
    const box = {name: e.dataset.control, outer, left: r.left + scrollX, top: r.top + scrollY,
                 right: r.right + scrollX, bottom: r.bottom + scrollY, frame: outer.matches('.frame')};
    boxes.push(box);
    if (box.left < 0 || box.right > screenWidth + 0.5 || box.top < 0 || box.bottom > page.scrollHeight + 0.5)
      faults.push(`${box.name} is not wholly on the screen`);
    // Text cut off: the box's content overflows it.
    for (const t of [outer, ...outer.querySelectorAll('legend, span:not([hidden])')])
      if (t.scrollWidth > t.clientWidth + 1 || t.scrollHeight > t.clientHeight + 1)
        faults.push(`${box.name}: text cut off`);
    const target = !outer.matches('.label, .frame');
    if (touch && target && (r.width < 44 || r.height < 44))
      faults.push(`${box.name}: a target of ${Math.round(r.width)} x ${Math.round(r.height)} px`);
  }
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                            a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
  for (let i = 0; i < boxes.length; ++i)
    for (let j = i + 1; j < boxes.length; ++j) {
      const [a, b] = [boxes[i], boxes[j]];
      const nested = a.outer.contains(b.outer) || b.outer.contains(a.outer);
      // The described geometry has "CV Value:" reach a pixel into the value box.
      if (flows && !nested && overlap(a, b)) faults.push(`${a.name} and ${b.name} overlap`);
    }
  // A frame holds its controls below its caption.
  for (const frame of boxes.filter((b) => b.frame)) {
    const caption = frame.outer.querySelector('legend').getBoundingClientRect();
    for (const b of boxes.filter((c) => !c.frame && frame.outer.contains(c.outer)))
      if (b.top < caption.bottom + scrollY - 0.5 || b.left < frame.left || b.right > frame.right ||
          b.bottom > frame.bottom)
        faults.push(`${b.name} is not inside ${frame.name} under its caption`);
  }
  return faults;
}

// The bit boxes as a reader of the screen meets them: row by row, left to right.
function bitOrder() {
  return Array.from(document.querySelectorAll('.window input[id^="chkBit("]'), (e) => {
    const r = e.closest('.choice').getBoundingClientRect();
    return {bit: Number(/\d/.exec(e.id)[0]), top: Math.round(r.top), left: r.left};
  }).sort((a, b) => a.top - b.top || a.left - b.left).map((b) => b.bit);
}

// Each control's font size in CSS px and its weight.
function fontsOf(page) {
  return page.evaluate(() => Object.fromEntries(Array.from(
    document.querySelectorAll('.window [data-control]'), (e) => {
      const s = getComputedStyle(e.closest('.choice') || e);
      return [e.dataset.control, `${s.fontSize} ${s.fontWeight}`];
    })));
}

// A message box lies wholly on the screen, its text whole, OK a finger's size on touch.
function messageBoxFaults(touch) {
  const faults = [];
  const box = document.querySelector('dialog[open]');
  const r = box.getBoundingClientRect();
  if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight)
    faults.push(`the box (${Math.round(r.width)} x ${Math.round(r.height)}) is not wholly on the screen`);
  for (const t of box.querySelectorAll('.title, p, .button'))
    if (t.scrollWidth > t.clientWidth + 1 || t.scrollHeight > t.clientHeight + 1)
      faults.push(`text cut off: ${t.textContent}`);
  const ok = box.querySelector('.button').getBoundingClientRect();
  if (touch && (ok.height < 44 || ok.width < 44)) faults.push(`OK is ${Math.round(ok.width)} x ${Math.round(ok.height)} px`);
  if (document.activeElement !== box.querySelector('.button')) faults.push('OK has no focus');
  return faults;
}

const checks = {
  // axe-core finds no violation in either mode, nor in either message box.
  async accessibility(session) {
    const page = await openWindow(session, {bypassCSP: true}); // to load axe into the page
    await page.addScript(axeSource());
    const audit = async (what) =>
      expect(`no accessibility violations: ${what}`, await axeViolations(page), []);
    await audit('Calculate mode');
    await page.click('[id="optFunction(1)"]');
    await audit('Determine mode');
    await page.click('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    await audit('the "CV Value Required" box');
    expect('OK has the focus', await focused(page), 'OK');
    await page.press('Enter');
    await page.waitFor(() => !document.querySelector('dialog[open]'));
    await page.type('256');
    await page.click('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    await audit('the "Value Out of Range" box');
  },

  // Every screen from a small phone up, and a desktop browser zoomed to 200 % and 400 %: the
  // page never scrolls sideways, every control lies wholly on it and apart from the others, no
  // text is cut off, the frame holds its controls under its caption, the bits keep their
  // order, fonts keep their size, and on touch every target is at least 44 px square. In both
  // modes and with a message box up; axe-core finds nothing at any size. Where the engine
  // emulates no touch screen, each screen is its size alone, as a desktop browser's window of
  // that size: the window flows in rows where the described one does not fit.
  async reflow(session) {
    const desktop = await fontsOf(await openWindow(session));
    if (!session.touch && !session.touchOnStart) skip('touch on phones and tablets', `${engineName}'s automation emulates no touch screen`);
    if (!session.scale) skip('a zoomed desktop\'s pixel ratio', `${engineName}'s automation sets none (the layout is in CSS pixels)`);
    for (const [what, device] of screens) {
      const browser = await sessionFor(session, device);
      const page = await openWindow(browser, {...device, bypassCSP: true});
      await page.addScript(axeSource());
      const touch = !!device.hasTouch && browser.touch;
      const flows = touch || device.viewport.width < 643;
      const press = (selector) => touch ? page.tap(selector) : page.click(selector);
      for (const mode of ['Calculate mode', 'Determine mode']) {
        if (mode === 'Determine mode') await press('[id="optFunction(1)"]');
        const at = `${what}, ${mode}`;
        expect(`${at}: the window ${flows ? 'flows' : 'has the described geometry'}`, await page.evaluate(() =>
          getComputedStyle(document.querySelector('.window')).display === 'flex'), flows);
        expect(`${at}: faults in the layout`, await page.evaluate(layoutFaults, [touch, flows]), []);
        expect(`${at}: bit boxes in order`, await page.evaluate(bitOrder), [7, 6, 5, 4, 3, 2, 1, 0]);
        expect(`${at}: fonts as described`, await fontsOf(page), desktop);
        expect(`${at}: accessibility violations`, await axeViolations(page), []);
      }
      await press('#cmdEvaluate');
      await page.waitForSelector('dialog[open]');
      expect(`${what}: faults in the message box`, await page.evaluate(messageBoxFaults, touch), []);
      expect(`${what}: accessibility violations with the message box`, await axeViolations(page), []);
      await press('dialog .button');
      await page.waitFor(() => document.activeElement.id === 'txtCV_Value');
      await page.dispose();
    }
  },

  // Every width from 320 px to beyond the described window's, portrait and landscape heights,
  // with touch and with a mouse: the layout checks above, and the described geometry exactly
  // where a mouse has room for it.
  async 'reflow-widths'(session) {
    for (const touch of [true, false]) {
      const device = touch ? phone(320, 640) : {viewport: {width: 320, height: 640}};
      const browser = await sessionFor(session, device);
      if (touch && !browser.touch) {
        skip('every width with touch', `${engineName}'s automation emulates no touch screen`);
        continue;
      }
      const page = await openWindow(browser, device);
      for (const height of [400, 800])
        for (let width = 320; width <= 1024; width += 24) {
          await page.setViewport(width, height);
          const at = `${width} x ${height}${touch ? ', touch' : ''}`;
          const fixed = await page.evaluate(() => getComputedStyle(document.querySelector('.window')).display !== 'flex');
          expect(`${at}: ${fixed ? 'the described geometry' : 'rows'}`, fixed, !touch && width >= 643);
          expect(`${at}: faults in the layout`, await page.evaluate(layoutFaults, [touch, !fixed]), []);
          expect(`${at}: bit boxes in order`, await page.evaluate(bitOrder), [7, 6, 5, 4, 3, 2, 1, 0]);
        }
      await page.dispose();
    }
  },

  // A tap acts at once, with no wait for a second tap to zoom, and pinch zoom stays.
  async tap(session) {
    const browser = await sessionFor(session, phone(360, 780));
    if (!browser.touch) {
      skip('a tap', `${engineName}'s automation emulates no touch screen`);
      return;
    }
    const page = await openWindow(browser, phone(360, 780));
    expect('the page lets the user zoom', await page.evaluate(() =>
      document.querySelector('meta[name=viewport]').content), 'width=device-width, initial-scale=1');
    await page.evaluate(() => {
      window.__touchEnd = window.__click = 0;
      addEventListener('touchend', () => { window.__touchEnd = performance.now(); }, true);
      addEventListener('click', () => { window.__click = performance.now(); }, true);
    });
    await page.tap('[id="chkBit(2)"]');
    await page.waitFor(() => document.getElementById('txtCV_Value').value === '4');
    const delay = await page.evaluate(() => window.__click - window.__touchEnd);
    expect(`the click follows the tap at once (${delay.toFixed(0)} ms)`, delay >= 0 && delay < 100, true);
  },

  // A mouse on a screen that holds the window keeps the described geometry.
  async 'fixed-layout'(session) {
    const page = await openWindow(session);
    expect('a desktop with room shows the window as described', await page.evaluate(() =>
      getComputedStyle(document.querySelector('.window')).display === 'flex'), false);
    expect('no fault in the layout', await page.evaluate(layoutFaults, [false, false]), []);
  },

  // What a screen reader says of each control: its name is the caption alone, as on the
  // desktop, and a bit's weight is its description only.
  async names(session) {
    const page = await openChromium(session);
    const cdp = await page.context().newCDPSession(page);
    const {root} = await cdp.send('DOM.getDocument');
    const spoken = async (id) => {
      const {nodeId} = await cdp.send('DOM.querySelector', {nodeId: root.nodeId, selector: `[id="${id}"]`});
      const {nodes: [node]} = await cdp.send('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
      return [node.role.value, node.name ? node.name.value : '',
              node.description ? node.description.value : ''];
    };
    const wanted = [
      ['optFunction(0)', 'radio', 'Calculate CV Value', ''],
      ['optFunction(1)', 'radio', 'Determine CV Bits', ''],
      ...Array.from({length: 8}, (_, i) => [`chkBit(${i})`, 'checkbox', `Bit ${i}`, `weight ${1 << i}`]),
      ['txtCV_Value', 'textbox', 'CV Value:', ''],
      ['cmdEvaluate', 'button', 'Evaluate', ''],
      ['cmdClear', 'button', 'Clear', ''],
      ['cmdExit', 'button', 'Exit', 'Exit the program'],
    ];
    for (const [id, ...said] of wanted) expect(`${id} is read as ${said.join(', ')}`, await spoken(id), said);
  },

  // From the start to Exit with the keyboard alone.
  async keyboard(session) {
    const page = await openWindow(session);
    expect('the focus starts on the selected option', await focused(page), 'optFunction(0)');
    await page.press('Tab');
    await page.press('Space');
    expect('Space on Clear keeps the focus', await focused(page), 'cmdClear');
    await page.press('Tab');
    await page.press('Tab');
    await page.press('Space');
    expect('Space ticks Bit 0', await bits(page), 1);
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    await page.press('ArrowRight');
    expect('Right chooses Determine CV Bits, focus in the value box', await focused(page), 'txtCV_Value');
    await page.type('129');
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    expect('Shift+Tab reaches Evaluate', await focused(page), 'cmdEvaluate');
    await page.press('Enter');
    await page.waitFor(() => document.getElementById('chkBit(7)').checked);
    expect('Enter on Evaluate ticks 129', await bits(page), 129);
    await page.press('Shift+Tab');
    await page.press('Shift+Tab');
    expect('Shift+Tab goes round to Exit', await focused(page), 'cmdExit');
    await page.press('Enter');
    await page.waitForSelector('.ended');
    expect('Exit leaves one line', await page.evaluate(() => document.body.innerText.trim()),
           'Pelmora has ended. Start Pelmora again');
    expect('the window is gone', await page.evaluate(() => !document.querySelector('.window')), true);
    await page.press('Tab');
    await page.press('Enter');
    await page.waitForSelector('.window[data-running]');
    expect('the link starts Pelmora again', await focused(page), 'optFunction(0)');
  },

  // A message box is modal: it has the focus, nothing else takes input, Enter, Space and Escape
  // dismiss it, and the handler goes on only then.
  async 'message-box'(session) {
    const page = await openWindow(session);
    await page.click('[id="optFunction(1)"]');
    for (const key of ['Enter', 'Space', 'Escape']) {
      await page.click('#cmdEvaluate');
      await page.waitForSelector('dialog[open]');
      expect(`the box is up, before ${key}`, await dialogTitle(page), 'CV Value Required');
      expect('OK has the focus', await focused(page), 'OK');
      const place = await page.middleOf('[id="chkBit(4)"]');
      await page.clickAt(place.x, place.y);
      expect('a click on the window behind does nothing', await bits(page), 0);
      expect('the handler waits: the focus is not yet in the value box', await focused(page), 'OK');
      await page.press(key);
      await page.waitFor(() => document.activeElement.id === 'txtCV_Value');
      expect(`${key} dismisses it and the handler goes on`, await dialogTitle(page), null);
    }
  },

  // Text an input method composes passes the key rule character by character, when it is
  // committed; so does text inserted without keys.
  async 'input-method'(session) {
    const context = await session.browser.newContext();
    await context.addInitScript(watchPage);
    const page = await context.newPage();
    await page.goto(session.url);
    await page.waitForSelector('.window[data-running]');
    await page.click('[id="optFunction(1)"]');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.imeSetComposition', {text: '1x', selectionStart: 2, selectionEnd: 2});
    await cdp.send('Input.insertText', {text: '1x'});
    await page.waitForFunction(() => window.__pelmora.beeps > 0);
    expect('composed "1x" leaves "1"', await page.inputValue('#txtCV_Value'), '1');
    await page.keyboard.insertText('2\u00bd');
    expect('inserted "2\u00bd" leaves "12"', await page.inputValue('#txtCV_Value'), '12');
    expect('one beep for each refused character', await page.evaluate(() => window.__pelmora.beeps), 2);
  },

  // A phone's soft keyboard: the value box asks for the number pad, and text inserted without
  // key events (key code 229, then the text), composed or typed, passes the key rule. Where the
  // engine's automation makes no trusted key of code 229, the text comes through the browser's
  // editing as a soft keyboard's does, after a key that names no character.
  async 'soft-keyboard'(session) {
    const browser = await sessionFor(session, phone(412, 915));
    const page = await openWindow(browser, {...phone(412, 915), watch: true});
    const tap = (selector) => browser.touch ? page.tap(selector) : page.click(selector);
    await tap('[id="optFunction(1)"]');
    await tap('#txtCV_Value');
    expect('the value box asks for the number pad',
           await page.evaluate(() => document.getElementById('txtCV_Value').inputMode), 'numeric');
    const value = () => page.value('#txtCV_Value');
    const beeps = () => page.evaluate(() => window.__pelmora.beeps);
    const cases = [
      // what goes in, then the value box and the beeps so far
      ['1', '1', 0],
      ['x', '1', 1],
      ['2a', '12', 2],
      ['3', '123', 2],
      ['4', '123', 2], // the 3-character limit holds
    ];
    for (const [text, after, beeped] of cases) {
      await page.softKey(text);
      expect(`soft key "${text}" leaves "${after}", ${beeped} beeps`, [await value(), await beeps()],
             [after, beeped]);
    }
    await page.evaluate(() => { document.getElementById('txtCV_Value').value = ''; });
    if (session.engine === 'chromium') {
      // Composed text (a keyboard's suggestion, dictation) is checked when it is committed.
      const cdp = await page.page.context().newCDPSession(page.page);
      await cdp.send('Input.imeSetComposition', {text: '9 ', selectionStart: 2, selectionEnd: 2});
      await cdp.send('Input.insertText', {text: '9 '});
      await page.waitFor(() => window.__pelmora.beeps > 2);
      expect('composed "9 " leaves "9" with a beep', [await value(), await beeps()], ['9', 3]);
    } else {
      skip('composed text', `${session.engine}'s automation composes no text`);
      await page.insertText('9 ');
      await page.waitFor(() => window.__pelmora.beeps > 2);
      expect('inserted "9 " leaves "9" with a beep', [await value(), await beeps()], ['9', 3]);
    }
    await page.insertText('99');
    expect('inserted "99" leaves "999"', [await value(), await beeps()], ['999', 3]);
    await tap('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    expect('999 is out of range', await dialogTitle(page), 'Value Out of Range');
  },

  // The page shows the window before the program has loaded: the first control has the focus,
  // and clicks and keys made then count, in order, once it runs.
  async 'early-input'(session) {
    for (const [what, device] of [['desktop', {}], ['phone', phone(412, 915)]]) {
      const context = await session.browser.newContext({...device, serviceWorkers: 'block'});
      await context.addInitScript(watchPage);
      let letThrough;
      const held = new Promise((go) => { letThrough = go; });
      await context.route('**/pelmora.js', async (route) => { await held; await route.continue(); });
      const page = await context.newPage();
      page.on('pageerror', (error) => faults.push('page error: ' + error.message));
      await page.goto(session.url, {waitUntil: 'commit'});
      // The window painted: the page's style has come, and with it the first control's focus.
      await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length);
      const press = (selector) => device.hasTouch ? page.tap(selector) : page.click(selector);
      expect(`${what}: before the program runs, the first control has the focus`,
             await focused(page), 'optFunction(0)');
      await press('[id="chkBit(7)"]');
      await press('[id="chkBit(3)"]');
      await press('[id="optFunction(1)"]');
      // Evaluate is still greyed out: a click there would be as lost as on the desktop.
      await page.keyboard.type('4x2');
      expect(`${what}: nothing has changed yet`, [await bits(page), await page.inputValue('#txtCV_Value'),
                                                  await page.evaluate(() => typeof _pelmora_event)],
             [0, '0', 'undefined']);
      letThrough();
      await page.waitForFunction(() => document.getElementById('txtCV_Value').value === '42');
      expect(`${what}: then each counts, in order`,
             [await bits(page), await page.evaluate(() => [window.__pelmora.beeps, window.__pelmora.valueTexts])],
             [0, [1, ['128', '136', '', '4', '42']]]);
      await press('#cmdEvaluate');
      await page.waitForFunction(() => document.getElementById('chkBit(5)').checked);
      expect(`${what}: Evaluate then ticks 42`, await bits(page), 42);
      expect(`${what}: and the program takes input as it comes`, await page.evaluate(() => {
        document.getElementById('optFunction(0)').click();
        document.getElementById('chkBit(0)').click();
        return document.getElementById('txtCV_Value').value;
      }), '1');
      await context.close();
    }
  },

  // After the first visit the service worker serves the whole site without a network, and the
  // manifest and worker make it an app the browser can install. Where the engine's automation
  // cannot cut the browser off the network, the server stops answering instead.
  async offline(session) {
    for (const [what, device] of [['desktop', {}], ['phone', phone(412, 915)]]) {
      const browser = await sessionFor(session, device);
      const page = await openWindow(browser, device);
      const press = (selector) => device.hasTouch && browser.touch ? page.tap(selector) : page.click(selector);
      const ready = () => page.evaluate(async () => !!await navigator.serviceWorker.ready);
      await ready();
      await page.reload();
      await page.waitForSelector('.window[data-running]');
      await ready();
      const files = await page.evaluate(async () => (await (await fetch('manifest.webmanifest')).json()));
      // The service worker holds every file of the site its list names.
      await page.waitFor(async (count) => (await (await caches.open((await caches.keys())[0])).keys()).length === count,
                         filesOf(readFileSync(join(site, 'sw.js'), 'utf8')).length);
      if (session.engine === 'chromium') {
        const cdp = await page.page.context().newCDPSession(page.page);
        const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
        // The test's browser context is a private one, which is never offered an install.
        expect(`${what}: Chromium can install it as an app`,
               installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
      } else {
        skip(`${what}: whether the browser can install it`, `${session.engine}'s automation does not say`);
      }
      expect(`${what}: installed, it opens in a window of its own`, files.display, 'standalone');
      const maskable = files.icons.find((icon) => icon.purpose === 'maskable');
      expect(`${what}: a maskable icon`, maskable && maskable.sizes, '512x512');
      // A maskable icon fills its square: its corners are opaque.
      expect(`${what}: the maskable icon fills its square`, await page.evaluate(async (src) => {
        const image = await createImageBitmap(await (await fetch(src)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const g = canvas.getContext('2d');
        g.drawImage(image, 0, 0);
        const corners = [[0, 0], [image.width - 1, 0], [0, image.height - 1], [image.width - 1, image.height - 1]];
        return [image.width, image.height, corners.every(([x, y]) => g.getImageData(x, y, 1, 1).data[3] === 255)];
      }, maskable.src), [512, 512, true]);
      await page.setOffline(true);
      await page.reload();
      await page.waitForSelector('.window[data-running]');
      expect(`${what}: offline, the service worker serves the page`,
             await page.evaluate(() => !!navigator.serviceWorker.controller), true);
      await press('[id="chkBit(7)"]');
      expect(`${what}: offline, the window works`, await page.value('#txtCV_Value'), '128');
      const fresh = await page.openTab(browser.url);
      await fresh.waitForSelector('.window[data-running]');
      expect(`${what}: offline, a new tab opens it too`, await fresh.evaluate(() => document.title), 'Pelmora');
      await page.setOffline(false);
      await page.dispose();
    }
  },

  // Installed, the app's window closes on Exit, as an installed app's does; where the browser
  // keeps it open, the closing line stands in it.
  async 'installed-exit'(session) {
    // Headless Chromium installs nothing and emulates no display mode: the page is told it
    // stands in an installed app's window by its own matchMedia.
    const context = await session.browser.newContext();
    await context.addInitScript(() => {
      const real = window.matchMedia;
      window.matchMedia = (query) => /display-mode: standalone/.test(query)
        ? real.call(window, 'all') : real.call(window, query);
    });
    // An app's window is opened for it, as a window opened by a script is: one it may close.
    const opener = await context.newPage();
    const [page] = await Promise.all([context.waitForEvent('page'),
                                      opener.evaluate((url) => { window.open(url); }, session.url)]);
    await page.waitForSelector('.window[data-running]');
    expect('the page sees itself installed', await page.evaluate(() =>
      matchMedia('(display-mode: standalone)').matches), true);
    const closed = page.waitForEvent('close');
    await page.click('#cmdExit');
    await closed;
    expect('Exit closes the app\'s window', page.isClosed(), true);
  },



  // Every request the page makes, its service worker's included, goes to its own origin, and
  // the Content-Security-Policy turns nothing away.
  async 'own-origin'(session) {
    const context = await session.browser.newContext();
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    const page = await context.newPage();
    const blocked = [];
    page.on('console', (m) => { if (/Content Security Policy|Refused/.test(m.text())) blocked.push(m.text()); });
    await page.goto(session.url);
    await page.waitForSelector('.window[data-running]');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.click('[id="optFunction(1)"]');
    await page.keyboard.type('x');
    await page.click('#cmdEvaluate');
    await page.keyboard.press('Enter');
    await page.click('#cmdExit');
    await page.waitForSelector('.ended');
    const origin = new URL(session.url).origin;
    const foreign = requests.filter((url) => new URL(url).origin !== origin && !url.startsWith('data:'));
    expect('requests made', requests.length > 5, true);
    expect('no request leaves the origin', foreign, []);
    expect('nothing refused by the Content-Security-Policy', blocked, []);
  },

  // The page in the browser's language: the document's lang, the captions, a bit box's
  // description, a message box with its button, and the "has ended" page; English as it has
  // always been.
  async languages(session) {
    const cases = [
      {locale: 'en-US', lang: 'en', option: 'Calculate CV Value', exit: 'Exit',
       description: 'weight 128', title: 'CV Value Required', ok: 'OK',
       ended: 'Pelmora has ended. Start Pelmora again'},
      {locale: 'de-DE', lang: 'de', option: 'CV berechnen', exit: 'Ende',
       description: 'Wertigkeit 128', title: 'CV-Wert erforderlich', ok: 'OK',
       ended: 'Pelmora wurde beendet. Pelmora erneut starten'},
      {locale: 'es-ES', lang: 'es', option: 'Calcular valor CV', exit: 'Salir',
       description: 'peso 128', title: 'Se necesita un valor CV', ok: 'Aceptar',
       ended: 'Pelmora ha terminado. Volver a iniciar Pelmora'},
      {locale: 'pt-BR', lang: 'pt-BR', option: 'Calcular valor CV', exit: 'Sair',
       description: 'peso 128', title: 'Valor CV obrigatório', ok: 'OK',
       ended: 'Pelmora foi encerrado. Iniciar Pelmora novamente'},
    ];
    for (const c of cases) {
      const page = await openChromium(session, {locale: c.locale});
      const shown = await page.evaluate(() => ({
        lang: document.documentElement.lang,
        title: document.title,
        option: document.getElementById('optFunction(0)').parentElement.textContent,
        exit: document.getElementById('cmdExit').textContent,
        description: document.getElementById('chkBit(7)-description').textContent,
      }));
      expect(`${c.locale}: the page`, shown, {lang: c.lang, title: 'Pelmora', option: c.option,
                                             exit: c.exit, description: c.description});
      await page.click('[id="optFunction(1)"]');
      await page.click('#cmdEvaluate');
      await page.waitForSelector('dialog[open]');
      expect(`${c.locale}: the message box`, await page.evaluate(() => {
        const box = document.querySelector('dialog[open]');
        return [box.querySelector('.title').textContent, box.querySelector('button').textContent];
      }), [c.title, c.ok]);
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.querySelector('dialog[open]'));
      await page.click('#cmdExit');
      await page.waitForSelector('.ended');
      expect(`${c.locale}: the "has ended" page`,
             await page.evaluate(() => document.querySelector('.ended').textContent), c.ended);
      await page.context().close();
    }
  },

  // Every caption within its control at the described geometry, in every language of the
  // catalogues (PELMORA_LANGUAGES) and in English: a check box's or option's text in what its box
  // leaves, a button's inside its padding and border, the frame's legend inside the frame.
  // Each caption keeps a few pixels to spare, so that hinting and another font's small
  // differences cannot clip it, at every zoom from 100 to 200 %.
  async fit(session) {
    const languages = ['en', ...(process.env.PELMORA_LANGUAGES || '').split(',').filter(Boolean)];
    const margin = 3;
    for (const language of languages) for (const zoom of [1, 1.25, 1.5, 2]) {
      const page = await openChromium(session, {locale: language.replace('_', '-'),
                                                deviceScaleFactor: zoom});
      const measure = () => page.evaluate((margin) => {
        const context = document.createElement('canvas').getContext('2d');
        const faults = [];
        const texts = '.window legend, .window .choice span:not(.unseen), .window .button, .window .label';
        for (const text of document.querySelectorAll(texts)) {
          const style = getComputedStyle(text);
          context.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
          const words = text.firstChild && text.firstChild.nodeType === Node.TEXT_NODE ?
            text.firstChild.textContent : text.textContent;
          const needed = context.measureText(words).width;
          const box = (text.matches('legend') ? text.closest('.frame') :
            text.matches('.choice span') ? text.closest('.choice') : text).getBoundingClientRect();
          const start = text.matches('legend, .choice span') ?
            text.getBoundingClientRect().left + parseFloat(style.paddingLeft) : box.left +
            parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
          const end = box.right - (text.matches('.button') ?
            parseFloat(style.borderRightWidth) + parseFloat(style.paddingRight) :
            text.matches('legend') ? 8 : 0);
          if (needed + margin > end - start)
            faults.push(`"${words}": ${needed.toFixed(1)} px in ${(end - start).toFixed(1)}`);
        }
        return faults;
      }, margin);
      const faults = await measure();
      await page.click('[id="optFunction(1)"]');
      faults.push(...await measure());
      expect(`${language} at ${zoom * 100} %: every caption fits its control with ${margin} px to spare`,
             faults, []);
      await page.context().close();
    }
  },
};

// Why a check runs in Chromium alone.
const chromiumOnly = {
  names: 'a control\'s name and description as a screen reader reads them come from the ' +
         'DevTools protocol\'s accessibility tree; W3C WebDriver gives a label at most, and no ' +
         'description, WebDriver BiDi neither',
  'input-method': 'only the DevTools protocol composes text as an input method does',
  'early-input': 'the program\'s script is held back by Playwright\'s request routing; W3C ' +
                 'WebDriver (WebKit) holds back no request, and Firefox\'s interception is not used here',
  'installed-exit': 'the page is told it is installed by a script run before its own, which W3C ' +
                    'WebDriver (WebKit) cannot run; not ported to Firefox',
  'own-origin': 'every request is watched through the browser\'s automation; W3C WebDriver ' +
                '(WebKit) sees none; not ported to Firefox',
  languages: 'a language per browser context; Firefox and WebKit take theirs when started (WebKit ' +
             'from a generated glibc locale), where the German scenario tables cover it',
  fit: 'as languages: a language per browser context',
};

// Runs the check the command line names, of checks; one of chromiumOnly (name: why) is
// skipped in the other engines. Ends the process with the check's outcome.
export async function run(checks, chromiumOnly = {}) {
  const name = process.argv[2];
  if (chromiumOnly[name] && engineName !== 'chromium') {
    skip(`${name} in ${engineName}`, chromiumOnly[name]);
    process.exit(0);
  }
  if (!checks[name] || !site) {
    console.error(`usage: PELMORA_SITE=DIR node ${basename(process.argv[1])} ${Object.keys(checks).join('|')}`);
    process.exit(2);
  }
  const session = await start(site);
  try {
    await checks[name](session);
  } catch (error) {
    faults.push(error.message);
    console.log('FAIL  ' + error.message.split('\n')[0]);
  } finally {
    await session.close();
    if (touchSession) await touchSession.close();
  }
  console.log(faults.length ? `${faults.length} faults` : 'all passed');
  process.exit(faults.length ? 1 : 0);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await run(checks, chromiumOnly);
