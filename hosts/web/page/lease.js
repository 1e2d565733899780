// Where Web Locks are missing, who owns the saved data: a lease in IndexedDB that one tab
// takes in a single read-write transaction, so that of two tabs started in the same instant
// exactly one gets it. The owner renews it while it runs and gives it up when it ends; a
// lease not renewed for a while is taken to be left by a page that died.
'use strict';

window.PipsquareLease = (function () {
  const DATABASE = 'pipsquare-owner';
  const STORE = 'lease';
  const KEY = 'owner';
  const RENEW_MS = 1000;
  const STALE_MS = 6000;

  // This page's own name in the lease: random, so that no two pages share it.
  const id = (() => {
    const bytes = new Uint8Array(12);
    crypto.getRandomValues(bytes);
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  })();

  let database = null;

  function open() {
    if (database) return database;
    database = new Promise((resolve, reject) => {
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the lease database is blocked'));
    });
    database.catch(() => { database = null; });
    return database;
  }

  // Reads the lease and writes what `decide` makes of it (a record, null to remove it, or
  // undefined to leave it), all in one transaction; resolves to decide's answer.
  function update(decide) {
    return open().then((db) => new Promise((resolve, reject) => {
      const transaction = db.transaction(STORE, 'readwrite');
      const store = transaction.objectStore(STORE);
      let answer;
      const read = store.get(KEY);
      read.onsuccess = () => {
        const [write, result] = decide(read.result || null, Date.now());
        answer = result;
        if (write === null) store.delete(KEY);
        else if (write !== undefined) store.put(write, KEY);
      };
      transaction.oncomplete = () => resolve(answer);
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('lease aborted'));
    }));
  }

  let renewing = null;

  // Takes the lease where it is free, stale (or dated ahead of a clock set back since), or
  // held by `predecessor` (the page this tab showed before); with `force`, whoever holds it.
  // Resolves to whether this page holds it.
  function acquire(predecessor, force) {
    return update((lease, now) => {
      const free = !lease || lease.id === id || lease.id === predecessor ||
        now - lease.renewed > STALE_MS || now < lease.renewed;
      if (!free && !force) return [undefined, false];
      return [{ id: id, renewed: now }, true];
    });
  }

  // While it runs, the owner renews its lease; where another page has taken it meanwhile
  // (this page was frozen past the lease's life), `lost` is called once.
  function keep(lost) {
    stop();
    renewing = setInterval(() => {
      update((lease, now) => {
        if (!lease || lease.id !== id) return [undefined, false];
        return [{ id: id, renewed: now }, true];
      }).then((held) => {
        if (held || !renewing) return;
        stop();
        lost();
      }).catch((error) => console.warn('the saved data lease:', error));
    }, RENEW_MS);
  }

  function stop() {
    if (renewing) clearInterval(renewing);
    renewing = null;
  }

  // Gives the lease up, if this page holds it.
  function release() {
    stop();
    return update((lease) => [lease && lease.id === id ? null : undefined, true]);
  }

  return { id: id, acquire: acquire, keep: keep, release: release };
})();
