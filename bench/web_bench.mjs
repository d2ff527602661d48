// The site's rows of the benchmark: served from 127.0.0.1 (gzip), loaded in a browser engine.
//   node bench/web_bench.mjs SITE_DIR [RUNS] [ENGINE]
// ENGINE (or PELMORA_ENGINE) is chromium (the default), firefox or webkit, as the tests drive
// them (tests/web/engine.mjs). In Chromium: cold and warm loads (RUNS of each), then ready
// against the floor page, three runs each on a desktop and under phone emulation. In Firefox and
// WebKit, whose automation throttles neither network nor CPU: ready against the floor page on
// the desktop, three runs.
// Ready is the later of the first paint with content and the window's first control taking the
// focus, which the forms runtime gives it once the window is built; both are read from the
// page's own clock, which starts at navigation. Cold: a new browser context each run (empty
// cache, no service worker). Warm: the same page loaded again, its files in the HTTP cache and
// the service worker. Bytes: every response body the first visit brings, the service worker's
// own fetches included, compressed as sent and as the files are.
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {engines, poll, start} from '../tests/web/engine.mjs';
import {badNetwork} from '../tests/web/network.mjs';
import {filesOf} from '../packaging/web/precache.mjs';

const [siteDir, runsArg, engineArg] = process.argv.slice(2);
const engine = engineArg || process.env.PELMORA_ENGINE || 'chromium';
if (!siteDir || !engines.includes(engine)) {
  console.error(`usage: node bench/web_bench.mjs SITE_DIR [RUNS] [${engines.join('|')}]`);
  process.exit(2);
}
const runs = Number(runsArg || 15);

function watchReady() {
  // The module compiled and instantiated, just before main runs.
  window.Module = {preRun: [() => { window.__instantiated = performance.now(); }],
                   onRuntimeInitialized: () => { window.__running = performance.now(); }};
  addEventListener('focusin', () => { window.__focused = performance.now(); },
                   {once: true, capture: true});
}

// Where the time goes, in ms from navigation: the page received, its scripts run
// (DOMContentLoaded), pelmora.wasm received, compiled and instantiated, the window built (its first control focused), the
// first paint with content; ready is the later of the last two.
async function readyTime(page) {
  await poll(() => page.evaluate(() => window.__focused !== undefined &&
    performance.getEntriesByName('first-contentful-paint').length > 0), 'the page to be ready');
  return page.evaluate(() => {
    const navigation = performance.getEntriesByType('navigation')[0];
    const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('.wasm'));
    const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
    return {html: navigation.responseEnd, scripts: navigation.domContentLoadedEventEnd,
            wasm: wasm ? wasm.responseEnd : NaN, instantiated: window.__instantiated,
            built: window.__focused, paint,
            ready: Math.max(window.__focused, paint)};
  });
}

// Ready, against the floor page loaded the same way in the same run: a new context each load
// (empty cache, no service worker), page and floor taking turns. Ready is the later of the first
// paint with content and the first control taking the focus (the page's own autofocus, for
// both); from then on the page keeps every click and key for the program. A run is PAIRS loads
// of each, and its ratio is the median page over the median floor: at about 100 ms a single
// load moves by a frame of the browser's (16 ms) or a scheduling hiccup, more than the
// difference measured. Three runs.
// Phone: 412 x 915 with touch, 150 ms round trip, 1.6 Mbit/s down, 4 x CPU slowdown.
const PAIRS = 7;

async function loadReady(device, slow, which) {
  const context = await session.browser.newContext({...device, serviceWorkers: 'block'});
  await context.addInitScript(watchReady);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  if (slow) {
    await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: slow.latency,
      downloadThroughput: slow.downloadThroughput, uploadThroughput: slow.uploadThroughput});
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: slow.cpu});
  }
  await page.goto(session.url + (which === 'floor' ? 'floor.html' : ''));
  const times = await readyTime(page);
  if (which === 'page') {
    await page.waitForFunction(() => window.__running !== undefined);
    times.running = await page.evaluate(() => window.__running);
  }
  await context.close();
  return times;
}

async function readyAgainstFloor() {
  const devices = [
    ['desktop', {}, null],
    ['phone', {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, isMobile: true,
               hasTouch: true},
     {latency: 150, downloadThroughput: 200000, uploadThroughput: 93750, cpu: 4}],
  ];
  for (const [name, device, slow] of devices)
    await floorRuns(name, (which) => loadReady(device, slow, which));
}

// Three runs of PAIRS loads of the page and the floor taking turns; load(which) times one.
async function floorRuns(name, load) {
  const span = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
  const ratios = [];
  for (let run = 1; run <= 3; ++run) {
    const loads = {page: [], floor: []};
    for (let pair = 0; pair < PAIRS; ++pair)
      for (const which of ['page', 'floor']) loads[which].push(await load(which));
    const page = loads.page.map((t) => t.ready), floor = loads.floor.map((t) => t.ready);
    const ratio = median(page) / median(floor);
    ratios.push(ratio);
    const running = loads.page.map((t) => t.running).filter((t) => t !== undefined);
    console.log(`ready against the floor, ${name}, run ${run}: page ${median(page).toFixed(0)} ms ` +
                `(${span(page)}), floor ${median(floor).toFixed(0)} ms (${span(floor)}), ` +
                `ratio ${ratio.toFixed(2)}, medians of ${PAIRS} loads each` +
                (running.length ? ` (program running at ${median(running).toFixed(0)} ms)` : ''));
  }
  console.log(`ready against the floor, ${name}: ratio ${Math.min(...ratios).toFixed(2)} to ` +
              `${Math.max(...ratios).toFixed(2)} over 3 runs`);
}

// The same in an engine without Chromium's throttling, on the desktop: each load in a browser
// started afresh (empty cache, no service worker). Where no script can run before the page's
// own (WebKit's WebDriver), the watch is the first script of the served page and the floor's.
async function readyAgainstFloorIn(name) {
  const probe = await start(site, {engine: name});
  const version = probe.version;
  await probe.close();
  await floorRuns(`${version}, desktop`, async (which) => {
    const browser = await start(site, {engine: name});
    try {
      const page = await browser.newPage({path: pathOf[which](browser.preload),
                                          init: browser.preload ? watchReady : null});
      return await readyTime(page);
    } finally {
      await browser.close();
    }
  });
}

// The first visit ends once the service worker holds every file of the site it lists.
const keptFiles = filesOf(readFileSync(join(siteDir, 'sw.js'), 'utf8')).length;
function kept(page) {
  return page.evaluate(async (count) => {
    await navigator.serviceWorker.ready;
    for (;;) {
      const keys = await caches.keys();
      if (keys.length && (await (await caches.open(keys[0])).keys()).length === count) return;
      await new Promise((done) => setTimeout(done, 20));
    }
  }, keptFiles);
}

// A returning visit on a network that takes requests and never answers them, against one with
// the browser offline: a phone's context (412 x 915 with touch, 4 x CPU slowdown) that has kept
// the site on a first visit, each start a new tab in it, the two taking turns. Three runs of
// PAIRS starts each, the ratio of the medians.
async function returningOnHangingNetwork() {
  const network = badNetwork(session.server);
  const device = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, isMobile: true,
                  hasTouch: true};
  const ratios = [];
  for (let run = 1; run <= 3; ++run) {
    const context = await session.browser.newContext(device);
    await context.addInitScript(watchReady);
    const first = await context.newPage();
    await first.goto(session.url);
    await kept(first);
    await first.close();
    const starts = {offline: [], hanging: []};
    for (let pair = 0; pair < PAIRS; ++pair) {
      for (const how of ['offline', 'hanging']) {
        await context.setOffline(how === 'offline');
        await network.set(how === 'hanging' ? 'hang' : 'normal');
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
        await page.goto(session.url);
        starts[how].push((await readyTime(page)).ready);
        await page.close();
      }
    }
    await context.setOffline(false);
    await network.set('normal');
    await context.close();
    const ratio = median(starts.hanging) / median(starts.offline);
    ratios.push(ratio);
    console.log(`returning visit, phone, run ${run}: network hanging ${median(starts.hanging).toFixed(0)} ms ` +
                `(${Math.min(...starts.hanging).toFixed(0)}-${Math.max(...starts.hanging).toFixed(0)}), ` +
                `offline ${median(starts.offline).toFixed(0)} ms ` +
                `(${Math.min(...starts.offline).toFixed(0)}-${Math.max(...starts.offline).toFixed(0)}), ` +
                `ratio ${ratio.toFixed(2)}, medians of ${PAIRS} starts each`);
  }
  console.log(`returning visit, phone, hanging against offline: ratio ${Math.min(...ratios).toFixed(2)} ` +
              `to ${Math.max(...ratios).toFixed(2)} over 3 runs`);
}

function median(values) {
  if (typeof values[0] === 'object') {
    const result = {};
    for (const key of Object.keys(values[0])) result[key] = median(values.map((v) => v[key]));
    return result;
  }
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The floor page: the same window as static HTML with the site's style sheet and no script.
const site = mkdtempSync(join(tmpdir(), 'pelmora-bench-site-'));
cpSync(siteDir, site, {recursive: true});
const pageHtml = readFileSync(join(siteDir, 'index.html'), 'utf8');
const floorHtml = pageHtml.replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/g, '')
  .replace(/<link rel="preload"[^>]*>\n?/g, '');
writeFileSync(join(site, 'floor.html'), floorHtml);
// The watch as the first script of the page and of the floor, for engines that run none before.
const watched = (html) => html.replace(/<head>/, '<head><script src="bench-watch.js"></script>');
writeFileSync(join(site, 'bench-watch.js'), `(${watchReady})();\n`);
writeFileSync(join(site, 'watched.html'), watched(pageHtml));
writeFileSync(join(site, 'watched-floor.html'), watched(floorHtml));
const pathOf = {page: (preload) => preload ? '' : 'watched.html',
                floor: (preload) => preload ? 'floor.html' : 'watched-floor.html'};

if (engine !== 'chromium') {
  try {
    await readyAgainstFloorIn(engine);
  } finally {
    rmSync(site, {recursive: true, force: true});
  }
  process.exit(0);
}

const session = await start(site);
const served = [];
session.server.on('served', (entry) => served.push(entry));
const cold = [], warm = [];
let firstVisit = null;
try {
  for (let i = 0; i < runs; ++i) {
    const context = await session.browser.newContext();
    await context.addInitScript(watchReady);
    const page = await context.newPage();
    served.length = 0;
    await page.goto(session.url);
    cold.push(await readyTime(page));
    await kept(page);
    if (!firstVisit) firstVisit = [...served];
    await page.reload();
    warm.push(await readyTime(page));
    await context.close();
  }
  await readyAgainstFloor();
  await returningOnHangingNetwork();
} finally {
  await session.close();
  rmSync(site, {recursive: true, force: true});
}

const files = new Map();
for (const {path, size, sent} of firstVisit) {
  const file = files.get(path) || {size: 0, sent: 0, requests: 0};
  file.size += sent ? size : 0;
  file.sent += sent;
  file.requests += 1;
  files.set(path, file);
}
const total = [...files.values()].reduce((t, f) => ({size: t.size + f.size, sent: t.sent + f.sent}),
                                          {size: 0, sent: 0});
const kb = (bytes) => (bytes / 1024).toFixed(1);
console.log(`runs: ${runs}, Chromium headless, served from 127.0.0.1 with gzip`);
for (const [name, times] of [['cold cache', cold], ['warm', warm]]) {
  const readies = times.map((t) => t.ready);
  const m = median(times);
  console.log(`ready for input, ${name}: median ${m.ready.toFixed(0)} ms ` +
              `(min ${Math.min(...readies).toFixed(0)}, max ${Math.max(...readies).toFixed(0)}); ` +
              `medians: page ${m.html.toFixed(0)}, scripts run ${m.scripts.toFixed(0)}, ` +
              `.wasm received ${m.wasm.toFixed(0)}, instantiated ${m.instantiated.toFixed(0)}, ` +
              `window built ${m.built.toFixed(0)}, ` +
              `first paint ${m.paint.toFixed(0)} ms`);
}
console.log(`first visit: ${kb(total.sent)} KB transferred compressed, ${kb(total.size)} KB uncompressed`);
for (const [path, f] of [...files.entries()].sort((a, b) => b[1].sent - a[1].sent))
  console.log(`  ${path.padEnd(24)} ${kb(f.sent).padStart(6)} KB sent  ${kb(f.size).padStart(6)} KB  ` +
              `${f.requests} request${f.requests > 1 ? 's' : ''}`);
