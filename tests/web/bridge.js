// Links the scenario runner (web_scenarios, compiled for Node.js) to the browser: each call
// hands one request to the worker in browser.mjs and blocks until it answers, so that the
// runner's driver stays as synchronous as the desktop drivers.
// Emscripten 3.1.6 would fetch() its .wasm by path, which Node.js 18's fetch refuses: read it.
Module.wasmBinary = require('fs').readFileSync(require('path').join(__dirname, 'web_scenarios.wasm'));

Module.browser = (function () {
  'use strict';
  const {Worker, MessageChannel, receiveMessageOnPort} = require('worker_threads');
  let worker = null;
  let port = null;
  let flag = null;

  function begin() {
    const channel = new MessageChannel();
    flag = new Int32Array(new SharedArrayBuffer(4));
    worker = new Worker(process.env.PELMORA_BROWSER_WORKER, {
      workerData: {port: channel.port2, flag, site: process.env.PELMORA_SITE},
      transferList: [channel.port2],
    });
    worker.unref();
    port = channel.port1;
  }

  // Returns '=' and the answer, or '!' and what went wrong. The worker raises the flag once it
  // has answered; a wake-up without it (the previous answer's late notify) is waited past.
  function call(verb, args) {
    if (!worker) begin();
    Atomics.store(flag, 0, 0);
    port.postMessage({verb, args});
    const end = Date.now() + 60000;
    let received;
    while (!(received = receiveMessageOnPort(port))) {
      const left = end - Date.now();
      if (left <= 0 || (Atomics.load(flag, 0) === 0 && Atomics.wait(flag, 0, 0, left) === 'timed-out'))
        return '!' + verb + ': no answer from the browser in a minute';
    }
    const reply = received.message;
    return reply.error !== undefined ? '!' + reply.error : '=' + reply.value;
  }

  return {call};
})();
