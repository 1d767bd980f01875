// The saved game exported to a file and imported from one on the page, in Debian's headless Chromium: the
// file carries every key and score into a fresh profile, the game there starts again from it and the game that
// ran before never writes its own progress over it; a file the game cannot read changes nothing and the page
// says why.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { launch, PageLog, serve } from './site.mjs';

const SITE = process.env.TN_WEB_SITE || path.resolve(import.meta.dirname, '../../build/web/site');
const VIEWPORT = { width: 540, height: 960 };
const EXPORTED = /^tumbloq-ninja-saved-game-\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.json$/;

let site;
let browser;

before(async () => {
  site = await serve(SITE);
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// Every record of the page's IndexedDB, read (or first written, when `write` is given, as a saved game the
// game would have made) on a page of the site without the game, each field as text: {entries, scores}.
async function records(context, write = null) {
  const page = await context.newPage();
  try {
    await page.goto(site.url + 'icon.svg');
    return await page.evaluate((write) => new Promise((resolve, reject) => {
      const request = indexedDB.open('TumbloqNinja');
      request.onupgradeneeded = () => {
        request.result.createObjectStore('entries', { keyPath: ['store', 'key'] });
        request.result.createObjectStore('scores', { keyPath: ['store', 'board', 'rank'] });
      };
      request.onerror = () => reject(new Error(String(request.error)));
      request.onsuccess = () => {
        const db = request.result;
        const t = db.transaction(['entries', 'scores'], write ? 'readwrite' : 'readonly');
        if (write) {
          for (const e of write.entries) t.objectStore('entries').put(e);
          for (const s of write.scores) {
            t.objectStore('scores').put({ ...s, score: BigInt(s.score), sequence: BigInt(s.sequence) });
          }
        }
        const all = {};
        t.objectStore('entries').getAll().onsuccess = (event) => {
          all.entries = event.target.result.map((r) => [r.store, r.key, r.kind, r.value]);
        };
        t.objectStore('scores').getAll().onsuccess = (event) => {
          all.scores = event.target.result.map((r) => [r.store, r.board, r.rank, String(r.score), String(r.time),
                                                       String(r.sequence)]);
        };
        t.oncomplete = () => {
          db.close();
          resolve(all);
        };
        t.onabort = () => reject(new Error(String(t.error)));
      };
    }), write);
  } finally {
    await page.close();
  }
}

async function openGame(context) {
  const page = await context.newPage();
  const log = new PageLog(page);
  await page.goto(site.url + '?seed=4');
  await log.waitFor(/ startup main-menu /, 60000);
  return { page, log };
}

async function exportFrom(page, log) {
  const download = page.waitForEvent('download');
  await page.click('#saved-game-export');
  const file = await download;
  const said = await log.waitFor(/ saved-game exported /, 10000);
  return { name: file.suggestedFilename(), text: await readFile(await file.path(), 'utf8'), said };
}

// A player's saved game of every kind of value, with a score of 19 digits.
const PLAYED = {
  entries: [
    { store: 'AppData', key: 'gold', kind: 'number', value: '1234' },
    { store: 'AppData', key: 'monsterKilled', kind: 'number', value: '17' },
    { store: 'AppData', key: 'soundOff', kind: 'boolean', value: 'true' },
    { store: 'AppData', key: 'playerName', kind: 'text', value: 'Pîp "the" ninja\n忍者' },
    { store: 'AppData', key: 'shuriken', kind: 'record', value: '{"level":7,"owned":[1,2,3]}' },
  ],
  scores: [
    { store: 'AppData', board: 'distance', rank: 0, score: '9223372036854775807', time: 1712345678901, sequence: '9' },
    { store: 'AppData', board: 'distance', rank: 1, score: '140', time: 1712345678000.5, sequence: '3' },
    { store: 'AppData', board: 'damage', rank: 0, score: '88', time: 1712345679000, sequence: '4' },
  ],
};

test('a saved game exported and imported in a fresh profile has every key and score, and no game writes over it',
     { timeout: 120000 }, async () => {
  // The player's browser: the game starts on the saved game, adds what it saves at start, and exports it all.
  const home = await browser.newContext({ viewport: VIEWPORT, acceptDownloads: true });
  let exported;
  let homeRecords;
  try {
    await records(home, PLAYED);
    const { page, log } = await openGame(home);
    await log.waitFor(/ store written AppData 1$/, 10000);
    exported = await exportFrom(page, log);
    homeRecords = await records(home);
  } finally {
    await home.close();
  }
  assert.match(exported.name, EXPORTED);
  const file = JSON.parse(exported.text);
  assert.equal(file.format, 'tumbloq-ninja-saved-game');
  assert.equal(file.version, 1);
  assert.deepEqual(Object.keys(file.stores), ['AppData']);
  // Everything the browser held, the game's own saves too, in the file as it was kept.
  assert.deepEqual(file.stores.AppData.entries, homeRecords.entries.map((r) => r.slice(1)));
  assert.deepEqual(file.stores.AppData.scores, homeRecords.scores.map((r) => [r[1], r[3], r[4], r[5]]));
  for (const played of PLAYED.entries) {
    assert.ok(file.stores.AppData.entries.some((e) => e[0] === played.key && e[2] === played.value), played.key);
  }
  assert.ok(file.stores.AppData.entries.some((e) => e[0] === 'lastRatingQuestTime'), 'the game\'s own save');
  const counts = `1 store, ${homeRecords.entries.length} entries, 3 scores`;
  assert.match(exported.said, new RegExp(`^frame \\d+ saved-game exported ${exported.name}: ${counts}$`));

  // A fresh profile with the game open in two tabs, each a new player's game whose saves at start are kept in
  // memory (the browser refuses them until the import), so that both have progress still to write when the
  // file comes in through one of them.
  const away = await browser.newContext({ viewport: VIEWPORT });
  try {
    await away.addInitScript(() => {
      window.failWrites = !sessionStorage.getItem('imported');
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, options) {
        const t = transaction.call(this, stores, mode, options);
        if (window.failWrites && mode === 'readwrite') {
          t.objectStore('entries').add({ store: 'failing', key: 'twice' });
          t.objectStore('entries').add({ store: 'failing', key: 'twice' });
        }
        return t;
      };
    });
    const tabs = [await openGame(away), await openGame(away)];
    for (const { page, log } of tabs) {
      await log.waitFor(/ diagnostic cannot save the game to /, 10000);
      await page.evaluate(() => {
        window.failWrites = false;
        sessionStorage.setItem('imported', '1');
      });
    }
    const [{ page, log }, other] = tabs;
    page.on('dialog', (dialog) => dialog.accept());
    const reloaded = page.waitForEvent('load');
    await page.setInputFiles('#saved-game-file', { name: exported.name, mimeType: 'application/json',
                                                   buffer: Buffer.from(exported.text) });
    const imported = await log.waitFor(/ saved-game imported /, 10000);
    assert.match(imported, new RegExp(`^frame \\d+ saved-game imported ${exported.name}: ${counts}; ` +
                                      'the page starts again from it$'));
    await reloaded;
    const from = log.lines.indexOf(imported);
    const started = () => log.lines.slice(from).some((l) => / startup main-menu /.test(l));
    for (let i = 0; i < 600 && !started(); ++i) await page.waitForTimeout(100);
    assert.ok(started(), 'the game starts again');

    // The other tab's game, still running on what it had, tries to write its progress as the page is left:
    // it never lands over the imported saved game.
    const otherFrom = other.log.lines.length;
    await other.page.evaluate(() => window.dispatchEvent(new Event('pagehide')));
    const tried = await other.log.waitFor(/ store writing AppData \d+ /, 10000);
    const number = / store writing AppData (\d+) /.exec(tried)[1];
    await other.page.waitForTimeout(500);
    assert.ok(!other.log.lines.slice(otherFrom).some((l) => l.endsWith(` store written AppData ${number}`)),
              other.log.lines.slice(otherFrom).join('\n'));

    // The game started on the file: every key and score is there as exported, and nothing of either game
    // before the import (nor anything unreadable) came back.
    assert.deepEqual(await records(away), homeRecords);
    assert.ok(!log.lines.slice(from).some((l) => / diagnostic /.test(l) && !/Anaytics/.test(l)),
              log.lines.slice(from).join('\n'));
  } finally {
    await away.close();
  }
});

test('a file the game cannot read is refused with the reason on the page, and nothing changes', { timeout: 120000 }, async () => {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    await records(context, PLAYED);
    await context.addInitScript(() => {
      // While set, the browser refuses the saved game's records (as a full disk would).
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.refusePuts) throw new DOMException('the disk is full', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    const { page, log } = await openGame(context);
    page.on('dialog', (dialog) => dialog.accept());
    await log.waitFor(/ store written AppData 1$/, 10000);
    const { text } = await exportFrom(page, log);
    const before = await records(context);
    const broken = JSON.parse(text);
    broken.stores.AppData.entries.find((e) => e[0] === 'gold')[2] = '12x';
    const newer = { ...JSON.parse(text), version: 2 };
    const cases = [
      { name: 'holiday.png', text: '\x89PNG\r\n\x1a\n', why: 'it is not a saved game of this game (its text is not JSON)' },
      { name: 'broken.json', text: JSON.stringify(broken), why: 'the store "AppData" holds an unreadable value under "gold"' },
      { name: 'newer.json', text: JSON.stringify(newer),
        why: 'it holds a saved game of version 2, which this game does not read (it reads version 1)' },
      { name: 'good.json', text, refusePuts: true,
        why: 'the browser did not take it (QuotaExceededError: the disk is full)' },
    ];
    for (const c of cases) {
      await page.evaluate((refuse) => { window.refusePuts = refuse; }, !!c.refusePuts);
      const from = log.lines.length;
      await page.setInputFiles('#saved-game-file', { name: c.name, mimeType: 'application/json', buffer: Buffer.from(c.text) });
      const said = await log.waitFor(new RegExp(` diagnostic the saved game ${c.name.replace('.', '\\.')} was not loaded: `), 10000);
      assert.equal(said.replace(/^frame \d+ /, ''), `diagnostic the saved game ${c.name} was not loaded: ${c.why}; nothing was changed`);
      assert.equal(await page.textContent('#saved-game-message'),
                   `The saved game in ${c.name} was not loaded: ${c.why}. Nothing was changed.`);
      assert.ok(await page.isVisible('#saved-game-message'));
      assert.deepEqual(await records(context), before, c.name);
      assert.ok(!log.lines.slice(from).some((l) => / startup /.test(l)), `${c.name}: the page did not start again`);
    }
    // The page is connected again after the browser refused: the game's saves and an export still work.
    await page.evaluate(() => { window.refusePuts = false; });
    const again = await exportFrom(page, log);
    assert.equal(again.text.replace(/"exported":"[^"]*"/, ''), text.replace(/"exported":"[^"]*"/, ''));
  } finally {
    await context.close();
  }
});
