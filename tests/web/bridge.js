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
  let failure = null; // what stopped the worker, if it stopped

  function begin() {
    const channel = new MessageChannel();
    flag = new Int32Array(new SharedArrayBuffer(4));
    worker = new Worker(process.env.PELMORA_BROWSER_WORKER, {
      workerData: {port: channel.port2, flag, site: process.env.PELMORA_SITE},
      transferList: [channel.port2],
    });
    worker.on('error', (error) => {
      failure = error && error.stack ? error.stack : String(error);
    });
    worker.unref();
    port = channel.port1;
  }

  // Returns '=' and the answer, or '!' and what went wrong.
  function call(verb, args) {
    if (!worker) begin();
    Atomics.store(flag, 0, 0);
    port.postMessage({verb, args});
    if (Atomics.wait(flag, 0, 0, 60000) === 'timed-out')
      return '!' + verb + ': no answer from the browser in a minute';
    const received = receiveMessageOnPort(port);
    if (!received) return '!' + verb + ': the browser\'s side stopped: ' + (failure || 'no answer');
    const reply = received.message;
    return reply.error !== undefined ? '!' + reply.error : '=' + reply.value;
  }

  return {call};
})();
