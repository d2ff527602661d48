// Debian's Chromium, headless and kept off the network, and the site served on 127.0.0.1:
// what every browser test and the benchmark start from.
import {chromium} from 'playwright-core';
import {serve} from '../../packaging/web/serve.mjs';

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
