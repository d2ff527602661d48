// Checks of the site as a whole in headless Chromium, one a run:
//   node site_test.mjs accessibility|names|keyboard|message-box|input-method|offline|own-origin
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

  // What a screen reader says of each control: its name is the caption alone, as on the
  // desktop, and a bit's weight is its description only.
  async names(session) {
    const page = await openWindow(session);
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
