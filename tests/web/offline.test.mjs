// The page as an installed app: its manifest and icons, the offline worker that keeps one build of the
// site's files, a reload with the network cut, and a new build put on the server over the old one.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { appendFileSync, copyFileSync, cpSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { launch, PageLog, serve } from './site.mjs';

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = process.env.TN_WEB_SITE || path.join(ROOT, 'build/web/site');
// What the build gathers before it writes the site (web/site.cmake), beside the site.
const PARTS = path.join(SITE, '..', 'site-parts');
const VIEWPORT = { width: 540, height: 960 };
const PLAY = { x: 270, y: 488 };
const STAGE = { x: 270, y: 700 };
const WORKER = 'service-worker.js';

let site;
let browser;
let scratch;

before(async () => {
  site = await serve(SITE);
  browser = await launch();
  scratch = mkdtempSync(path.join(tmpdir(), 'tumbloq-ninja-site-'));
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (scratch) {
    rmSync(scratch, { recursive: true, force: true });
  }
});

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// name -> SHA-256 of every file of a site folder the worker is to keep (all but itself).
function digestsOf(folder) {
  const files = new Map();
  for (const name of readdirSync(folder)) {
    if (name !== WORKER) {
      files.set(name, sha256(readFileSync(path.join(folder, name))));
    }
  }
  return files;
}

// Every answer the page got for one of the site's files, by name, with the SHA-256 of its body.
function recordFiles(page) {
  const got = [];
  page.on('response', async (response) => {
    const url = new URL(response.url());
    if (!url.href.startsWith(site.url)) {
      return;
    }
    const name = url.pathname === '/' ? 'index.html' : url.pathname.slice(1);
    try {
      got.push({ name, status: response.status(), digest: sha256(await response.body()) });
    } catch {
      got.push({ name, status: response.status(), digest: null });
    }
  });
  return got;
}

// The site built again with a change to the program and the page, as the next build of the game would be.
function nextBuild(name) {
  const parts = path.join(scratch, `${name}-parts`);
  const out = path.join(scratch, name);
  cpSync(PARTS, parts, { recursive: true });
  appendFileSync(path.join(parts, 'tumbloq-ninja.js'), '\n// the next build\n');
  appendFileSync(path.join(parts, 'index.html'), '<!-- the next build -->\n');
  execFileSync('cmake', [`-DPARTS=${parts}`, `-DSITE=${out}`, `-DWORKER=${path.join(ROOT, 'web', WORKER)}`,
    '-P', path.join(ROOT, 'web/site.cmake')], { stdio: 'ignore' });
  return out;
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

async function openGame(context) {
  const page = await context.newPage();
  const log = new PageLog(page);
  const files = recordFiles(page);
  await page.goto(site.url);
  await log.waitFor(/startup main-menu/, 60000);
  return { page, log, files };
}

async function offlineReady(page) {
  await page.waitForFunction(() => window.tumbloqNinja.offline !== 'installing', null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.tumbloqNinja.offline), 'ready');
}

test('the manifest parses and its icons are drawn at their sizes, the maskable one inside the safe zone', async () => {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const { page } = await openGame(context);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the browser finds faults in the manifest');
    const data = JSON.parse(manifest.data);
    assert.equal(data.orientation, 'portrait');
    assert.ok(['fullscreen', 'standalone'].includes(data.display));
    await offlineReady(page);
    // Chromium installs nothing from an incognito profile, which each test's context is.
    const installability = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    assert.deepEqual(installability.filter((error) => error.errorId !== 'in-incognito'), []);
    assert.match(await page.getAttribute('link[rel=manifest]', 'href'), /^manifest\.webmanifest$/);

    const pngs = data.icons.filter((icon) => icon.type === 'image/png');
    assert.deepEqual(pngs.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
      ['192x192 any', '512x512 any', '512x512 maskable']);
    for (const icon of pngs) {
      // Outside the inner circle (80 % of the side) a maskable icon is only the background; any icon has its
      // art in the middle.
      const found = await page.evaluate(async ({ src, background }) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        const want = [1, 3, 5].map((at) => parseInt(background.slice(at, at + 2), 16));
        const side = bitmap.width;
        let outsideOff = 0;
        let insideArt = 0;
        for (let y = 0; y < side; y++) {
          for (let x = 0; x < side; x++) {
            const i = 4 * (y * side + x);
            const off = rgba[i + 3] < 255 || want.some((value, c) => Math.abs(rgba[i + c] - value) > 1);
            if (Math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) > 0.4 * side) {
              outsideOff += off ? 1 : 0;
            } else {
              insideArt += off ? 1 : 0;
            }
          }
        }
        return { width: bitmap.width, height: bitmap.height, outsideOff, insideArt, centre: rgba[4 * (side * side / 2 + side / 2) + 3] };
      }, { src: icon.src, background: data.background_color });
      assert.equal(`${found.width}x${found.height}`, icon.sizes, icon.src);
      assert.equal(found.centre, 255, `${icon.src} has no art in its middle`);
      if (icon.purpose === 'maskable') {
        assert.equal(found.outsideOff, 0, `${icon.src}: art or holes outside the safe zone`);
        assert.ok(found.insideArt > 0.15 * 512 * 512, `${icon.src}: too little art inside the safe zone: ${JSON.stringify(found)}`);
      }
    }
  } finally {
    await context.close();
  }
});

test('the worker caches the whole build at the first visit, and with the network cut a reload plays a gate run', async () => {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const { page } = await openGame(context);
    await offlineReady(page);
    const build = await page.evaluate(() => window.tumbloqNinja.build);
    assert.deepEqual(await cacheNames(page), [`tumbloq-ninja-${build}`]);
    const kept = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((request) => new URL(request.url).pathname.slice(1)).sort();
    }, `tumbloq-ninja-${build}`);
    assert.deepEqual(kept, [...digestsOf(SITE).keys()].sort());

    await context.setOffline(true);
    const log = new PageLog(page);
    const files = recordFiles(page);
    await page.reload();
    await log.waitFor(/startup main-menu/, 60000);
    const expected = digestsOf(SITE);
    for (const file of files) {
      assert.equal(file.digest, expected.get(file.name), `${file.name} is not this build's`);
    }
    assert.ok(['index.html', 'shell.js', 'tumbloq-ninja.js', 'tumbloq-ninja.wasm', 'tumbloq-ninja.data']
      .every((name) => files.some((file) => file.name === name)), 'a file of the game never came');
    await page.waitForTimeout(300);
    await page.mouse.click(PLAY.x, PLAY.y);
    await log.waitFor(/screen ScreenInGame$/, 10000);
    await page.waitForTimeout(1000);
    await page.mouse.click(STAGE.x, STAGE.y);
    await log.waitFor(/popup InGameFailPopUp shown$/, 15000);
  } finally {
    await context.close();
  }
});

// The page hidden, as when the player leaves the app: the game pauses and rests. Headless Chromium draws WebGL
// on the processor, and while the game draws every frame it puts a worker's update off for about a minute.
async function leaveApp(page, log) {
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await log.waitFor(/^frame \d+ paused hidden$/, 5000);
}

async function waitForCaches(page, wanted, ms) {
  const until = Date.now() + ms;
  let names = await cacheNames(page);
  while (!wanted(names) && Date.now() < until) {
    await page.waitForTimeout(200);
    names = await cacheNames(page);
  }
  return names;
}

test('a new build put over the old one: a half-uploaded one is never cached, the next load runs the new one only', async () => {
  const oldFiles = digestsOf(SITE);
  const next = nextBuild('next');
  const newFiles = digestsOf(next);
  // The server in the middle of an upload: the new page and worker, the old program.
  const half = path.join(scratch, 'half');
  cpSync(next, half, { recursive: true });
  copyFileSync(path.join(SITE, 'tumbloq-ninja.js'), path.join(half, 'tumbloq-ninja.js'));
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const { page, log: firstLog } = await openGame(context);
    await offlineReady(page);
    const oldBuild = await page.evaluate(() => window.tumbloqNinja.build);
    const oldCache = `tumbloq-ninja-${oldBuild}`;

    // The new worker's install fails on the old program: nothing of it is kept, the old build stays.
    await leaveApp(page, firstLog);
    site.serveFolder(half);
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      const ended = new Promise((resolve) => {
        registration.addEventListener('updatefound', () => {
          const worker = registration.installing;
          worker.addEventListener('statechange', () => {
            if (worker.state !== 'installing') {
              resolve(worker.state);
            }
          });
        });
      });
      await registration.update().catch(() => {});
      return ended;
    });
    assert.equal(state, 'redundant');
    assert.deepEqual(await cacheNames(page), [oldCache]);

    // The whole new build: the load that finds it still runs the old build, every file of it...
    site.serveFolder(next);
    let log = new PageLog(page);
    let files = recordFiles(page);
    await page.reload();
    await log.waitFor(/startup main-menu/, 60000);
    assert.equal(await page.evaluate(() => window.tumbloqNinja.build), oldBuild);
    for (const file of files) {
      assert.equal(file.digest, oldFiles.get(file.name), `the old build's page got a new ${file.name}`);
    }
    // ...and once it has them all, the new build takes over and the old cache goes; a file the old page
    // still asked for now would not be the new build's.
    await leaveApp(page, log);
    const names = await waitForCaches(page, (now) => now.length === 1 && now[0] !== oldCache, 30000);
    assert.equal(names.length, 1);
    assert.notEqual(names[0], oldCache, 'the new build never took over');
    const late = await page.evaluate((old) => fetch(`tumbloq-ninja.js?build=${old}`).then((r) => r.status), oldBuild);
    assert.equal(late, 410);

    // The next load: the new build, every file of it.
    log = new PageLog(page);
    files = recordFiles(page);
    await page.reload();
    await log.waitFor(/startup main-menu/, 60000);
    const newBuild = await page.evaluate(() => window.tumbloqNinja.build);
    assert.notEqual(newBuild, oldBuild);
    assert.deepEqual(await cacheNames(page), [`tumbloq-ninja-${newBuild}`]);
    for (const file of files) {
      assert.equal(file.digest, newFiles.get(file.name), `the new build's page got an old ${file.name}`);
    }
    assert.ok(files.some((file) => file.name === 'tumbloq-ninja.wasm'));
  } finally {
    await context.close();
    site.serveFolder(SITE);
  }
});
