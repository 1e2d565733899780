// The page's side of the web host: it queues the user's acts for the program's event loop,
// draws the window surface on the canvas and the keyboard's focus ring over it, builds the menu bar and the modal panels the program
// asks for, plays the sound cues and keeps the data folder on IndexedDB. The program calls it
// as window.PipsquarePage (hosts/web/PageBridge.cpp); tests use window.pipsquare.
'use strict';

(function () {
  // Event kinds, in step with PageEventKind of PageBridge.h.
  const Kind = {
    Resize: 1, MouseDown: 2, MenuOpen: 3, Command: 4, ControlClick: 5, ControlSelect: 6,
    ControlType: 7, ControlScroll: 8, DialogEnter: 9, DialogEscape: 10, BoxAnswer: 11,
    ColourAnswer: 12, Dump: 13, Bench: 14, Key: 15, Targets: 16, Stop: 17,
  };
  const IDOK = 1, IDYES = 6, IDNO = 7;
  const SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
    SB_ENDSCROLL = 8;

  const menubar = document.getElementById('menubar');
  const canvas = document.getElementById('window');
  const status = document.getElementById('status');
  const gameStatus = document.getElementById('game-status');
  const ring = document.getElementById('ring');
  const context = canvas.getContext('2d', { alpha: false });

  // --- The event queue the program's loop takes from ---

  const queue = [];
  let wake = null;

  function post(kind, a, token, text) {
    if (kind === Kind.Resize) {
      // Only the latest size matters.
      for (let i = queue.length - 1; i >= 0; i--) {
        if (queue[i].kind === Kind.Resize) queue.splice(i, 1);
      }
    }
    queue.push({ kind: kind, a: a || [], token: token || 0, text: text });
    if (wake) wake();
  }

  function takeEvent() {
    const event = queue.shift();
    // A size is measured when the program takes it, with the page as it is by then.
    if (event && event.kind === Kind.Resize) event.a = viewport();
    return event;
  }

  function wait(ms) {
    if (queue.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      let timeout = null;
      wake = () => {
        wake = null;
        if (timeout !== null) clearTimeout(timeout);
        resolve();
      };
      if (ms >= 0) timeout = setTimeout(wake, ms);
    });
  }

  // --- The window: the client area below the menu bar, within the frame's limits ---

  function viewport() {
    const root = document.documentElement;
    return [root.clientWidth, root.clientHeight - menubar.offsetHeight,
            window.devicePixelRatio || 1];
  }

  let firstDrawMs = null;

  function setCanvas(coreWidth, coreHeight, cssWidth, cssHeight) {
    if (canvas.width !== coreWidth) canvas.width = coreWidth;
    if (canvas.height !== coreHeight) canvas.height = coreHeight;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    menubar.style.width = cssWidth + 'px';
  }

  // The focus ring lies over the canvas, just outside the focused object's box; the window
  // surface never holds it.
  const RING_WIDTH = 3, RING_MARGIN = 2;

  function showRing(x, y, w, h) {
    if (w <= 0 || h <= 0) {
      ring.hidden = true;
      return;
    }
    const out = RING_MARGIN + RING_WIDTH;
    ring.style.left = Math.floor(x) - out + 'px';
    ring.style.top = Math.floor(y) - out + 'px';
    ring.style.width = Math.ceil(w) + 2 * out + 'px';
    ring.style.height = Math.ceil(h) + 2 * out + 'px';
    ring.hidden = false;
  }

  // The window surface as the canvas takes it: an ImageData over the program's own memory,
  // made again only when the surface moves or takes another size, or the memory grows (which
  // detaches the buffer it lay over). Each draw puts just the changed rectangle from it.
  let surface = null;
  let draws = 0;

  function draw(memory, at, width, height, x, y, w, h) {
    if (!surface || surface.data.buffer !== memory || surface.data.byteOffset !== at ||
        surface.width !== width || surface.height !== height) {
      surface = new ImageData(new Uint8ClampedArray(memory, at, width * height * 4), width, height);
    }
    context.putImageData(surface, 0, 0, x, y, w, h);
    draws++;
    if (firstDrawMs === null) firstDrawMs = performance.now();
  }

  function watchSize() {
    const sized = () => post(Kind.Resize);
    window.addEventListener('resize', sized);
    // A move to a screen of another pixel density changes the device size.
    const watchRatio = () => {
      const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', () => { sized(); watchRatio(); }, { once: true });
    };
    watchRatio();
    sized();
  }

  // A press of the left button, or of a finger or pen, is the window's left click.
  canvas.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !e.isPrimary) return;
    closePopup();
    post(Kind.MouseDown, [e.offsetX, e.offsetY]);
  });
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  // A click listener makes the canvas a tap target of its own: without one, the browser's touch
  // adjustment moves a tap near the menu bar onto the menu's titles.
  canvas.addEventListener('click', () => {});

  // --- Texts with mnemonics: '&' marks the next letter, "&&" is an ampersand ---

  function setText(element, text, showMark) {
    element.textContent = '';
    let plain = '';
    for (let i = 0; i < text.length; i++) {
      if (text[i] === '&' && i + 1 < text.length) {
        i++;
        if (text[i] !== '&' && showMark) {
          if (plain) element.appendChild(document.createTextNode(plain));
          plain = '';
          const u = document.createElement('u');
          u.textContent = text[i];
          element.appendChild(u);
          continue;
        }
      }
      plain += text[i];
    }
    if (plain) element.appendChild(document.createTextNode(plain));
  }

  // --- The menu bar: its states are asked of the program as a popup opens ---

  const popups = [];
  let openPopup = -1;   // shown, or asked for
  let shownPopup = -1;

  function buildMenu(menu) {
    menubar.textContent = '';
    menu.forEach((popup, index) => {
      const title = document.createElement('div');
      title.className = 'menu-title';
      title.setAttribute('role', 'menuitem');
      setText(title, popup.text, true);
      const list = document.createElement('div');
      list.className = 'popup';
      list.setAttribute('role', 'menu');
      const items = popup.items.map((item) => {
        const row = document.createElement('div');
        if (item.id === 0) {
          row.className = 'sep';
        } else {
          row.className = 'item' + (item.enabled ? '' : ' disabled');
          row.dataset.command = item.id;
          const label = document.createElement('span');
          setText(label, item.text, true);
          const keys = document.createElement('span');
          keys.className = 'keys';
          keys.textContent = item.shortcut || '';
          row.appendChild(label);
          row.appendChild(keys);
          row.addEventListener('mouseup', (e) => {
            e.stopPropagation();
            if (row.classList.contains('disabled')) return;
            closePopup();
            runCommand(item.id);
          });
        }
        list.appendChild(row);
        return row;
      });
      title.appendChild(list);
      title.addEventListener('mousedown', (e) => {
        if (e.button !== 0 || list.contains(e.target)) return;
        e.stopPropagation();
        if (openPopup === index) closePopup(); else askPopup(index);
      });
      title.addEventListener('mouseenter', () => {
        if (openPopup >= 0 && openPopup !== index) askPopup(index);
      });
      menubar.appendChild(title);
      popups.push({ title: title, list: list, items: items });
      menuTexts.push({ title: mnemonic(popup.text),
                       items: popup.items.map((item) => item.id === 0 ? '' : mnemonic(item.text)) });
    });
  }

  // Commands the page carries out itself (the View menu's choices), each with its check mark.
  const pageCommands = new Map();

  function addCommand(id, run, checked) {
    pageCommands.set(id, { run: run, checked: checked });
  }

  function runCommand(id) {
    const own = pageCommands.get(id);
    if (own) own.run(); else post(Kind.Command, [id]);
  }

  function askPopup(index) {
    closePopup();
    openPopup = index;
    popups[index].title.classList.add('open');
    post(Kind.MenuOpen, [index]);
  }

  function showPopup(index, enabled, shortcuts) {
    if (index !== openPopup) return;
    const popup = popups[index];
    popup.items.forEach((row, i) => {
      if (row.className === 'sep') return;
      const own = pageCommands.get(Number(row.dataset.command));
      row.classList.toggle('disabled', !own && !enabled[i]);
      row.classList.toggle('checked', !!(own && own.checked && own.checked()));
      if (own && own.checked) row.setAttribute('aria-checked', String(!!own.checked()));
      row.lastChild.textContent = shortcuts[i];
    });
    popup.list.classList.add('shown');
    shownPopup = index;
    activeItem = -1;
    popup.items.forEach((row) => row.classList.remove('active'));
  }

  function closePopup() {
    if (openPopup < 0) return;
    popups[openPopup].title.classList.remove('open');
    popups[openPopup].list.classList.remove('shown');
    openPopup = shownPopup = -1;
  }

  document.addEventListener('mousedown', (e) => {
    if (!menubar.contains(e.target)) closePopup();
  });

  // The menu from the keyboard: Alt with a popup's mnemonic or F10 opens it, the arrows move,
  // Enter or an item's mnemonic chooses, Escape closes.
  const mnemonic = (text) => {
    const mark = /&([^&])/.exec(text.replace(/&&/g, ''));
    return mark ? mark[1].toLowerCase() : '';
  };
  let menuTexts = [];
  let activeItem = -1;

  function highlight(step) {
    const popup = popups[shownPopup];
    const usable = popup.items.map((row, i) => [row, i])
      .filter(([row]) => row.className.startsWith('item') && !row.classList.contains('disabled'))
      .map(([, i]) => i);
    if (usable.length === 0) return;
    const at = usable.indexOf(activeItem);
    activeItem = at < 0 ? usable[step > 0 ? 0 : usable.length - 1]
                        : usable[(at + step + usable.length) % usable.length];
    popup.items.forEach((row, i) => row.classList.toggle('active', i === activeItem));
  }

  document.addEventListener('keydown', (e) => {
    if (panels.size > 0 || endedCode !== null) return;
    const key = e.key.toLowerCase();
    if (openPopup < 0) {
      const index = e.altKey ? menuTexts.findIndex((m) => m.title === key) : -1;
      if (index >= 0 || e.key === 'F10') {
        e.preventDefault();
        askPopup(Math.max(index, 0));
        return;
      }
      const name = keyName(e);
      if (name) {
        e.preventDefault();
        post(Kind.Key, [], 0, name);
      }
      return;
    }
    if (shownPopup < 0) return;
    const popup = popups[shownPopup];
    if (e.key === 'Escape') closePopup();
    else if (e.key === 'ArrowDown') highlight(1);
    else if (e.key === 'ArrowUp') highlight(-1);
    else if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      askPopup((shownPopup + (e.key === 'ArrowRight' ? 1 : popups.length - 1)) % popups.length);
    } else {
      const row = e.key === 'Enter' ? popup.items[activeItem]
                                    : popup.items[menuTexts[shownPopup].items.indexOf(key)];
      if (row && row.className.startsWith('item') && !row.classList.contains('disabled')) {
        closePopup();
        runCommand(Number(row.dataset.command));
      } else {
        return;
      }
    }
    e.preventDefault();
  });

  // The keys of the playfield and the shortcuts, by the names the program gives them; F11 is
  // left to the browser.
  function keyName(e) {
    const shift = e.shiftKey, ctrl = e.ctrlKey || e.metaKey;
    if (e.altKey) return '';
    if (ctrl) {
      if (shift) return '';
      const letter = e.key.toLowerCase();
      return letter === 'z' ? 'Ctrl+Z' : letter === 'q' ? 'Ctrl+Q' : '';
    }
    const arrows = { ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down' };
    if (e.key === 'Tab') return shift ? 'BackTab' : 'Tab';
    if (shift) return '';
    if (arrows[e.key]) return arrows[e.key];
    if (e.key === 'Enter') return 'Enter';
    if (e.key === ' ') return 'Space';
    if (e.key === 'p' || e.key === 'P') return 'P';
    if (e.key === 's' || e.key === 'S') return 'S';
    if (e.key === 'F1' || e.key === 'F2' || e.key === 'Pause') return e.key;
    return '';
  }

  // --- Modal panels: one overlay each, the innermost on top ---

  const panels = new Map();

  function openPanel(token, caption, onClose) {
    const overlay = document.createElement('div');
    overlay.className = 'overlay';
    const panel = document.createElement('div');
    panel.className = 'panel';
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-modal', 'true');
    const bar = document.createElement('div');
    bar.className = 'caption';
    const title = document.createElement('span');
    title.textContent = caption;
    bar.appendChild(title);
    if (onClose) {
      const close = document.createElement('button');
      close.type = 'button';
      close.className = 'close';
      close.textContent = '\u00d7';
      close.setAttribute('aria-label', 'Close');
      close.addEventListener('click', onClose);
      bar.appendChild(close);
    }
    panel.appendChild(bar);
    overlay.appendChild(panel);
    document.body.appendChild(overlay);
    closePopup();
    const entry = { overlay: overlay, panel: panel, controls: [], focusBefore: document.activeElement };
    panels.set(token, entry);
    return entry;
  }

  // The open panel keeps the keyboard: a press outside its controls takes no focus, the focus
  // never leaves it, and Tab goes round its controls.
  const innermost = () => Array.from(panels.values()).pop();
  const focusable = (panel) => Array.from(panel.querySelectorAll('button,input,select'))
    .filter((el) => !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0);

  document.addEventListener('mousedown', (e) => {
    const entry = innermost();
    if (!entry) return;
    if (!entry.panel.contains(e.target) || !e.target.closest('button,input,select,label')) {
      e.preventDefault();
    }
  }, { capture: true });
  document.addEventListener('focusin', (e) => {
    const entry = innermost();
    if (!entry) return;
    if (entry.panel.contains(e.target)) {
      entry.lastFocus = e.target;
      return;
    }
    const back = entry.lastFocus && entry.panel.contains(entry.lastFocus) ? entry.lastFocus
                                                                          : focusable(entry.panel)[0];
    if (back) back.focus();
  });
  document.addEventListener('keydown', (e) => {
    const entry = innermost();
    if (!entry || e.key !== 'Tab' || e.altKey || e.ctrlKey) return;
    const list = focusable(entry.panel);
    if (list.length === 0) return;
    const at = list.indexOf(document.activeElement);
    if (at < 0 || (e.shiftKey ? at === 0 : at === list.length - 1)) {
      e.preventDefault();
      list[e.shiftKey ? list.length - 1 : 0].focus();
    }
  }, { capture: true });
  // Focus lost to nowhere (the focused control removed or disabled) comes back to the panel.
  document.addEventListener('focusout', () => {
    setTimeout(() => {
      const entry = innermost();
      if (entry && !entry.panel.contains(document.activeElement)) {
        const first = focusable(entry.panel)[0];
        if (first) first.focus();
      }
    }, 0);
  });

  function closeModal(token) {
    const entry = panels.get(token);
    if (!entry) return;
    panels.delete(token);
    entry.overlay.remove();
    if (entry.focusBefore && entry.focusBefore.focus) entry.focusBefore.focus();
  }

  // Dialogs: one element per control of the template, laid out in CSS pixels.
  function openDialog(token, dialog) {
    const entry = openPanel(token, dialog.caption, () => post(Kind.DialogEscape, [], token));
    entry.panel.dataset.template = dialog.id;
    const body = document.createElement('div');
    body.className = 'body';
    body.style.width = dialog.width + 'px';
    body.style.height = dialog.height + 'px';
    body.style.font = dialog.font;
    entry.panel.appendChild(body);
    dialog.controls.forEach((control, index) => {
      const element = makeControl(token, control, index);
      element.dataset.index = index;
      element.dataset.id = control.id;
      element.style.left = control.x + 'px';
      element.style.top = control.y + 'px';
      element.style.width = control.w + 'px';
      // A list's template height includes the dropped-down list; a picture takes its own.
      if (control.kind !== 'list' && control.kind !== 'picture') {
        element.style.height = control.h + 'px';
      }
      element.id = 'dialog-' + token + '-control-' + index;
      body.appendChild(element);
      entry.controls.push({ control: control, element: element });
    });
    // Each control is named by the statics its template links to it, then its own text.
    entry.controls.forEach(({ control, element }) => {
      if (!control.labels || control.labels.length === 0) return;
      const ids = control.labels.map((label) => 'dialog-' + token + '-control-' + label);
      let target = element;
      if (control.kind === 'radio' || control.kind === 'check') {
        target = element.firstChild;
        element.lastChild.id = element.id + '-text';
        ids.push(element.lastChild.id);
      } else if (control.kind === 'scroll') {
        target = element.querySelector('input');
      }
      target.setAttribute('aria-labelledby', ids.join(' '));
    });
    entry.panel.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.altKey && !e.ctrlKey) {
        e.preventDefault();
        const focused = entry.controls.findIndex((c) => c.element === document.activeElement);
        const isButton = focused >= 0 && entry.controls[focused].element.tagName === 'BUTTON';
        post(Kind.DialogEnter, [isButton ? focused : -1], token);
      } else if (e.key === 'Escape') {
        e.preventDefault();
        post(Kind.DialogEscape, [], token);
      }
    });
    // The first control that takes the focus has it.
    setTimeout(() => {
      const first = entry.controls.map((c) => c.element.querySelector('input,select,button') ||
                                                c.element)
        .find((el) => el.matches('input,select,button') && !el.disabled);
      if (first) first.focus();
    }, 0);
  }

  function makeControl(token, control, index) {
    const click = () => post(Kind.ControlClick, [index], token);
    let element;
    switch (control.kind) {
      case 'push':
      case 'defpush':
        element = document.createElement('button');
        element.type = 'button';
        if (control.kind === 'defpush') element.classList.add('default');
        element.addEventListener('click', click);
        return element;
      case 'left':
      case 'center':
      case 'right':
        element = document.createElement('div');
        element.className = 'static ' + control.kind;
        return element;
      case 'radio':
      case 'check': {
        element = document.createElement('label');
        const input = document.createElement('input');
        input.type = control.kind === 'radio' ? 'radio' : 'checkbox';
        input.addEventListener('click', click);
        element.appendChild(input);
        element.appendChild(document.createElement('span'));
        return element;
      }
      case 'edit':
        element = document.createElement('input');
        element.type = 'text';
        element.spellcheck = false;
        element.autocomplete = 'off';
        element.addEventListener('input', () =>
          post(Kind.ControlType, [index], token, element.value));
        return element;
      case 'list':
        element = document.createElement('select');
        element.addEventListener('change', () =>
          post(Kind.ControlSelect, [index, element.selectedIndex], token));
        return element;
      case 'scroll':
        return makeScrollBar(token, index);
      case 'picture':
        element = document.createElement('canvas');
        element.width = element.height = 0;
        return element;
      case 'group':
        element = document.createElement('fieldset');
        element.appendChild(document.createElement('legend'));
        return element;
    }
    return document.createElement('div');
  }

  // A scroll bar: arrows step a line, the thumb is dragged; each act ends with ENDSCROLL.
  function makeScrollBar(token, index) {
    const element = document.createElement('div');
    element.className = 'scroll';
    const range = document.createElement('input');
    range.type = 'range';
    range.step = 1;
    const scroll = (code, pos) => post(Kind.ControlScroll, [index, code, pos], token);
    const arrow = (label, code) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = label;
      button.addEventListener('click', () => {
        scroll(code, Number(range.value));
        scroll(SB_ENDSCROLL, 0);
      });
      return button;
    };
    range.addEventListener('input', () => scroll(SB_THUMBTRACK, Number(range.value)));
    range.addEventListener('change', () => {
      scroll(SB_THUMBPOSITION, Number(range.value));
      scroll(SB_ENDSCROLL, 0);
    });
    element.appendChild(arrow('\u25c0', SB_LINELEFT));
    element.appendChild(range);
    element.appendChild(arrow('\u25b6', SB_LINERIGHT));
    return element;
  }

  function showControl(token, index, state) {
    const entry = panels.get(token);
    if (!entry) return;
    const { control, element } = entry.controls[index];
    const enable = (el) => { el.disabled = !state.enabled; };
    element.classList.toggle('disabled', !state.enabled);
    switch (control.kind) {
      case 'push':
      case 'defpush':
        enable(element);
        setText(element, state.text, true);
        break;
      case 'left':
      case 'center':
      case 'right':
        setText(element, state.text, control.mnemonic);
        break;
      case 'radio':
      case 'check': {
        const input = element.firstChild;
        enable(input);
        input.checked = state.checked;
        setText(element.lastChild, state.text, true);
        break;
      }
      case 'edit':
        enable(element);
        element.maxLength = state.limit > 0 ? state.limit : 32767;
        element.readOnly = state.readOnly;
        if (element.value !== state.text) element.value = state.text;  // keeps the cursor
        break;
      case 'list': {
        enable(element);
        const same = element.options.length === state.items.length &&
          state.items.every((item, i) => element.options[i].text === item);
        if (!same) {
          element.textContent = '';
          state.items.forEach((item) => element.appendChild(new Option(item)));
        }
        element.selectedIndex = state.curSel;
        break;
      }
      case 'scroll': {
        const range = element.querySelector('input');
        element.querySelectorAll('input,button').forEach(enable);
        range.min = state.min;
        range.max = state.max;
        range.value = state.pos;
        range.setAttribute('aria-valuetext', state.value);  // as the dialog shows it
        break;
      }
      case 'group':
        element.firstChild.textContent = state.text;
        break;
    }
  }

  function showPicture(token, index, pixels, w, h) {
    const entry = panels.get(token);
    if (!entry) return;
    const element = entry.controls[index].element;
    element.width = w;
    element.height = h;
    element.style.width = w + 'px';
    element.style.height = h + 'px';
    element.getContext('2d').putImageData(new ImageData(pixels.slice(), w, h), 0, 0);
  }

  function addButtons(entry, buttons, defaultIndex) {
    const first = defaultIndex || 0;
    const row = document.createElement('div');
    row.className = 'boxbuttons';
    const made = buttons.map(([text, act]) => {
      const button = document.createElement('button');
      button.type = 'button';
      setText(button, text, true);
      button.addEventListener('click', act);
      row.appendChild(button);
      return button;
    });
    entry.panel.appendChild(row);
    made[first].classList.add('default');
    setTimeout(() => made[first].focus(), 0);
    return made;
  }

  function showMessageBox(token, caption, text, yesNo, noFirst) {
    const answer = (code) => () => post(Kind.BoxAnswer, [code], token);
    // A Yes/No box has no close box and no answer for Escape.
    const entry = openPanel(token, caption, yesNo ? null : answer(IDOK));
    entry.panel.classList.add('messagebox');
    const body = document.createElement('div');
    body.className = 'boxtext';
    body.textContent = text;
    entry.panel.appendChild(body);
    const buttons = yesNo ? [['&Yes', answer(IDYES)], ['&No', answer(IDNO)]]
                          : [['OK', answer(IDOK)]];
    // Where Yes would wipe data, No is the default button: Enter answers No.
    const made = addButtons(entry, buttons, noFirst ? 1 : 0);
    entry.panel.addEventListener('keydown', (e) => {
      if (e.key === 'Escape' && !yesNo) {
        e.preventDefault();
        post(Kind.BoxAnswer, [IDOK], token);
      } else if (yesNo && (e.key === 'y' || e.key === 'n')) {
        post(Kind.BoxAnswer, [e.key === 'y' ? IDYES : IDNO], token);
      } else if (e.key === 'Enter' && !made.includes(document.activeElement)) {
        e.preventDefault();
        post(Kind.BoxAnswer, [!yesNo ? IDOK : noFirst ? IDNO : IDYES], token);
      }
    });
  }

  function showColourChooser(token, rgb) {
    const cancel = () => post(Kind.ColourAnswer, [0, 0], token);
    const entry = openPanel(token, 'Color', cancel);
    entry.panel.classList.add('colourchooser');
    const body = document.createElement('div');
    body.className = 'colour';
    const input = document.createElement('input');
    input.type = 'color';
    input.value = '#' + rgb.toString(16).padStart(6, '0');
    const label = document.createElement('span');
    label.textContent = 'Pick the colour, then OK.';
    body.appendChild(input);
    body.appendChild(label);
    entry.panel.appendChild(body);
    const ok = () => post(Kind.ColourAnswer, [1, parseInt(input.value.slice(1), 16)], token);
    addButtons(entry, [['OK', ok], ['Cancel', cancel]]);
    entry.panel.addEventListener('keydown', (e) => {
      if (e.key === 'Escape') { e.preventDefault(); cancel(); }
    });
  }

  function measureFont(font) {
    const measure = document.createElement('canvas').getContext('2d');
    measure.font = font;
    const m = measure.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
    return [Math.round(m.width),
            Math.round(m.fontBoundingBoxAscent) + Math.round(m.fontBoundingBoxDescent)];
  }

  // --- Sound: Web Audio from the cue files, silent until the page has had a gesture ---

  let audio = null;
  let playing = null;
  let latestCue = 0;
  const cues = new Map();

  function unlockAudio() {
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!audio && AudioContext) audio = new AudioContext();
    if (audio && audio.state === 'suspended') audio.resume();
  }
  ['pointerdown', 'keydown'].forEach((type) =>
    document.addEventListener(type, unlockAudio, { capture: true }));

  function playSound(path) {
    if (!audio || audio.state !== 'running') return;
    const cue = ++latestCue;
    // A new cue cuts off the one playing.
    if (playing) {
      playing.stop();
      playing = null;
    }
    let buffer = cues.get(path);
    if (!buffer) {
      buffer = fetch(path)
        .then((response) => {
          if (!response.ok) throw new Error(path + ': ' + response.status);
          return response.arrayBuffer();
        })
        .then((bytes) => audio.decodeAudioData(bytes));
      buffer.catch(() => cues.delete(path));
      cues.set(path, buffer);
    }
    buffer.then((decoded) => {
      if (cue !== latestCue) return;
      const source = audio.createBufferSource();
      source.buffer = decoded;
      source.connect(audio.destination);
      source.onended = () => { if (playing === source) playing = null; };
      source.start();
      playing = source;
    }).catch((error) => console.warn('sound cue', error));
  }

  // --- The data folder on IndexedDB ---

  let syncing = false;
  let syncAgain = false;
  let syncs = 0;

  let storageBlocked = false;

  function blockStorage(error) {
    console.warn('the data file stays in memory only:', error);
    storageBlocked = true;
    emit('storageblocked');
  }

  function mountStorage(folder) {
    const FS = Module.FS;
    return new Promise((resolve) => {
      try {
        if (!window.indexedDB) throw new Error('no IndexedDB');
        FS.mount(FS.filesystems.IDBFS, {}, folder);
      } catch (error) {
        blockStorage(error);
        resolve();
        return;
      }
      FS.syncfs(true, (error) => {
        if (error) blockStorage(error);
        resolve();
      });
    });
  }

  // Resolves once every write asked for so far has reached IndexedDB.
  function storageSettled() {
    return new Promise((resolve) => {
      const look = () => (syncing || syncAgain ? setTimeout(look, 20) : resolve());
      look();
    });
  }

  function syncStorage() {
    if (storageBlocked) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn('saving the data:', error); else syncs++;
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
      }
    });
  }

  // --- Results for tests and measures ---

  const waiting = new Map();

  // The game's status in its own live region, said by a screen reader as it changes; the
  // same text again is said again. The page's own messages keep the visible line.
  function sayStatus(text) {
    gameStatus.textContent = '';
    setTimeout(() => { gameStatus.textContent = text; }, 50);
  }

  function publish(key, value) {
    const list = waiting.get(key) || [];
    waiting.delete(key);
    list.forEach((resolve) => resolve(value));
  }

  function ask(kind, key, a) {
    return new Promise((resolve) => {
      if (!waiting.has(key)) waiting.set(key, []);
      waiting.get(key).push(resolve);
      post(kind, a);
    });
  }

  let endedCode = null;

  function ended(code) {
    endedCode = code;
    closePopup();
    showRing(0, 0, 0, 0);
    status.textContent = 'Pipsquare has ended. Reload the page to play again.';
    storageSettled().then(() => emit('ended', code));
  }

  // --- What the page's own parts (page/app.js) hear of ---

  const listeners = new Map();

  function on(name, listener) {
    if (!listeners.has(name)) listeners.set(name, []);
    listeners.get(name).push(listener);
  }

  function emit(name, ...args) {
    (listeners.get(name) || []).forEach((listener) => listener(...args));
  }

  window.PipsquarePage = {
    viewport: viewport,
    // The screen check counts device pixels, as the desktop program's does.
    availableScreenHeight: () =>
      Math.floor((screen.availHeight - menubar.offsetHeight) * (window.devicePixelRatio || 1)),
    setCanvas: setCanvas,
    draw: draw,
    showRing: showRing,
    takeEvent: takeEvent,
    wait: wait,
    buildMenu: buildMenu,
    showPopup: showPopup,
    measureFont: measureFont,
    openDialog: openDialog,
    showControl: showControl,
    showPicture: showPicture,
    showMessageBox: showMessageBox,
    showColourChooser: showColourChooser,
    closeModal: closeModal,
    playSound: playSound,
    mountStorage: mountStorage,
    syncStorage: syncStorage,
    publish: publish,
    sayStatus: sayStatus,
    ended: ended,
    offerFreshStart: (path) => emit('refused', path),
    // For the page's own parts.
    on: on,
    post: post,
    addCommand: addCommand,
    panelOpen: () => panels.size > 0,
    storageSettled: storageSettled,
    Kind: Kind,
  };

  // What tests and measures may ask of the running program.
  window.pipsquare = {
    dump: () => ask(Kind.Dump, 'dump'),
    targets: () => ask(Kind.Targets, 'targets'),
    bench: (repetitions) => ask(Kind.Bench, 'bench', [repetitions]),
    firstDrawMs: () => firstDrawMs,
    windowSurface: () => surface,  // what the canvas was last drawn from
    draws: () => draws,
    syncs: () => syncs,
    syncing: () => syncing || syncAgain,
    ended: () => endedCode,
    storageBlocked: () => storageBlocked,
  };

  window.Module = {
    preRun: [],
    onRuntimeInitialized: () => {
      status.textContent = '';
      emit('running');
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => { status.textContent = 'Pipsquare stopped: ' + what; },
  };

  watchSize();
})();
