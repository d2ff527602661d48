// The browser side of the scenario driver: a worker thread that performs each step the scenario
// runner sends (web_scenarios, through bridge.js) on the page in the engine PELMORA_ENGINE names
// (engine.mjs), with trusted input, and answers with what the page shows. One request at a time;
// the runner waits for the answer.
import {writeSync} from 'node:fs';
import {format} from 'node:util';
import {workerData} from 'node:worker_threads';
import {start} from './engine.mjs';

// What this thread prints (a browser's complaints) is written at once: passed on through the
// runner's thread, it would wait for that thread, which is blocked until the scenarios end and
// then closes its standard streams, so that it came out of order, or failed the run on exit.
for (const [name, fd] of [['log', 1], ['info', 1], ['warn', 2], ['error', 2]])
  console[name] = (...args) => writeSync(fd, format(...args) + '\n');

const {port, flag, site} = workerData;
// PELMORA_DEVICE=phone: a phone's screen and touch, and taps instead of clicks (where the engine
// emulates no touch screen, the phone's screen alone, and clicks).
const phone = process.env.PELMORA_DEVICE === 'phone';
const device = phone
  ? {viewport: {width: 412, height: 915}, deviceScaleFactor: 2, isMobile: true, hasTouch: true}
  : {viewport: {width: 900, height: 500}};
let session = null; // the browser and server
let page = null;    // the window of the current scenario
let shown = false;
let messages = [];

const keys = {
  Backspace: 'Backspace', Enter: 'Enter', Escape: 'Escape', Space: 'Space', Tab: 'Tab',
  Delete: 'Delete', Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown',
  Home: 'Home', End: 'End',
};

function selector(control) {
  return `[id="${control}"]`;
}

// A message box is dismissed with Enter, as a user would, once its text is noted; the handler
// that showed it then goes on.
async function answerMessages() {
  snapshot = null;
  for (;;) {
    const box = await page.evaluate(async () => {
      await new Promise((done) => setTimeout(done, 0));
      const dialog = document.querySelector('dialog[open]');
      return dialog && {style: dialog.dataset.style,
                        title: dialog.querySelector('.title').textContent,
                        prompt: dialog.querySelector('p').textContent,
                        focused: document.activeElement.closest('dialog') === dialog};
    });
    if (!box) return;
    if (!box.focused) throw new Error('the message box\'s OK button has no focus');
    messages.push([box.style, box.title, box.prompt].join('\t'));
    await page.evaluate(() => { document.querySelector('dialog[open]').dataset.answered = ''; });
    await page.press('Enter');
    // The handler that showed it goes on once the box has gone: wait until it has finished, or
    // shows another.
    await page.waitFor(() => !document.querySelector('dialog[data-answered]') &&
                             (!!document.querySelector('dialog[open]') || !Asyncify.currData));
  }
}

// Everything the scenarios ask of the window, read at once after each step.
function readWindow() {
  const controls = {};
  for (const e of document.querySelectorAll('.window [data-control]')) {
    let text = e.textContent;
    if (e.matches('fieldset')) text = e.querySelector('legend').textContent;
    else if (e.matches('input[type=text]')) text = e.value;
    else if (e.matches('input')) text = e.nextElementSibling.textContent;
    controls[e.dataset.control] = {
      text, checked: !!e.checked, enabled: !e.disabled && !e.classList.contains('disabled'),
      readonly: !!e.readOnly, tooltip: (e.closest('.choice') || e).title};
  }
  const focused = document.activeElement;
  return {controls, focus: (focused && focused.dataset.control) || '',
          cv: Module._pelmora_cv_value(), beeps: window.__pelmora.beeps,
          valueTexts: window.__pelmora.valueTexts};
}

let snapshot = null;

async function shownState() {
  if (!snapshot) snapshot = await page.evaluate(readWindow);
  return snapshot;
}

async function seen(control) {
  const c = (await shownState()).controls[control];
  if (!c) throw new Error('no control ' + control);
  return c;
}

const verbs = {
  async open() {
    // PELMORA_LOCALE (de-DE) sets the browser's languages, and so the page's.
    if (!session) session = await start(site, {locale: process.env.PELMORA_LOCALE, touch: phone});
    page = await session.newPage({...device, watch: true, blockWorkers: true});
    await page.waitForSelector('.window[data-running]');
    shown = true;
    return verbs.forget();
  },
  async shut() {
    if (page) await page.dispose();
    page = null;
    return '';
  },
  async stop() {
    if (session) await session.close();
    session = null;
    return '';
  },

  async click(control) {
    const enabled = await page.evaluate((s) => {
      const e = document.querySelector(s);
      return !e.disabled && !e.classList.contains('disabled');
    }, selector(control));
    if (enabled) await (phone ? page.tap(selector(control)) : page.click(selector(control)));
    await answerMessages();
    return '';
  },
  async press(key) {
    const ctrl = /^Ctrl\+([A-Za-z])$/.exec(key);
    if (!ctrl && !(key in keys)) throw new Error('no key ' + key);
    await page.press(ctrl ? 'Control+' + ctrl[1].toLowerCase() : keys[key]);
    await answerMessages();
    return '';
  },
  async type(text) {
    await page.type(text);
    await answerMessages();
    return '';
  },
  async paste(text) {
    await page.paste(text);
    await answerMessages();
    return '';
  },
  async close() {
    await page.close(true);
    shown = false;
    return '';
  },

  async text(control) {
    return (await seen(control)).text;
  },
  async checked(control) {
    return (await seen(control)).checked ? '1' : '0';
  },
  async enabled(control) {
    return (await seen(control)).enabled ? '1' : '0';
  },
  async readonly(control) {
    return (await seen(control)).readonly ? '1' : '0';
  },
  async focus() {
    return (await shownState()).focus;
  },
  async cv() {
    return String((await shownState()).cv);
  },
  async tooltip(control) {
    return (await seen(control)).tooltip;
  },
  // In pixels from the corner of the control's container (its frame, or the window's inside).
  async place(control) {
    return page.evaluate((s) => {
      const e = document.querySelector(s);
      const outer = e.closest('.choice') || e;
      const container = outer.parentElement.closest('.frame, .window');
      const r = outer.getBoundingClientRect();
      const c = container.getBoundingClientRect();
      return [r.left - c.left - container.clientLeft, r.top - c.top - container.clientTop,
              r.width, r.height].map(Math.round).join(' ');
    }, selector(control));
  },
  async font(control) {
    return page.evaluate((selected) => {
      const e = document.querySelector(selected);
      const s = getComputedStyle(e.closest('.choice') || e);
      return [s.fontFamily.split(',')[0].replace(/"/g, '').trim(), parseFloat(s.fontSize) * 0.75,
              Number(s.fontWeight) >= 600 ? 1 : 0, s.fontStyle === 'italic' ? 1 : 0,
              s.textDecorationLine.includes('underline') ? 1 : 0,
              s.textDecorationLine.includes('line-through') ? 1 : 0].join('\n');
    }, selector(control));
  },
  async window() {
    return page.evaluate(async () => {
      const panel = document.querySelector('.window');
      const r = panel.getBoundingClientRect();
      const link = document.querySelector('link[rel=icon]');
      const icon = new Image();
      icon.src = link.href;
      await icon.decode();
      const s = getComputedStyle(panel);
      return [document.title, panel.clientWidth, panel.clientHeight, s.resize !== 'none' ? 1 : 0,
              0, 0, // a page has no minimise or maximise box
              Math.round(r.left + r.width / 2 - innerWidth / 2),
              Math.round(r.top + r.height / 2 - innerHeight / 2),
              icon.naturalWidth, icon.naturalHeight].join('\n');
    });
  },
  // Whether the window shows the described geometry, or flows in rows to fit the screen.
  async fixed() {
    return page.evaluate(() => getComputedStyle(document.querySelector('.window')).display === 'flex' ? '0' : '1');
  },
  async shown() {
    if (!shown || page.isClosed()) return '0';
    return page.evaluate(() => {
      const panel = document.querySelector('.window');
      return panel && panel.isConnected && panel.checkVisibility() ? '1' : '0';
    });
  },

  async messages() {
    return messages.join('\n');
  },
  async beeps() {
    return String((await shownState()).beeps);
  },
  async valuetexts() {
    return (await shownState()).valueTexts.join('\n');
  },
  async valuetextcount() {
    return String((await shownState()).valueTexts.length);
  },
  async forget() {
    messages = [];
    snapshot = null;
    await page.evaluate(() => {
      window.__pelmora.beeps = 0;
      window.__pelmora.valueTexts = [];
    });
    return '';
  },
};

port.on('message', async ({verb, args}) => {
  let reply;
  try {
    if (!(verb in verbs)) throw new Error('no verb ' + verb);
    reply = {value: await verbs[verb](...args)};
  } catch (error) {
    // Whatever was thrown, an Error or not, is the answer.
    const text = error instanceof Error ? error.message : String(error);
    reply = {error: `${verb} ${args.join(' ')}: ${text.split('\n')[0]}`};
  }
  // The flag first: raised after the answer, it could land on the next request's wait.
  Atomics.store(flag, 0, 1);
  port.postMessage(reply);
  Atomics.notify(flag, 0);
});
