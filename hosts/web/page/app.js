// The page as a web app around the program: one tab at a time owns the saved data (a Web
// Lock, or where locks are missing a lease in IndexedDB, with a BroadcastChannel word to the
// tab that runs), the View menu's choices, a
// pause when the page is hidden, a way back to play when the data file is refused, a word
// when storage is blocked, and the service worker that keeps the page for offline play.
'use strict';

(function () {
  const page = window.PipsquarePage;
  const status = document.getElementById('status');
  const CMD_PAUSE = 32781, CMD_FULL_SCREEN = 32786, CMD_SHARP_PIXELS = 32787,
    CMD_PAUSE_WHEN_HIDDEN = 32788;
  const LOCK = 'pipsquare-saved-data';
  const channel = 'BroadcastChannel' in window ? new BroadcastChannel('pipsquare') : null;

  // --- A line or a small panel of the page's own, outside the program's dialogs ---

  function notice(id, text, buttons) {
    let box = document.getElementById(id);
    if (!box) {
      box = document.createElement('div');
      box.id = id;
      box.className = 'notice';
      box.setAttribute('role', 'alert');
      document.body.appendChild(box);
    }
    box.textContent = '';
    const line = document.createElement('p');
    line.textContent = text;
    box.appendChild(line);
    (buttons || []).forEach(([label, act]) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      button.addEventListener('click', act);
      box.appendChild(button);
    });
    const first = box.querySelector('button');
    if (first) first.focus();
    return box;
  }

  function removeNotice(id) {
    const box = document.getElementById(id);
    if (box) box.remove();
  }

  // --- The View menu's choices, kept in the browser ---

  function remembered(name, fallback) {
    try {
      const value = localStorage.getItem('pipsquare.' + name);
      return value === null ? fallback : value === '1';
    } catch (error) {
      return fallback;
    }
  }

  function remember(name, on) {
    try {
      localStorage.setItem('pipsquare.' + name, on ? '1' : '0');
    } catch (error) {
      // Without storage the choice lasts as long as the page.
    }
  }

  // As on the desktop: Pause When Hidden on, Sharp Pixels off, until chosen otherwise.
  const choices = {
    pauseWhenHidden: remembered('pauseWhenHidden', true),
    sharpPixels: remembered('sharpPixels', false),
  };
  const showSharpness = () => document.body.classList.toggle('sharp', choices.sharpPixels);
  showSharpness();

  page.addCommand(CMD_PAUSE_WHEN_HIDDEN, () => {
    choices.pauseWhenHidden = !choices.pauseWhenHidden;
    remember('pauseWhenHidden', choices.pauseWhenHidden);
  }, () => choices.pauseWhenHidden);
  page.addCommand(CMD_SHARP_PIXELS, () => {
    choices.sharpPixels = !choices.sharpPixels;
    remember('sharpPixels', choices.sharpPixels);
    showSharpness();
  }, () => choices.sharpPixels);
  page.addCommand(CMD_FULL_SCREEN, () => {
    const done = document.fullscreenElement ? document.exitFullscreen()
                                            : document.documentElement.requestFullscreen();
    done.catch((error) => console.warn('full screen:', error));
  }, () => !!document.fullscreenElement);

  // --- Hidden: the round pauses as Game > Pause does, never over a dialog already open ---

  let running = false;

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'hidden' || !running || !choices.pauseWhenHidden) return;
    if (page.panelOpen()) return;
    page.post(page.Kind.Command, [CMD_PAUSE]);  // the program asks Pause's own rule
  });

  // --- Storage ---

  page.on('storageblocked', () => {
    notice('storage-blocked', 'This browser keeps no data for this page, so nothing you play ' +
           'here will be kept: scores and statistics last until the page is closed.');
  });

  // The data file was refused (missing, too new or damaged): the program has said so in its
  // own words; the page offers a copy of the file and a fresh start.
  let refused = null;
  page.on('refused', (path) => { refused = path; });

  function offerFreshStart(path) {
    const FS = window.Module.FS;
    const exists = (() => {
      try { return FS.stat(path) && true; } catch (error) { return false; }
    })();
    const buttons = [];
    if (exists) {
      buttons.push(['Download a copy of the data file', () => {
        const bytes = FS.readFile(path);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = path.split('/').pop();
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }]);
    }
    buttons.push(['Start again with a new data file', () => {
      try { FS.unlink(path); } catch (error) { /* already gone */ }
      page.syncStorage();
      page.storageSettled().then(() => location.reload());
    }]);
    notice('fresh-start', 'Pipsquare cannot use the data file this browser keeps for it. ' +
           (exists ? 'You can download a copy of it first. ' : '') +
           'Starting again makes a new data file: the scores and statistics kept so far are ' +
           'lost.', buttons);
  }

  // --- One owner of the saved data ---

  let handedOver = false;
  let releaseLock = null;

  function startProgram() {
    removeNotice('other-tab');
    running = true;
    status.textContent = 'Loading Pipsquare\u2026';
    const script = document.createElement('script');
    script.src = 'pipsquare.js';
    script.async = true;
    document.body.appendChild(script);
  }

  page.on('ended', () => {
    running = false;
    if (refused !== null) offerFreshStart(refused);
    if (handedOver) {
      status.textContent = '';
      offerPlayHere('Pipsquare is now open in another tab.');
    }
    // Everything written has reached storage: another tab may have the data now.
    if (releaseLock) releaseLock();
    releaseLock = null;
    const released = () => { if (channel) channel.postMessage({ kind: 'released' }); };
    if (leased) {
      leased = false;
      lease.release().catch((error) => console.warn('the saved data lease:', error))
        .finally(released);
    } else {
      released();
    }
  });

  // Another tab asks for the data: this one saves and stops, as Exit does.
  function handOver() {
    if (!running || handedOver) return;
    handedOver = true;
    page.post(page.Kind.Stop);
  }

  function offerPlayHere(text) {
    notice('other-tab', text, [['Play here', () => {
      removeNotice('other-tab');
      status.textContent = 'Waiting for the other tab to save\u2026';
      // A page that has run the program once starts afresh, with the data as saved now.
      if (handedOver) {
        try { sessionStorage.setItem(TAKE, '1'); } catch (error) { /* asks again */ }
        location.reload();
        return;
      }
      take();
    }]]);
  }

  // Asks the owner to save and stop, and starts once it has let go.
  function take() {
    if (channel) channel.postMessage({ kind: 'take' });
    if (navigator.locks) navigator.locks.request(LOCK, holdAndStart).catch(startUnlocked);
    else waitForRelease();
  }

  // --- Where Web Locks are missing: the lease, after a word with a tab that runs ---

  const lease = window.PipsquareLease;
  let leased = false;
  const ASK_MS = 300, ASK_AGAIN_MS = 1000, ASKS = 12;

  function startLeased() {
    if (running) return;
    leased = true;
    // A page frozen past its lease's life that finds another owner saves and stops, as
    // when it is asked to.
    lease.keep(handOver);
    startProgram();
  }

  // Takes the lease, whoever holds it, or starts without one where IndexedDB refuses (then
  // nothing is kept to share).
  function takeLease() {
    lease.acquire(null, true).then(startLeased, startUnlocked);
  }

  // Asks whether a tab runs the program; where none answers, the lease decides. A lease held
  // by a page that has not answered (one that has just taken it, or one that died) is asked
  // about again until it is renewed by a tab that answers or left to go stale.
  function claimByLease(predecessor, asks) {
    let answered = false;
    asked = { mine: () => { answered = true; } };
    channel.postMessage({ kind: 'who' });
    setTimeout(() => {
      asked = null;
      const otherTab = () => {
        status.textContent = '';
        offerPlayHere(OTHER_TAB);
      };
      if (answered) {
        otherTab();
        return;
      }
      lease.acquire(predecessor, false).then((held) => {
        if (held) startLeased();
        else if (asks > 1) setTimeout(() => claimByLease(predecessor, asks - 1), ASK_AGAIN_MS);
        else otherTab();
      }, startUnlocked);
    }, ASK_MS);
  }

  // Where the browser refuses the lock (its storage is blocked, so nothing is kept to share),
  // the program runs without it.
  function startUnlocked(error) {
    if (running) return;
    console.warn('the saved data is not locked:', error);
    startProgram();
  }

  function holdAndStart() {
    startProgram();
    return new Promise((resolve) => { releaseLock = resolve; });
  }

  // Where Web Locks are missing: the owner answers a newcomer's question, and says when it
  // has let go.
  let asked = null;

  function waitForRelease() {
    let started = false;
    const start = () => {
      if (started) return;
      started = true;
      if (channel) takeLease();
      else startProgram();
    };
    asked = { released: start };
    // An owner that never answers (gone without a word) does not keep this tab waiting.
    setTimeout(start, 5000);
  }

  if (channel) {
    channel.addEventListener('message', (e) => {
      const kind = e.data && e.data.kind;
      if (kind === 'take') handOver();
      else if (kind === 'who' && running && !navigator.locks) channel.postMessage({ kind: 'mine' });
      else if (kind === 'mine' && asked && asked.mine) asked.mine();
      else if (kind === 'released' && asked && asked.released) asked.released();
    });
  }

  const OTHER_TAB = 'Pipsquare is open in another tab. Playing here closes it there, once ' +
    'it has saved.';

  const TAKE = 'pipsquare.take';

  // A page left (a reload) keeps the lock until the browser has ended it, with whatever
  // write it had under way; the page that follows in this tab waits for it a moment.
  const PLAYED = 'pipsquare.played';
  const FOLLOW_WAIT_MS = 5000;

  const LEASED = 'pipsquare.lease';

  window.addEventListener('pagehide', () => {
    try {
      if (running) sessionStorage.setItem(PLAYED, '1');
      if (leased) sessionStorage.setItem(LEASED, lease.id);
    } catch (error) {
      // The next page asks as a new one.
    }
  });

  // A value the page before this one in the tab left, taken once.
  function sessionValue(name) {
    try {
      const value = sessionStorage.getItem(name);
      sessionStorage.removeItem(name);
      return value;
    } catch (error) {
      return null;
    }
  }

  const sessionFlag = (name) => sessionValue(name) === '1';

  function claim() {
    const following = sessionFlag(PLAYED);
    const predecessor = sessionValue(LEASED);
    if (sessionFlag(TAKE)) {
      take();
    } else if (navigator.locks) {
      const otherTab = () => {
        status.textContent = '';
        offerPlayHere(OTHER_TAB);
      };
      if (following) {
        const signal = AbortSignal.timeout ? AbortSignal.timeout(FOLLOW_WAIT_MS) : undefined;
        navigator.locks.request(LOCK, { signal: signal }, holdAndStart).catch((error) => {
          const name = error && error.name;
          if (name === 'AbortError' || name === 'TimeoutError') otherTab();
          else startUnlocked(error);
        });
        return;
      }
      navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
        if (!lock) {
          otherTab();
          return undefined;
        }
        return holdAndStart();
      }).catch(startUnlocked);
    } else if (channel) {
      claimByLease(predecessor, ASKS);
    } else {
      startProgram();
    }
  }

  claim();

  // --- Offline: the service worker keeps this build ---

  // Registered once the program runs, when the browser holds what the load fetched: the
  // worker's first copy comes from there rather than over the network again.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    page.on('running', () => {
      navigator.serviceWorker.register('sw.js').catch((error) =>
        console.warn('offline play:', error));
    });
  }
})();
