// The forms runtime's side in the page: attaches to the window's native HTML controls, which the
// page already holds (written at build time from the window's table), and hands their events to
// the program. Loaded ahead of the compiled module (--pre-js), so it shares its
// scope: UTF8ToString, the exports and the Asyncify state.

Module.forms = (function () {
  'use strict';

  // The events' numbers, as WebForm reads them; it gives them when the window is attached.
  let CLICK, CHANGE, FOCUS, KEY;

  // By id: {kind, outer, input (focusable), text (shows the caption)}. A window's controls
  // are attached in the order of its table, so that a control's id is its row there.
  const controls = [];
  let panel = null;
  let unloaded = false;
  // A handler waiting for a message box holds the program: later events wait their turn.
  let suspended = false;
  const waiting = [];
  const resumed = []; // called once the program no longer waits
  let audio = null;

  // One event into the program; returns the key code a KeyPress handler left.
  function dispatch(id, event, code) {
    if (unloaded) return code;
    if (suspended) {
      waiting.push([id, event, code]);
      return code;
    }
    const result = Module._pelmora_event(id, event, code);
    if (Asyncify.currData) {
      // The handler waits for a message box: it goes on, and the waiting events after it,
      // once the box is dismissed.
      suspended = true;
      Asyncify.whenDone().then(() => {
        suspended = false;
        while (!suspended && waiting.length) dispatch(...waiting.shift());
        if (!suspended) resumed.splice(0).forEach((go) => go());
      });
      return code;
    }
    return result;
  }

  function element(tag, className) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    return e;
  }

  // The code of the character a key press types: Backspace, Enter and Escape count as 8, 13 and
  // 27; shortcuts and keys that type nothing give none.
  function typedCode(e) {
    if ((e.ctrlKey && !e.altKey) || e.metaKey || e.isComposing) return 0;
    switch (e.key) {
    case 'Backspace': return 8;
    case 'Enter': return 13;
    case 'Escape': return 27;
    }
    const c = e.key.codePointAt(0);
    if (String.fromCodePoint(c) !== e.key || c < 0x20 || c === 0x7f) return 0;
    return c;
  }

  // Text put in at the caret as typing puts it: over the selection, within maxlength.
  function insertAtCaret(input, text) {
    if (input.readOnly || !text) return;
    const start = input.selectionStart, end = input.selectionEnd;
    const room = input.maxLength >= 0 ? input.maxLength - (input.value.length - (end - start)) : text.length;
    const kept = Array.from(text).slice(0, Math.max(0, room)).join('');
    if (!kept) return;
    input.setRangeText(kept, start, end, 'end');
    input.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: kept}));
  }

  // Each character through the KeyPress rule, as the desktop passes composed text.
  function filtered(id, text) {
    let kept = '';
    for (const ch of text) {
      // Control characters type nothing, as on the desktop.
      const typed = ch.codePointAt(0);
      if (typed < 0x20 || typed === 0x7f) continue;
      const code = dispatch(id, KEY, typed);
      if (code) kept += String.fromCodePoint(code);
    }
    return kept;
  }

  // Text put in that no rule has seen yet, as it now stands before the caret, passes the rule:
  // what it refuses is taken out again.
  function filterAfter(id, input, text) {
    const kept = filtered(id, text);
    if (kept === text) return;
    const end = input.selectionStart;
    const start = Math.max(0, end - text.length);
    if (input.value.slice(start, end) === text) input.setRangeText(kept, start, end, 'end');
  }

  function listenToTextBox(id, input) {
    let typedByKey = false;
    let checked = false; // the text now going in has passed the rule before it went in
    // A key that named no character when pressed and has brought no text yet. WebKitGTK 2.54
    // names an emoji only when its key comes up, and where the box has no room for it brings
    // empty text: such a character is taken on the key's way up.
    let unnamed = false;
    input.addEventListener('keydown', (e) => {
      typedByKey = false;
      checked = false;
      unnamed = e.key === 'Unidentified' && !e.isComposing;
      const code = typedCode(e);
      if (!code) return;
      typedByKey = true;
      const result = dispatch(id, KEY, code);
      if (result === code) return;
      e.preventDefault();
      typedByKey = false;
      if (result) insertAtCaret(input, String.fromCodePoint(result));
    });
    // Text that comes without a key of its own passes the same rule character by character: an
    // input method's commit, characters no key makes, a soft keyboard's (key code 229, then the
    // text), dictation and autocorrect's replacements. Paste is not filtered. Where the browser
    // gives no beforeinput that can be cancelled (Firefox's editing commands, an Android
    // keyboard's), the text is checked once it is in.
    const inserting = (e) => (e.inputType === 'insertText' || e.inputType === 'insertReplacementText') &&
                             !e.isComposing;
    const textOf = (e) => e.data ?? (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '');
    input.addEventListener('beforeinput', (e) => {
      if (!inserting(e)) return;
      if (textOf(e)) unnamed = false;
      if (!e.cancelable) return;
      checked = true;
      if (typedByKey) {
        typedByKey = false;
        return;
      }
      const text = textOf(e);
      const kept = filtered(id, text);
      if (kept === text) return;
      e.preventDefault();
      insertAtCaret(input, kept);
    });
    input.addEventListener('input', (e) => {
      const seen = checked || typedByKey;
      checked = typedByKey = false;
      // The page's own insertions (insertAtCaret) have passed already.
      if (seen || !e.isTrusted || !inserting(e)) return;
      filterAfter(id, input, textOf(e));
    });
    input.addEventListener('keyup', (e) => {
      if (!unnamed) return;
      unnamed = false;
      const code = typedCode(e);
      if (code < 0x20) return;
      const result = dispatch(id, KEY, code);
      if (result >= 0x20) insertAtCaret(input, String.fromCodePoint(result));
    });
    // WebKitGTK 2.50 brings such a character as a composition: it has passed when that ends.
    input.addEventListener('compositionend', (e) => {
      unnamed = false;
      filterAfter(id, input, e.data || '');
    });
  }

  // A control of the window, found in the page by its name, and its events handed on.
  // The page was written in English: the texts in the user's language replace its own.
  function attach(kind, name, texts) {
    const id = controls.length;
    const outer = panel.querySelector(`[data-box="${name}"]`);
    if (!outer) throw new Error('the page has no control ' + name);
    let input = null, text = null;
    switch (kind) {
    case 'Label': text = outer; break;
    case 'Frame': text = outer.querySelector('legend'); break;
    case 'CommandButton': input = text = outer; break;
    case 'CheckBox':
    case 'OptionButton': input = outer.querySelector('input'); text = outer.querySelector('span'); break;
    case 'TextBox': input = outer; break;
    default: throw new Error('no control of kind ' + kind);
    }
    if (input) {
      // focusin, not focus: WebKitGTK 2.54 under automation raises focusin alone.
      input.addEventListener('focusin', () => dispatch(id, FOCUS, 0));
      if (kind === 'CommandButton') input.addEventListener('click', () => dispatch(id, CLICK, 0));
      if (input.type === 'checkbox' || input.type === 'radio')
        input.addEventListener('change', () => dispatch(id, CHANGE, 0));
      if (kind === 'TextBox') listenToTextBox(id, input);
    }
    if (text && text.textContent !== texts.caption) text.textContent = texts.caption;
    if (outer.title !== texts.toolTip) outer.title = texts.toolTip;
    const said = input && document.getElementById(input.getAttribute('aria-describedby'));
    if (said) said.textContent = texts.description;
    controls.push({kind, outer, input, text});
    return id;
  }

  // The window in the page, its caption the page's title, in the user's language.
  function attachWindow(name, caption, language, events) {
    ({click: CLICK, change: CHANGE, focus: FOCUS, key: KEY} = events);
    document.title = caption;
    document.documentElement.lang = language;
    panel = document.querySelector(`[data-window="${name}"]`);
    if (!panel) throw new Error('the page has no window ' + name);
    panel.querySelector('#window-title').textContent = caption;
    panel.addEventListener('keydown', wrapTab);
    controls.length = 0;
  }

  // What the user did before the program ran, in order, as if done now; then the program
  // takes every event as it comes. The window's first control has the focus from the start,
  // unless the user has moved it.
  function ready(first) {
    if (!panel.contains(document.activeElement) && first >= 0) focus(first);
    // Once main has returned: a handler must not start inside it.
    const early = self.pelmoraEarly || {next() {}, finish() {}};
    Promise.resolve().then(() => replay(early));
  }

  async function replay(early) {
    for (let e = early.next(); e; e = early.next()) {
      if (suspended) await new Promise((go) => resumed.push(go));
      const id = controls.findIndex((c) => c.input && c.input.id === e.id);
      if (e.type === 'click') {
        if (id >= 0 && !controls[id].input.disabled) controls[id].input.click();
      } else if (e.type === 'focus') {
        if (id >= 0) dispatch(id, FOCUS, 0);
      } else {
        typeEarly(e);
      }
    }
    early.finish();
    // For whoever waits on the program (the tests, the benchmark).
    panel.dataset.running = '';
  }

  // A key kept from before the program ran, to the control that has the focus now.
  function typeEarly(e) {
    const id = controls.findIndex((c) => c.input && c.input === document.activeElement);
    if (id < 0 || controls[id].kind !== 'TextBox') return;
    const input = controls[id].input;
    const code = typedCode(e);
    if (!code || input.readOnly) return;
    const result = dispatch(id, KEY, code);
    if (result === 8) {
      const start = input.selectionStart, end = input.selectionEnd;
      if (start === end && start === 0) return;
      input.setRangeText('', start === end ? start - 1 : start, end, 'end');
      input.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward'}));
    } else if (result >= 0x20) {
      insertAtCaret(input, String.fromCodePoint(result));
    }
  }

  // The controls Tab stops at, in order: enabled ones, and of each group of options the selected
  // one (or the first, if none is).
  function tabStops() {
    const stops = [];
    const groups = new Set();
    for (const e of panel.querySelectorAll('input, button')) {
      if (e.disabled) continue;
      if (e.type === 'radio') {
        if (groups.has(e.name)) continue;
        const group = panel.querySelectorAll(`input[type=radio][name="${e.name}"]`);
        const chosen = Array.from(group).find((o) => o.checked && !o.disabled) ||
                       Array.from(group).find((o) => !o.disabled);
        groups.add(e.name);
        stops.push(chosen);
      } else {
        stops.push(e);
      }
    }
    return stops;
  }

  // Tab goes round the window's controls, as in a window of its own, and never out to the page.
  function wrapTab(e) {
    if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
    const stops = tabStops();
    if (!stops.length) return;
    const at = stops.indexOf(document.activeElement.type === 'radio'
                               ? stops.find((s) => s.name === document.activeElement.name)
                               : document.activeElement);
    const next = e.shiftKey ? (at <= 0 ? stops.length - 1 : -1) : (at === stops.length - 1 ? 0 : -1);
    if (next < 0) return;
    e.preventDefault();
    stops[next].focus();
  }

  function caption(id) {
    const c = controls[id];
    return c.text ? c.text.textContent : c.input.value;
  }

  function setCaption(id, text) {
    const c = controls[id];
    if (c.text) c.text.textContent = text;
    else if (c.input.value !== text) c.input.value = text;
  }

  function checked(id) {
    const input = controls[id].input;
    return !!input && (input.type === 'checkbox' || input.type === 'radio') && input.checked;
  }

  function setChecked(id, value) { controls[id].input.checked = value; }

  function enabled(id) {
    const c = controls[id];
    return c.input ? !c.input.disabled : !c.outer.classList.contains('disabled');
  }

  function setEnabled(id, value) {
    const c = controls[id];
    if (c.input) c.input.disabled = !value;
    else c.outer.classList.toggle('disabled', !value);
  }

  function locked(id) {
    const input = controls[id].input;
    return !!input && input.type === 'text' && input.readOnly;
  }

  function setLocked(id, value) {
    const input = controls[id].input;
    if (input && input.type === 'text') input.readOnly = value;
  }

  function maxLength(id) {
    const input = controls[id].input;
    return input && input.type === 'text' && input.maxLength > 0 ? input.maxLength : 0;
  }

  function setMaxLength(id, length) {
    const input = controls[id].input;
    if (!input || input.type !== 'text') return;
    if (length > 0) input.maxLength = length;
    else input.removeAttribute('maxlength');
  }

  function focus(id) {
    const input = controls[id].input;
    if (input) input.focus();
  }

  // Exit: the window goes and one line says so.
  function close(endedText, againText) {
    unloaded = true;
    const ended = element('main', 'ended');
    const line = element('p');
    const again = element('a');
    again.href = './';
    again.textContent = againText;
    line.append(endedText + ' ', again);
    ended.append(line);
    document.body.replaceChildren(ended);
    // An installed app's window closes, as on the desktop; a browser's tab stays (a page
    // cannot close a tab it did not open), with the line.
    if (matchMedia('(display-mode: standalone), (display-mode: minimal-ui)').matches) window.close();
  }

  function icon(kind) {
    const ns = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', '0 0 32 32');
    svg.setAttribute('class', 'icon');
    svg.setAttribute('aria-hidden', 'true');
    const shape = document.createElementNS(ns, 'path');
    const mark = document.createElementNS(ns, 'path');
    if (kind === 'critical') {
      shape.setAttribute('d', 'M16 1a15 15 0 1 0 0.01 0z');
      shape.setAttribute('fill', '#d32f2f');
      mark.setAttribute('d', 'M10 10l12 12M22 10l-12 12');
    } else {
      shape.setAttribute('d', 'M16 2l15 27h-30z');
      shape.setAttribute('fill', '#f5c400');
      shape.setAttribute('stroke', '#8a6d00');
      mark.setAttribute('d', 'M16 11v10M16 24v2.5');
    }
    mark.setAttribute('stroke', kind === 'critical' ? '#fff' : '#000');
    mark.setAttribute('stroke-width', '3');
    svg.append(shape, mark);
    return svg;
  }

  // A modal message box with one OK button; resolves once it is dismissed. Enter and Space
  // press OK, Escape cancels: both close it.
  function message(prompt, critical, title, okText) {
    const box = element('dialog', 'msgbox');
    box.setAttribute('role', 'alertdialog');
    box.setAttribute('aria-labelledby', 'msgbox-title');
    box.setAttribute('aria-describedby', 'msgbox-text');
    const heading = element('h1', 'title');
    heading.id = 'msgbox-title';
    heading.textContent = title;
    const body = element('div', 'body');
    const text = element('p');
    text.id = 'msgbox-text';
    text.textContent = prompt;
    body.append(icon(critical ? 'critical' : 'exclamation'), text);
    const ok = element('button', 'button');
    ok.type = 'button';
    ok.textContent = okText;
    ok.addEventListener('click', () => box.close());
    // A click elsewhere, on the box or the window behind it, leaves the focus on OK.
    box.addEventListener('mousedown', (e) => {
      if (e.target !== ok) e.preventDefault();
    });
    box.dataset.style = critical ? 'critical' : 'exclamation';
    box.append(heading, body, ok);
    document.body.append(box);
    return new Promise((resolve) => {
      box.addEventListener('close', () => {
        box.remove();
        resolve();
      });
      box.showModal();
      ok.focus();
    });
  }

  // A short tone, as the desktop's beep.
  function beep() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = audio || new Context();
    // A context made before the user's first gesture starts suspended (Firefox, Safari), and
    // would stay silent: it starts once the user has acted.
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = 880;
    gain.gain.value = 0.1;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.08);
  }

  return {attach, attachWindow, ready, caption, setCaption, checked, setChecked, enabled,
          setEnabled, locked, setLocked, maxLength, setMaxLength, focus, close, message, beep};
})();
