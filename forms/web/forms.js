// The forms runtime's side in the page: builds the window from native HTML controls and hands
// their events to the program. Loaded ahead of the compiled module (--pre-js), so it shares its
// scope: UTF8ToString, the exports and the Asyncify state.

Module.forms = (function () {
  'use strict';

  // The kinds, in the order of forms::ControlKind.
  const LABEL = 0, FRAME = 1, BUTTON = 2, CHECK = 3, OPTION = 4, TEXT = 5;
  // Events, as WebForm reads them.
  const CLICK = 0, CHANGE = 1, FOCUS = 2, KEY = 3;

  // By handle: {kind, element (outer), input (focusable), name}. A window's controls are made in
  // the order of its table, so that a handle is the control's row there.
  const controls = [];
  let panel = null;
  let unloaded = false;
  // A handler waiting for a message box holds the program: later events wait their turn.
  let suspended = false;
  const waiting = [];
  let audio = null;

  function px(n) { return n + 'px'; }

  // One event into the program; returns the key code a KeyPress handler left.
  function dispatch(handle, event, code) {
    if (unloaded) return code;
    if (suspended) {
      waiting.push([handle, event, code]);
      return code;
    }
    const result = Module._pelmora_event(handle, event, code);
    if (Asyncify.currData) {
      // The handler waits for a message box: it goes on, and the waiting events after it,
      // once the box is dismissed.
      suspended = true;
      Asyncify.whenDone().then(() => {
        suspended = false;
        while (!suspended && waiting.length) dispatch(...waiting.shift());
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
  function filtered(handle, text) {
    let kept = '';
    for (const ch of text) {
      // Control characters type nothing, as on the desktop.
      const typed = ch.codePointAt(0);
      if (typed < 0x20 || typed === 0x7f) continue;
      const code = dispatch(handle, KEY, typed);
      if (code) kept += String.fromCodePoint(code);
    }
    return kept;
  }

  function listenToTextBox(handle, input) {
    let typedByKey = false;
    input.addEventListener('keydown', (e) => {
      typedByKey = false;
      const code = typedCode(e);
      if (!code) return;
      typedByKey = true;
      const result = dispatch(handle, KEY, code);
      if (result === code) return;
      e.preventDefault();
      typedByKey = false;
      if (result) insertAtCaret(input, String.fromCodePoint(result));
    });
    // Text that comes without a key of its own (an input method's commit, characters no key
    // makes) passes the same rule character by character. Paste is not filtered.
    input.addEventListener('beforeinput', (e) => {
      if (e.inputType !== 'insertText' || e.isComposing) return;
      if (typedByKey) {
        typedByKey = false;
        return;
      }
      const kept = filtered(handle, e.data || '');
      if (kept === e.data) return;
      e.preventDefault();
      insertAtCaret(input, kept);
    });
    input.addEventListener('compositionend', (e) => {
      const text = e.data || '';
      const kept = filtered(handle, text);
      if (kept === text) return;
      const end = input.selectionStart;
      const start = Math.max(0, end - text.length);
      if (input.value.slice(start, end) === text) input.setRangeText(kept, start, end, 'end');
    });
  }

  function create(kind, name, index, caption, left, top, width, height, points, bold, toolTip,
                  description, labelFor, value, enabled, locked, maxLength, centred) {
    const handle = controls.length;
    const id = index >= 0 ? name + '(' + index + ')' : name;
    let outer, input = null, text = null;
    switch (kind) {
    case LABEL:
      // A label that stands for a control names it; any other is plain text.
      outer = element(labelFor ? 'label' : 'span', 'label');
      if (labelFor) outer.htmlFor = labelFor;
      text = outer;
      break;
    case FRAME:
      outer = element('fieldset', 'frame');
      text = element('legend');
      outer.append(text);
      break;
    case BUTTON:
      outer = input = element('button', 'button');
      input.type = 'button';
      text = input;
      break;
    case CHECK:
    case OPTION:
      outer = element('label', 'choice');
      input = element('input');
      input.type = kind === CHECK ? 'checkbox' : 'radio';
      if (kind === OPTION) input.name = name;
      input.checked = value;
      text = element('span');
      outer.append(input, text);
      break;
    case TEXT:
      outer = input = element('input', 'text');
      input.type = 'text';
      input.autocomplete = 'off';
      input.spellcheck = false;
      input.inputMode = 'numeric';
      if (maxLength > 0) input.maxLength = maxLength;
      if (centred) input.classList.add('centred');
      input.readOnly = locked;
      break;
    }
    (input || outer).id = id;
    (input || outer).dataset.control = id;
    if (text) text.textContent = caption;
    else input.value = caption;
    const s = outer.style;
    s.left = px(left);
    s.top = px(top);
    s.width = px(width);
    s.height = px(height);
    s.fontSize = points + 'pt';
    s.fontWeight = bold ? 'bold' : 'normal';
    if (toolTip) outer.title = toolTip;
    if (description) {
      const said = element('span', 'unseen');
      said.id = id + '-description';
      said.textContent = description;
      outer.append(said);
      input.setAttribute('aria-describedby', said.id);
    }
    if (input) {
      input.disabled = !enabled;
      input.addEventListener('focus', () => dispatch(handle, FOCUS, 0));
      if (kind === BUTTON) input.addEventListener('click', () => dispatch(handle, CLICK, 0));
      if (kind === CHECK || kind === OPTION)
        input.addEventListener('change', () => dispatch(handle, CHANGE, 0));
      if (kind === TEXT) listenToTextBox(handle, input);
    }
    controls.push({kind, outer, input, text});
    return handle;
  }

  // The window: a fixed panel centred in the page, its caption the page's title.
  function createWindow(caption, language, width, height, points) {
    document.title = caption;
    document.documentElement.lang = language;
    panel = element('main', 'window');
    panel.setAttribute('aria-labelledby', 'window-title');
    // The caption a window's title bar shows, for those who hear the page.
    const title = element('h1', 'unseen');
    title.id = 'window-title';
    title.textContent = caption;
    panel.append(title);
    panel.style.width = px(width);
    panel.style.height = px(height);
    panel.style.fontSize = points + 'pt';
    panel.addEventListener('keydown', wrapTab);
    document.body.replaceChildren(panel);
    controls.length = 0;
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

  // Puts a control in its container, in tab order: the document's order is the focus order.
  function place(handle, container) {
    (container >= 0 ? controls[container].outer : panel).append(controls[handle].outer);
  }

  function caption(handle) {
    const c = controls[handle];
    return c.text ? c.text.textContent : c.input.value;
  }

  function setCaption(handle, text) {
    const c = controls[handle];
    if (c.text) c.text.textContent = text;
    else if (c.input.value !== text) c.input.value = text;
  }

  function checked(handle) {
    const input = controls[handle].input;
    return !!input && (input.type === 'checkbox' || input.type === 'radio') && input.checked;
  }

  function setChecked(handle, value) { controls[handle].input.checked = value; }

  function enabled(handle) {
    const c = controls[handle];
    return c.input ? !c.input.disabled : !c.outer.classList.contains('disabled');
  }

  function setEnabled(handle, value) {
    const c = controls[handle];
    if (c.input) c.input.disabled = !value;
    else c.outer.classList.toggle('disabled', !value);
  }

  function locked(handle) {
    const input = controls[handle].input;
    return !!input && input.type === 'text' && input.readOnly;
  }

  function setLocked(handle, value) {
    const input = controls[handle].input;
    if (input && input.type === 'text') input.readOnly = value;
  }

  function maxLength(handle) {
    const input = controls[handle].input;
    return input && input.type === 'text' && input.maxLength > 0 ? input.maxLength : 0;
  }

  function setMaxLength(handle, length) {
    const input = controls[handle].input;
    if (!input || input.type !== 'text') return;
    if (length > 0) input.maxLength = length;
    else input.removeAttribute('maxlength');
  }

  function focus(handle) {
    const input = controls[handle].input;
    if (input) input.focus();
  }

  // Exit: the page cannot close itself, so the window goes and one line says so.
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
    const tone = audio.createOscillator();
    const gain = audio.createGain();
    tone.frequency.value = 880;
    gain.gain.value = 0.1;
    tone.connect(gain).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.08);
  }

  return {create, createWindow, place, caption, setCaption, checked, setChecked, enabled,
          setEnabled, locked, setLocked, maxLength, setMaxLength, focus, close, message, beep};
})();
