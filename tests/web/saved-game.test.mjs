// The saved game on the page, in Debian's headless Chromium: what the log shows as written is what the
// browser keeps, through a reload and through the browser being killed; storage that is refused or fails
// leaves the game playing, says so once, and comes back.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtemp, rm, readdir, readFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { serve, chromiumPath, PageLog } from './site.mjs';

const SITE = process.env.TN_WEB_SITE || path.resolve(import.meta.dirname, '../../build/web/site');
const ARGS = ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'];
const VIEWPORT = { width: 540, height: 960 };
// Long enough for an autoplayed gate run on a slow machine.
const ARENA_MS = 240000;

// ---- The log's store lines, and the saved game they describe ----

const WRITING = /^frame \d+ store writing AppData (\d+)(?: boards (\[.*?\]))?(?: removed (\[.*?\]))? values (\{.*\})$/;
const WRITTEN = /^frame \d+ store written AppData (\d+)$/;

// The writes a page's log shows, in the order they were started, and which of them were confirmed.
function writesOf(lines) {
  const writes = [];
  const confirmed = new Set();
  for (const line of lines) {
    let m = WRITING.exec(line);
    if (m) {
      writes.push({ number: Number(m[1]), removed: m[3] ? JSON.parse(m[3]) : [], values: JSON.parse(m[4]) });
    } else if ((m = WRITTEN.exec(line))) {
      confirmed.add(Number(m[1]));
    }
  }
  return { writes, confirmed };
}

function applied(state, write) {
  const next = { ...state, ...write.values };
  for (const key of write.removed) delete next[key];
  return next;
}

// The saved game as it may be after the page's log: each write lands whole and in order, every write the log
// showed as written has landed, and of those it did not, only a run from the first one can have.
function possibleStates(before, lines) {
  const { writes, confirmed } = writesOf(lines);
  const lastConfirmed = writes.reduce((last, w, i) => (confirmed.has(w.number) ? i : last), -1);
  const states = [];
  let state = before;
  for (let i = -1; i < writes.length; ++i) {
    if (i >= 0) state = applied(state, writes[i]);
    if (i >= lastConfirmed) states.push({ after: i >= 0 ? writes[i].number : 0, state });
  }
  return { states, confirmedCount: confirmed.size, startedCount: writes.length };
}

function assertOneOf(saved, before, lines, what) {
  const { states, confirmedCount, startedCount } = possibleStates(before, lines);
  const match = states.find(({ state }) => {
    try {
      assert.deepStrictEqual(saved, state);
      return true;
    } catch {
      return false;
    }
  });
  assert.ok(match, `${what}: the saved game ${JSON.stringify(saved)} is none of the states the log allows ` +
                   `(${confirmedCount} of ${startedCount} writes confirmed):\n` +
                   states.map((s) => `after ${s.after}: ${JSON.stringify(s.state)}`).join('\n'));
  return { after: match.after, confirmedCount, startedCount };
}

// ---- The browser's storage, read beside the game ----

// Every value of AppData in the page's IndexedDB, read on a page of the site without the game (the icon), so
// nothing is saved meanwhile; {} when there is no saved game yet (and none is made by looking).
async function savedGame(page, site) {
  await page.goto(site.url + 'icon.svg');
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('TumbloqNinja');
    request.onupgradeneeded = () => request.transaction.abort();
    request.onerror = (event) => {
      event.preventDefault();
      if (request.error && request.error.name === 'AbortError') resolve({});
      else reject(new Error(String(request.error)));
    };
    request.onsuccess = () => {
      const db = request.result;
      const values = {};
      const get = db.transaction('entries').objectStore('entries').getAll();
      get.onsuccess = () => {
        for (const r of get.result.filter((r) => r.store === 'AppData')) {
          values[r.key] = r.kind === 'number' ? Number(r.value)
                        : r.kind === 'boolean' ? r.value === 'true'
                        : r.kind === 'record' ? JSON.parse(r.value) : r.value;
        }
        db.close();
        resolve(values);
      };
      get.onerror = () => reject(new Error(String(get.error)));
    };
  }));
}

// ---- A browser with a profile of its own, that the test can kill ----

// The pid of the browser process started on that profile (not one of its helpers, which carry --type=).
async function browserPid(profile) {
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let args;
    try {
      args = (await readFile(`/proc/${entry}/cmdline`, 'utf8')).split('\0');
    } catch {
      continue;
    }
    if (args.includes(`--user-data-dir=${profile}`) && !args.some((a) => a.startsWith('--type='))) {
      return Number(entry);
    }
  }
  throw new Error(`no browser runs on ${profile}`);
}

async function openBrowser(profile) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: ARGS,
    viewport: VIEWPORT,
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('crash', () => console.error(`the page on ${profile} crashed`));
  return { context, page, pid: await browserPid(profile) };
}

// SIGKILL to the browser's process group (Playwright starts it as the leader of its own), so that its
// helpers go with it, and waits until the browser process is gone.
async function killBrowser(browser) {
  process.kill(-browser.pid, 'SIGKILL');
  for (let i = 0; i < 200; ++i) {
    try {
      process.kill(browser.pid, 0);
    } catch {
      return;
    }
    await new Promise((r) => setTimeout(r, 25));
  }
  throw new Error(`the browser ${browser.pid} outlived SIGKILL`);
}

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The first line of the log from index `from` on that matches, with its index; null after `ms`.
async function lineAfter(log, pattern, from, ms) {
  const end = Date.now() + ms;
  for (;;) {
    for (let i = from; i < log.lines.length; ++i) {
      if (pattern.test(log.lines[i])) return { line: log.lines[i], index: i };
    }
    if (Date.now() > end) return null;
    await pause(10);
  }
}
const random = (n) => Math.floor(Math.random() * n);

// For a test that waited in vain: whether the page still draws animation frames (a stalled browser) or draws
// on with the game waiting for something, and a picture of it beside the test's temporary files.
async function whatThePageDoes(page) {
  const frames = await Promise.race([
    page.evaluate(() => new Promise((resolve) => {
      const start = performance.now();
      let count = 0;
      const next = () => (++count === 30 ? resolve(performance.now() - start) : requestAnimationFrame(next));
      requestAnimationFrame(next);
    })),
    pause(5000).then(() => null),
  ]).catch((error) => `cannot ask the page (${error.message})`);
  const picture = path.join(os.tmpdir(), `tn-stalled-${Date.now()}.png`);
  await page.screenshot({ path: picture, timeout: 5000 }).catch(() => {});
  return (typeof frames === 'number' ? `the page drew 30 animation frames in ${Math.round(frames)} ms`
                                     : `the page drew no 30 animation frames within 5 s: ${frames}`) +
         `; its picture: ${picture}`;
}

// ---- The tests ----

test('a reload keeps what was written, and the game goes on from it', { timeout: 3 * ARENA_MS }, async () => {
  const site = await serve(SITE);
  const profile = await mkdtemp(path.join(os.tmpdir(), 'tn-reload-'));
  const browser = await openBrowser(profile);
  try {
    const game = browser.page;
    const log = new PageLog(game);
    await game.goto(site.url + '?autoplay=1&seed=5');
    // The first kill is saved with the level and the next monster.
    await log.waitFor(/ arena kill 1$/, ARENA_MS);
    const level = await log.waitFor(/ store writing AppData \d+ .*"monsterKilled":1[,}]/, 20000);
    await log.waitFor(new RegExp(` store written AppData ${WRITING.exec(level)[1]}$`), 20000);
    const reloadedAt = log.lines.length;
    await game.reload();
    const next = await lineAfter(log, / arena kill \d+$/, reloadedAt, ARENA_MS);
    assert.ok(next, `a fight after the reload; the page's log since the reload:\n${log.lines.slice(reloadedAt).slice(-40).join('\n')}`);
    assert.match(next.line, / arena kill 2$/, 'the level goes on after the reload');
    assert.ok(!log.lines.some((l) => / diagnostic cannot /.test(l)), log.lines.filter((l) => /diagnostic/.test(l)).join('\n'));

    const beside = await browser.context.newPage();
    const saved = await savedGame(beside, site);
    assertOneOf(saved, {}, log.lines, 'after the reload');
    assert.ok(saved.monsterKilled >= 2, JSON.stringify(saved));
  } finally {
    await browser.context.close();
    await site.close();
    await rm(profile, { recursive: true, force: true });
  }
});

// Ten times a browser killed at a random moment of a fight (while a write is under way, just after one, or
// between them), each start after it on the same profile. That start reads the saved game and must find every
// write the log showed as written, whole, and the game goes on from it.
test('the browser killed in the middle of fights never loses a write the log showed as written',
     { timeout: 12 * ARENA_MS }, async (t) => {
  const site = await serve(SITE);
  const profile = await mkdtemp(path.join(os.tmpdir(), 'tn-killed-'));
  let browser = null;
  let saved = {};
  try {
    for (let round = 0; round < 10; ++round) {
      browser = await openBrowser(profile);
      const log = new PageLog(browser.page);
      await browser.page.goto(site.url + `?autoplay=1&seed=${100 + round}`);
      // A fight: its kill, or its end where the monster (stronger at every level) outlasts the hero. The game
      // read the saved game: a kill raises the level it saved.
      const kill = await log.waitFor(/ arena kill \d+$| popup ArenaFinishedPopUp shown$/, ARENA_MS).catch(async (error) => {
        throw new Error(`round ${round}: ${error.message}\n${await whatThePageDoes(browser.page)}`);
      });
      if (/ arena kill \d+$/.test(kill)) {
        assert.equal(Number(/(\d+)$/.exec(kill)[1]), (saved.monsterKilled || 0) + 1, `round ${round}: the level read back`);
      }
      // Then a few more saves (the coins of the fight), and the kill somewhere among them.
      const writes = 1 + random(6);
      let from = log.lines.indexOf(kill) + 1;
      for (let i = 0; i < writes; ++i) {
        const found = await lineAfter(log, / store writing AppData /, from, 20000);
        if (!found) break;
        from = found.index + 1;
      }
      await pause(random(3) === 0 ? 0 : random(40));
      await killBrowser(browser);
      browser = null;
      const lines = log.lines.slice();

      browser = await openBrowser(profile);
      const now = await savedGame(browser.page, site);
      await browser.context.close();
      browser = null;
      const { after, confirmedCount, startedCount } = assertOneOf(now, saved, lines, `round ${round}`);
      t.diagnostic(`round ${round}: killed with ${confirmedCount} of ${startedCount} writes confirmed; ` +
                   `the saved game is as after write ${after}`);
      saved = now;
    }
  } finally {
    if (browser) await killBrowser(browser);
    await site.close();
    await rm(profile, { recursive: true, force: true });
  }
});

test('storage that is refused leaves the game playing, said once on the page and in the log',
     { timeout: 120000 }, async () => {
  const refusals = [
    { why: 'this browser has no IndexedDB', script: () => Object.defineProperty(window, 'indexedDB', { get: () => undefined }) },
    {
      why: 'InvalidStateError: A mutation operation was attempted on a database that did not allow mutations.',
      // As a private window of some browsers answers.
      script: () => {
        IDBFactory.prototype.open = function () {
          const request = {};
          setTimeout(() => {
            request.error = new DOMException(
              'A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError');
            request.onerror({ preventDefault() {} });
          }, 0);
          return request;
        };
      },
    },
  ];
  const site = await serve(SITE);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ARGS });
  try {
    for (const refusal of refusals) {
      const context = await browser.newContext({ viewport: VIEWPORT });
      await context.addInitScript(refusal.script);
      const page = await context.newPage();
      const log = new PageLog(page);
      await page.goto(site.url + '?autoplay=1&seed=9');
      // It plays on: the autoplayer gets from the main menu into the gate run.
      await log.waitFor(/ screen ScreenInGame$/, 60000);
      const said = log.lines.filter((l) => / diagnostic .*saved game/.test(l));
      assert.deepEqual(said, [said[0]]);
      assert.match(said[0], new RegExp(`^frame \\d+ diagnostic cannot read the saved game from IndexedDB TumbloqNinja: ` +
                                       `${refusal.why.replace(/[.()]/g, '\\$&')}; progress cannot be saved in this browser`));
      assert.ok(!log.lines.some((l) => / store writ/.test(l)), 'nothing is written');
      const notes = await page.$$eval('#saved-game-note', (all) => all.map((n) => [n.hidden, n.textContent]));
      assert.equal(notes.length, 1);
      assert.equal(notes[0][0], false);
      assert.match(notes[0][1], /does not let the game keep its saved game/);
      await context.close();
    }
  } finally {
    await browser.close();
    await site.close();
  }
});

test('writes that fail are said once on the page and in the log, kept, and written when the page closes', { timeout: 120000 }, async () => {
  const site = await serve(SITE);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ARGS });
  try {
    const context = await browser.newContext({ viewport: VIEWPORT });
    // While window.failWrites is set, every readwrite transaction of the page is aborted by the browser
    // itself: a record added twice under one key.
    await context.addInitScript(() => {
      window.failWrites = true;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (stores, mode, options) {
        const t = transaction.call(this, stores, mode, options);
        if (window.failWrites && mode === 'readwrite') {
          const entries = t.objectStore('entries');
          entries.add({ store: 'failing', key: 'twice' });
          entries.add({ store: 'failing', key: 'twice' });
        }
        return t;
      };
    });
    const page = await context.newPage();
    const log = new PageLog(page);
    // A new player's first start saves the rating schedule at once.
    await page.goto(site.url + '?seed=3');
    const failed = await log.waitFor(/ diagnostic cannot save the game to /, 30000);
    assert.match(failed, /^frame \d+ diagnostic cannot save the game to IndexedDB TumbloqNinja \(AppData\): ConstraintError: .*; the changes stay in memory and are written with the next save$/);
    assert.match(await page.textContent('#saved-game-note'), /cannot be saved in this browser just now \(ConstraintError/);
    await log.waitFor(/ startup main-menu /, 60000);

    const beside = await context.newPage();
    assert.deepEqual(await savedGame(beside, site), {});

    // The page closed: what was kept is started as it goes, and lands.
    await page.evaluate(() => { window.failWrites = false; });
    await page.close();
    let saved = {};
    for (let tries = 0; tries < 50 && Object.keys(saved).length === 0; ++tries) {
      await pause(100);
      saved = await savedGame(beside, site);
    }
    assert.equal(typeof saved.lastRatingQuestTime, 'number');
    assert.deepEqual(Object.keys(saved).sort(), ['lastRatingQuestTime', 'ratingQuestAlreadyClicked', 'ratingQuestShownCounter']);
    assert.equal(log.lines.filter((l) => / diagnostic cannot save the game/.test(l)).length, 1);
  } finally {
    await browser.close();
    await site.close();
  }
});
