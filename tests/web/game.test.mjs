// The browser build as a player meets it: the page served from build/web/site, Debian's Chromium headless,
// the game's log read from the console. Run by tests/web/run (or `node --test tests/web/` once the site is
// built and `npm ci` has run in tests/web).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { canvasSize, launch, PageLog, serve } from './site.mjs';

const SITE = process.env.TN_WEB_SITE ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web/site');
// A phone's portrait screen; the main menu's Play button lies at (270, 488) on it.
const VIEWPORT = { width: 540, height: 960 };
const PLAY = { x: 270, y: 488 };
// The main menu's sound switch, bottom left (above the page's strip of links below the canvas).
const SOUND_SWITCH = { x: 142, y: 896 };
// A spot of the gate run's stage with no button on it.
const STAGE = { x: 270, y: 700 };
// What a page on a computer says once at start, and the browser's own words about its audio and WebGL.
const EXPECTED_DIAGNOSTICS = [
  /diagnostic the saved game is kept in memory only/,
  /diagnostic Google Anaytics only works on iOS or Android\./,
  /diagnostic Sharing only works on mobile devices\./,
];
const BROWSER_NOTES = [/ScriptProcessorNode is deprecated/, /GL Driver Message/, /GPU stall due to ReadPixels/];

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

async function openGame(query = '', options = {}) {
  const page = await browser.newPage({ viewport: VIEWPORT, ...options });
  const log = new PageLog(page);
  await page.goto(site.url + query);
  return { page, log };
}

const frameOf = (line) => Number(/^frame (\d+) /.exec(line)[1]);

// Every line is the desktop log's form; nothing went wrong beyond what a page always says.
function assertLogIsClean(log) {
  for (const line of log.lines) {
    if (BROWSER_NOTES.some((note) => note.test(line))) {
      continue;
    }
    assert.match(line, /^frame \d+ /, `a console line not in the log's form: ${line}`);
    if (/ diagnostic /.test(line)) {
      assert.ok(EXPECTED_DIAGNOSTICS.some((expected) => expected.test(line)), `unexpected: ${line}`);
    }
  }
}

test('the page loads, its pictures are drawn over many frames and the main menu follows', async () => {
  const { page, log } = await openGame();
  try {
    await log.waitFor(/^frame \d+ startup main-menu \d+ ms$/, 60000);
    // The start-up milestones in their order, the display and renderer lines before them; the window is the
    // canvas, the page's width.
    const canvas = await canvasSize(page);
    assert.match(canvas, /^540x\d+$/);
    const order = [/^frame 0 renderer \S+/, /^frame 1 startup saved-game \d+ ms$/,
      /^frame 1 startup renderer-ready \d+ ms$/, new RegExp(`^frame 1 window ${canvas} windowed$`),
      /startup textures-loaded \d+ ms$/, /screen ScreenMainMenue$/, /startup main-menu \d+ ms$/];
    const at = order.map((pattern) => log.lines.findIndex((line) => pattern.test(line)));
    assert.ok(at.every((i) => i >= 0), `missing start-up lines in:\n${log.lines.join('\n')}`);
    assert.deepEqual([...at].sort((a, b) => a - b), at, 'the start-up lines out of order');
    // The pictures are drawn between frames while the loading pop-up shows: the main menu comes many
    // frames after the first.
    assert.ok(frameOf(log.find(/startup textures-loaded/)) > 5, 'the pictures were not drawn over frames');
    assert.equal(await page.evaluate(() => window.tumbloqNinja.exitStatus), null);
    assertLogIsClean(log);
  } finally {
    await page.close();
  }
});

test('a click on Play starts the gate run; the first tap starts the flight and taps keep the ninja up', async () => {
  const { page, log } = await openGame();
  try {
    await log.waitFor(/startup main-menu/, 60000);
    await page.waitForTimeout(300);
    await page.mouse.click(PLAY.x, PLAY.y);
    await log.waitFor(/screen ScreenInGame$/, 10000);
    await page.waitForTimeout(1000);

    // The run waits for its first tap: no failure without one.
    await page.waitForTimeout(2000);
    assert.equal(log.find(/popup InGameFailPopUp shown/), undefined, 'the run went on before any tap');

    // One tap: a single jump, and the ninja falls.
    const oneTap = Date.now();
    await page.mouse.click(STAGE.x, STAGE.y);
    await log.waitFor(/popup InGameFailPopUp shown$/, 15000);
    const fellAfterOneTap = log.times[log.lines.findIndex((line) => /InGameFailPopUp shown/.test(line))] - oneTap;

    // Try again (Enter presses the failure pop-up's default button), and tap every half second: each tap is
    // a jump, so the flight lasts longer.
    const failures = () => log.lines.filter((line) => /popup InGameFailPopUp shown/.test(line)).length;
    await page.waitForTimeout(1500);
    await page.keyboard.press('Enter');
    await log.waitFor(/screen ScreenInGame$/, 10000).catch(() => {}); // the run may restart in place
    await page.waitForTimeout(1500);
    const firstTap = Date.now();
    let landed = 0;
    while (failures() < 2 && Date.now() - firstTap < 20000) {
      await page.mouse.click(STAGE.x, STAGE.y);
      await page.waitForTimeout(500);
      landed = Date.now();
    }
    assert.equal(failures(), 2, 'the second run never ended');
    const flewWithTaps = landed - firstTap;
    assert.ok(flewWithTaps > fellAfterOneTap + 800,
      `taps every half second kept the ninja up ${flewWithTaps} ms, one tap ${fellAfterOneTap} ms`);
    assertLogIsClean(log);
  } finally {
    await page.close();
  }
});

test('the sound starts at the first touch, and a touch is one press, never also a click', async () => {
  const { page, log } = await openGame('', { hasTouch: true });
  try {
    await log.waitFor(/startup main-menu/, 60000);
    await page.waitForTimeout(300);
    const audio = () => page.evaluate(() => {
      const sdl = window.SDL2 || (window.Module && window.Module.SDL2);
      return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
    });
    assert.equal(await audio(), 'suspended', 'sound before any touch');
    // The main menu's sound switch: a touch that also arrived as a click would switch it twice.
    await page.touchscreen.tap(SOUND_SWITCH.x, SOUND_SWITCH.y);
    await page.waitForTimeout(500);
    assert.equal(await audio(), 'running');
    assert.equal(await page.evaluate(() => localStorage.getItem('tumbloq-ninja.sound-muted')), '1');
    assertLogIsClean(log);
  } finally {
    await page.close();
  }
});

test('a hidden page pauses at once; shown again, a press goes on', async () => {
  const { page, log } = await openGame();
  try {
    await log.waitFor(/startup main-menu/, 60000);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const paused = await log.waitFor(/^frame \d+ paused hidden$/, 5000);
    await page.waitForTimeout(500);
    await setHidden(false);
    await page.waitForTimeout(500);
    // Still paused until a press, as a restored window is; the frame number stood still meanwhile.
    assert.equal(log.find(/resumed$/), undefined, 'went on by itself');
    await page.mouse.click(STAGE.x, STAGE.y);
    const resumed = await log.waitFor(/^frame \d+ resumed$/, 5000);
    assert.equal(frameOf(resumed), frameOf(paused));
    assertLogIsClean(log);
  } finally {
    await page.close();
  }
});

test('the browser\'s back is the game\'s Back: on the main menu it asks to quit, and Quit leaves the page', async () => {
  const page = await browser.newPage({ viewport: VIEWPORT });
  const log = new PageLog(page);
  try {
    await page.goto('about:blank');
    await page.goto(site.url);
    await log.waitFor(/startup main-menu/, 60000);
    // A press on the title, which does nothing, gives the page its history entry.
    await page.mouse.click(270, 150);
    const questions = () => log.lines.filter((line) => /popup QuitGamePopUp shown$/.test(line)).length;
    await page.goBack({ waitUntil: 'commit' });
    await log.waitFor(/popup QuitGamePopUp shown$/, 5000);
    assert.notEqual(page.url(), 'about:blank', 'the back left the page');
    // Play on (Escape closes the question); a second back asks again.
    await page.keyboard.press('Escape');
    await page.waitForTimeout(1200);
    await page.goBack({ waitUntil: 'commit' });
    await page.waitForTimeout(1200);
    assert.equal(questions(), 2, 'the second back did not reach the game');
    await page.keyboard.press('Enter'); // Quit
    await log.waitFor(/^frame \d+ quit$/, 5000);
    await page.waitForURL('about:blank', { timeout: 5000 });
  } finally {
    await page.close();
  }
});

test('a whole ?autoplay=1 game reaches the arena and its result', async () => {
  const { page, log } = await openGame('?autoplay=1&seed=7');
  try {
    await log.waitFor(/screen ScreenInGame$/, 60000);
    await log.waitFor(/screen ScreenArena$/, 150000);
    await log.waitFor(/arena kill \d+$|popup ArenaFinishedPopUp shown$/, 60000);
    await log.waitFor(/popup ArenaFinishedPopUp shown$/, 60000);
    await log.waitFor(/autoplay result: dig$/, 20000);
    assertLogIsClean(log);
  } finally {
    await page.close();
  }
});

test('without WebGL the page draws in software and fills its canvas on a high-density screen', async () => {
  const noWebGl = await launch(['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await noWebGl.newPage({ viewport: VIEWPORT, deviceScaleFactor: 2 });
    const log = new PageLog(page);
    await page.goto(site.url);
    await log.waitFor(/startup main-menu/, 60000);
    assert.ok(log.find(/^frame 0 renderer software$/), 'not drawn in software');
    const canvas = await canvasSize(page);
    assert.match(canvas, /^540x\d+$/);
    assert.ok(log.find(new RegExp(`^frame 1 window ${canvas} windowed$`)), 'a canvas of more pixels than CSS pixels');
    await page.waitForTimeout(500);
    // The main menu's rocks and the trophy are in the bottom half: a frame drawn into a quarter of the
    // canvas would leave it black.
    const bottomRight = await page.screenshot({ clip: { x: 270, y: 480, width: 270, height: 480 } });
    const lit = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + png;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const rgba = context.getImageData(0, 0, image.width, image.height).data;
      let lit = 0;
      for (let i = 0; i < rgba.length; i += 4) {
        lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60 ? 1 : 0;
      }
      return lit / (rgba.length / 4);
    }, bottomRight.toString('base64'));
    assert.ok(lit > 0.5, `the bottom right of the page is ${Math.round(100 * lit)} % lit`);
    assertLogIsClean(log);
  } finally {
    await noWebGl.close();
  }
});

test('an address the page does not take ends the run with the command line\'s status and its reason', async () => {
  const { page, log } = await openGame('?headless=1');
  try {
    await page.waitForFunction(() => window.tumbloqNinja.exitStatus !== null, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.tumbloqNinja.exitStatus), 2);
    assert.match(await page.evaluate(() => window.tumbloqNinja.endReason), /not "headless"/);
    assert.match(await page.textContent('#status'), /cannot run here/);
    assert.equal(log.find(/startup/), undefined);
  } finally {
    await page.close();
  }
});
