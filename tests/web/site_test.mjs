// Checks of the site as a whole in headless Chromium, one a run:
//   node site_test.mjs accessibility|keyboard|message-box|input-method|offline|own-origin|
//                      languages|fit
// PELMORA_SITE names the built site folder.
import {createRequire} from 'node:module';
import {start, watchPage} from './chromium.mjs';

const require = createRequire(import.meta.url);
const site = process.env.PELMORA_SITE;
const faults = [];

function expect(what, found, wanted) {
  const same = JSON.stringify(found) === JSON.stringify(wanted);
  console.log(`${same ? 'ok  ' : 'FAIL'}  ${what}${same ? '' : `: expected ${JSON.stringify(wanted)}, found ${JSON.stringify(found)}`}`);
  if (!same) faults.push(what);
}

async function openWindow(session, options = {}) {
  const context = await session.browser.newContext({viewport: {width: 900, height: 500}, ...options});
  const page = await context.newPage();
  page.on('pageerror', (error) => faults.push('page error: ' + error.message));
  await page.goto(session.url);
  await page.waitForSelector('.window');
  return page;
}

const focused = (page) => page.evaluate(() => document.activeElement.dataset.control ||
                                              document.activeElement.textContent);
const bits = (page) => page.evaluate(() => Array.from({length: 8}, (_, i) =>
  document.getElementById(`chkBit(${i})`).checked ? 1 << i : 0).reduce((a, b) => a + b));
const dialogTitle = (page) => page.evaluate(() => {
  const box = document.querySelector('dialog[open]');
  return box ? box.querySelector('.title').textContent : null;
});

const checks = {
  // axe-core finds no violation in either mode, nor in either message box.
  async accessibility(session) {
    const page = await openWindow(session, {bypassCSP: true}); // to load axe into the page
    await page.addScriptTag({path: require.resolve('axe-core/axe.min.js')});
    const audit = async (what) => {
      const violations = await page.evaluate(async () =>
        (await axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`));
      expect(`no accessibility violations: ${what}`, violations, []);
    };
    await audit('Calculate mode');
    await page.click('[id="optFunction(1)"]');
    await audit('Determine mode');
    await page.click('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    await audit('the "CV Value Required" box');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    await page.keyboard.type('256');
    await page.click('#cmdEvaluate');
    await page.waitForSelector('dialog[open]');
    await audit('the "Value Out of Range" box');
  },

  // From the start to Exit with the keyboard alone.
  async keyboard(session) {
    const page = await openWindow(session);
    expect('the focus starts on the selected option', await focused(page), 'optFunction(0)');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    expect('Space on Clear keeps the focus', await focused(page), 'cmdClear');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    expect('Space ticks Bit 0', await bits(page), 1);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('ArrowRight');
    expect('Right chooses Determine CV Bits, focus in the value box', await focused(page), 'txtCV_Value');
    await page.keyboard.type('129');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    expect('Shift+Tab reaches Evaluate', await focused(page), 'cmdEvaluate');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('chkBit(7)').checked);
    expect('Enter on Evaluate ticks 129', await bits(page), 129);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    expect('Shift+Tab goes round to Exit', await focused(page), 'cmdExit');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.ended');
    expect('Exit leaves one line', await page.evaluate(() => document.body.innerText.trim()),
           'Pelmora has ended. Start Pelmora again');
    expect('the window is gone', await page.evaluate(() => !document.querySelector('.window')), true);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.window');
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
      const box = await page.$('[id="chkBit(4)"]');
      const place = await box.boundingBox();
      await page.mouse.click(place.x + 5, place.y + 5);
      expect('a click on the window behind does nothing', await bits(page), 0);
      expect('the handler waits: the focus is not yet in the value box', await focused(page), 'OK');
      await page.keyboard.press(key);
      await page.waitForFunction(() => document.activeElement.id === 'txtCV_Value');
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
    await page.waitForSelector('.window');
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

  // After the first visit the service worker serves the whole site without a network, and the
  // manifest and worker make it an app Chromium can install.
  async offline(session) {
    const page = await openWindow(session);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null ||
                                     caches.has !== undefined);
    await page.reload();
    await page.waitForSelector('.window');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => (await (await caches.open((await caches.keys())[0])).keys()).length >= 10);
    const context = page.context();
    const cdp = await context.newCDPSession(page);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    // The test's browser context is a private one, which is never offered an install.
    expect('Chromium can install it as an app',
           installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('.window');
    await page.click('[id="chkBit(7)"]');
    expect('offline, the window works', await page.inputValue('#txtCV_Value'), '128');
    const fresh = await context.newPage();
    await fresh.goto(session.url);
    await fresh.waitForSelector('.window');
    expect('offline, a new tab opens it too', await fresh.title(), 'Pelmora');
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
    await page.waitForSelector('.window');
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
      {locale: 'de-DE', lang: 'de', option: 'CV-Wert berechnen', exit: 'Beenden',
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
      const page = await openWindow(session, {locale: c.locale});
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
  async fit(session) {
    const languages = ['en', ...(process.env.PELMORA_LANGUAGES || '').split(',').filter(Boolean)];
    for (const language of languages) {
      const page = await openWindow(session, {locale: language.replace('_', '-')});
      const measure = () => page.evaluate(() => {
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
          if (needed > end - start + 0.5)
            faults.push(`"${words}": ${needed.toFixed(1)} px in ${(end - start).toFixed(1)}`);
        }
        return faults;
      });
      const faults = await measure();
      await page.click('[id="optFunction(1)"]');
      faults.push(...await measure());
      expect(`${language}: every caption fits its control`, faults, []);
      await page.context().close();
    }
  },
};

const name = process.argv[2];
if (!checks[name] || !site) {
  console.error(`usage: PELMORA_SITE=DIR node site_test.mjs ${Object.keys(checks).join('|')}`);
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
}
console.log(faults.length ? `${faults.length} faults` : 'all passed');
process.exit(faults.length ? 1 : 0);
