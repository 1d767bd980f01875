// The page on a phone: Chromium's mobile emulation (390x844 CSS pixels at a pixel ratio of 3, touch), as a
// player holds it: taps, pinches and double taps, the back gesture, the app left and come back to, a screen
// with a notch, and the phone turned to landscape.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { launch, LINK_STRIP, PageLog, serve } from './site.mjs';

const SITE = process.env.TN_WEB_SITE ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web/site');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// On the main menu at 390x844: the Play button, and the sky above the title where no button is.
const PLAY = { x: 195, y: 428 };
const SKY = { x: 195, y: 120 };
// A spot of the gate run's stage with no button on it.
const STAGE = { x: 195, y: 620 };
// The Play button's height on the stage, as a share of the stage's height.
const PLAY_ON_STAGE = 0.508;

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

// A phone's page on the main menu; `before(page, cdp)` runs before the page loads.
async function openPhone(before = async () => {}) {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = new PageLog(page);
  await before(page, cdp);
  await page.goto(site.url);
  await log.waitFor(/startup main-menu/, 60000);
  await page.waitForTimeout(300);
  return { context, page, cdp, log };
}

const zoom = (page) => page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));

test('a tap plays; neither a pinch nor a double tap zooms or moves the page', async () => {
  // A notch above: the page's own margin beside the canvas takes touches too.
  const { context, page, cdp, log } = await openPhone((_, session) =>
    session.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } }));
  try {
    // Two fingers spread apart, as Chromium's own pinch and by hand, on the canvas and on the margin.
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent',
      { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    for (const y of [SKY.y + 40, 24]) {
      await cdp.send('Input.synthesizePinchGesture', { x: SKY.x, y, scaleFactor: 2.5 });
      await touch('touchStart', [[180, y], [210, y]]);
      for (let step = 1; step <= 10; step++) {
        await touch('touchMove', [[180 - 10 * step, y], [210 + 10 * step, y]]);
      }
      await touch('touchEnd', []);
      await page.waitForTimeout(300);
      assert.deepEqual(await zoom(page), { scale: 1, x: 0, y: 0 }, `a pinch at y ${y} zoomed`);
    }
    for (const y of [SKY.y + 47, 24]) {
      await page.touchscreen.tap(SKY.x, y);
      await page.waitForTimeout(60);
      await page.touchscreen.tap(SKY.x, y);
      await page.waitForTimeout(500);
      assert.deepEqual(await zoom(page), { scale: 1, x: 0, y: 0 }, `a double tap at y ${y} zoomed`);
    }
    assert.equal(await page.evaluate(() => String(getSelection())), '', 'text was selected');

    // The stage is laid out for the canvas inside the notch: 763 CSS pixels high from 47 down.
    await page.touchscreen.tap(PLAY.x, 47 + PLAY.y * 763 / 844);
    await log.waitFor(/screen ScreenInGame$/, 10000);
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(STAGE.x, STAGE.y);
    await log.waitFor(/popup InGameFailPopUp shown$/, 15000);
  } finally {
    await context.close();
  }
});

test('the back gesture on the main menu asks whether to quit and stays on the page', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  const log = new PageLog(page);
  try {
    await page.goto('about:blank');
    await page.goto(site.url);
    await log.waitFor(/startup main-menu/, 60000);
    await page.waitForTimeout(300);
    await page.touchscreen.tap(SKY.x, SKY.y); // the first touch gives the page its history entry
    await page.goBack({ waitUntil: 'commit' });
    await log.waitFor(/^frame \d+ popup QuitGamePopUp shown$/, 5000);
    assert.equal(page.url(), site.url);
  } finally {
    await context.close();
  }
});

test('the app left pauses and lets the screen sleep; come back to, a tap goes on and keeps it awake', async () => {
  const { context, page, log } = await openPhone();
  try {
    const wakeLock = () => page.evaluate(() => window.tumbloqNinja.wakeLock);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await page.waitForFunction(() => window.tumbloqNinja.wakeLock === 'held', null, { timeout: 5000 });
    await setHidden(true);
    await log.waitFor(/^frame \d+ paused hidden$/, 5000);
    await page.waitForFunction(() => window.tumbloqNinja.wakeLock === 'released', null, { timeout: 5000 });
    await setHidden(false);
    await page.waitForTimeout(500);
    assert.equal(log.find(/resumed$/), undefined, 'went on by itself');
    assert.equal(await wakeLock(), 'released', 'the screen kept awake over the paused game');
    await page.touchscreen.tap(SKY.x, SKY.y);
    await log.waitFor(/^frame \d+ resumed$/, 5000);
    await page.waitForFunction(() => window.tumbloqNinja.wakeLock === 'held', null, { timeout: 5000 });
  } finally {
    await context.close();
  }
});

// The share of a column of the page's screenshot (CSS pixels) that is lit.
async function litColumn(page, x, top, bottom) {
  const png = await page.screenshot({ clip: { x, y: top, width: 1, height: bottom - top }, scale: 'css' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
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
  }, png.toString('base64'));
}

test('the canvas keeps inside a notched screen\'s safe areas; turned to landscape, the portrait stage is letterboxed', async () => {
  const { context, page, cdp, log } = await openPhone((_, session) =>
    session.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } }));
  try {
    const box = () => page.evaluate(() => {
      const { x, y, width, height } = document.getElementById('canvas').getBoundingClientRect();
      return { x, y, width, height };
    });
    // The canvas ends above the strip of the saved game's links at the page's foot.
    assert.deepEqual(await box(), { x: 0, y: 47, width: 390, height: 763 - LINK_STRIP });
    assert.ok(log.find(/^frame 1 window 1170x2223 windowed$/), 'the game did not get the safe area in pixels');

    // Landscape: the notch on the left, the home bar below.
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, bottom: 21, left: 47, right: 47 } });
    await page.setViewportSize({ width: 844, height: 390 });
    await log.waitFor(/^frame \d+ window 2250x1041 windowed$/, 5000);
    assert.deepEqual(await box(), { x: 47, y: 0, width: 750, height: 369 - LINK_STRIP });
    await page.waitForTimeout(500);
    // The stage keeps its portrait shape in the middle (178 CSS pixels wide), black bars on either side.
    assert.ok(await litColumn(page, 422, 0, 369 - LINK_STRIP) > 0.9, 'no stage in the middle');
    // (Above the links' strip, whose words run across the page.)
    for (const x of [20, 150, 300, 545, 700, 830]) {
      assert.equal(await litColumn(page, x, 0, 369 - LINK_STRIP), 0, `column ${x} is not black`);
    }
    // A tap in the middle still lands on the stage's Play button.
    await page.touchscreen.tap(422, (369 - LINK_STRIP) * PLAY_ON_STAGE);
    await log.waitFor(/screen ScreenInGame$/, 10000);
  } finally {
    await context.close();
  }
});
