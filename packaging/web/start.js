// The page shows the window before the program has loaded. What the user does with it
// meanwhile, clicks, taps and typed keys, is kept here in order for the program to take once it
// runs (forms.js); until then nothing changes under the user's hand.
self.pelmoraEarly = (function () {
  'use strict';
  const events = [];
  let taken = false;

  // The control an event is for: a check box or option for anywhere on its caption.
  function controlOf(target) {
    if (!(target instanceof Element) || !target.closest('.window')) return null;
    const choice = target.closest('.choice');
    const control = choice ? choice.querySelector('input') : target.closest('[data-control]');
    return control && control.matches('input, button') ? control : null;
  }

  function keep(e) {
    if (!e.isTrusted || taken) return;
    if (e.type === 'focusin') {
      const control = controlOf(e.target);
      if (control) events.push({type: 'focus', id: control.id});
      return;
    }
    if (e.type === 'click') {
      const control = controlOf(e.target);
      if (!control) return;
      e.preventDefault();
      events.push({type: 'click', id: control.id});
      return;
    }
    // Keys that type, and Backspace; Tab, Enter, Space and the arrows move the focus or click.
    if (!controlOf(e.target) || e.key === ' ' || (e.key.length > 2 && e.key !== 'Backspace')) return;
    e.preventDefault();
    events.push({type: 'key', key: e.key, ctrlKey: e.ctrlKey, altKey: e.altKey, metaKey: e.metaKey});
  }

  for (const type of ['click', 'keydown', 'focusin']) addEventListener(type, keep, true);

  return {
    // The next event kept, or undefined; after finish(), nothing more is kept.
    next() { return events.shift(); },
    finish() {
      taken = true;
      for (const type of ['click', 'keydown', 'focusin']) removeEventListener(type, keep, true);
    },
  };
})();

// The program runs once the window is on the screen, so that its script does not hold back the
// first paint; a page that is never painted (a tab opened behind) starts it once loaded.
(function () {
  let started = false;
  const run = () => {
    if (started) return;
    started = true;
    const program = document.createElement('script');
    program.src = 'pelmora.js';
    document.head.append(program);
  };
  requestAnimationFrame(() => setTimeout(run));
  addEventListener('load', run);
})();

// Keeps the site's files, so that later starts need no network and it can be installed, and
// asks in the background for a newer build, which the next start runs (sw.js). Without a
// network, or where the browser keeps nothing, the page works as it is.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js')
      .then((registration) => registration.update())
      .catch(() => {});
  });
}
