// A network that is there but answers badly, put in front of a session's server (engine.mjs):
//   normal   every request answered at once
//   slow     each answer held back for `delay` ms
//   hang     requests accepted and never answered (until the mode changes: then they fail)
//   gone     connections refused, as with no network at all
// and cut(name): the file's next full answer breaks off halfway, as a dropped connection does.
// answered() counts the answers sent since the mode was last set.
import {stopServing} from './engine.mjs';

export function badNetwork(server) {
  const [serve] = server.listeners('request');
  server.removeAllListeners('request');
  let mode = 'normal';
  let delay = 0;
  let era = 0; // a mode's requests are counted in its era only
  let answers = 0;
  const held = new Set();
  const cuts = new Set();
  let cutDone = 0;

  server.on('request', (request, response) => {
    const mine = era;
    response.on('finish', () => { if (mine === era) ++answers; });
    const name = request.url.split(/[?#]/, 1)[0].split('/').pop();
    if (cuts.has(name)) {
      const end = response.end.bind(response);
      response.end = (body) => {
        if (!body || !body.length) return end(body);
        cuts.delete(name);
        response.write(body.subarray(0, body.length >> 1), () => {
          ++cutDone;
          response.socket.destroy();
        });
        return response;
      };
    }
    if (mode === 'hang') {
      held.add(response);
      response.on('close', () => held.delete(response));
    } else if (mode === 'slow') {
      setTimeout(() => serve(request, response), delay);
    } else {
      serve(request, response);
    }
  });

  return {
    async set(next, ms = 0) {
      if (mode === 'hang') for (const response of held) response.socket.destroy();
      held.clear();
      ++era;
      answers = 0;
      mode = next;
      delay = ms;
      await stopServing(server, next === 'gone');
    },
    cut(name) { cuts.add(name); },
    cutsDone: () => cutDone,
    answered: () => answers,
  };
}
