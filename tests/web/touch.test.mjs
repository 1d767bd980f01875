// A whole game played by touch alone on an emulated phone (390 × 844 CSS pixels at a pixel ratio of 3, touch
// and a mobile viewport): Play, a gate run flown by taps steered from what the page shows, the arena's
// tutorial and fight, and the result's Dig and close, back to the main menu. Only touches reach the page;
// everything checked is read from the game's log.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { launch, LINK_STRIP, PageLog, serve, stageOn } from './site.mjs';

const SITE = process.env.TN_WEB_SITE ||
  path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../build/web/site');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The canvas fills the page, so the stage is 640 × 1385 units and fills it too.
// The canvas fills the phone's width and its height down to the links' strip.
const STAGE = stageOn(PHONE.viewport.width, PHONE.viewport.height - LINK_STRIP);
// Where the buttons are, from the stage's centre (the main menu's Play, the pop-ups' buttons: the pop-ups
// are centred on the stage), in stage units.
const PLAY = STAGE.fromMiddle(0, 9);
const ARENA_START = STAGE.fromMiddle(-6, 127);
const DIG = STAGE.fromMiddle(-6, 199);
const RESULT_CLOSE = STAGE.fromMiddle(166, -397);
// The gate run: the hero flies at a quarter of the stage's width; its outline is this dark blue, the gates
// are black, and an upper gate is always more than 110 units high.
const HERO_X = 160;
const HERO_OUTLINE = [0x1d, 0x1a, 0x2b];
const GATE_ROW = 100;
// The game's pull on the hero (units per frame, each frame) and the speed a tap gives it (added to its speed
// while it rises); how long a tap takes to reach the game, how long until the frames show it, and how far
// back the hero's speed is judged from.
const GRAVITY = 0.25;
const JUMP_SPEED = -5;
const TAP_LAG_MS = 80;
const TAP_SETTLE_MS = 300;
const SPEED_OVER_MS = 90;
// The aim's rule of thumb: below a gap's middle by this much; half the hero's height, the rise of a tap from a
// fall and some room kept from a gap's edges; leaning towards the gap after the next from this far before the
// next gate.
const AIM_BELOW_MIDDLE = 20;
const HERO_HALF = 20;
const TAP_RISE = 50;
const ROOM = 10;
const LEAN_AHEAD = 40;
// A spot on the stage with no button on it, for the taps of the flight.
const FLIGHT_TAP = STAGE.at(320, 1000);
// How long the flight is steered before the hero is let drop (a gate comes every 1.6 s).
const FLIGHT_MS = 20000;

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

// Before the page's own scripts: a look at what each animation frame drew, taken right after the game drew it
// (a WebGL canvas keeps its pixels only until the browser shows them). Nothing of the game is changed.
function watchFrames() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    const context = getContext.call(this, type, attributes);
    if (context && /webgl/.test(type)) {
      window.drawnBy = context;
    }
    return context;
  };
  const requestAnimationFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestAnimationFrame((time) => {
    callback(time);
    window.lookAtFrame?.(time);
  });
}

// What the gate run shows in each frame, in stage units, kept in window.run: the hero's height (the middle of
// its outline's pixels in its column) and the first two gates not yet behind it (where they stand across and
// where their gaps lie), with the time of the frame.
function startLooking(layout) {
  const { scale, heroLeft, heroRight, gateRow, outline, behind } = layout;
  const gl = window.drawnBy;
  const canvas = gl.canvas;
  const w = canvas.width;
  const h = canvas.height;
  const px = scale * canvas.width / canvas.clientWidth; // drawable pixels per stage unit
  const x0 = Math.round(heroLeft * px);
  const bandWidth = Math.round((heroRight - heroLeft) * px);
  const band = new Uint8Array(bandWidth * h * 4);
  const row = new Uint8Array(w * 4);
  const column = new Uint8Array(h * 4);
  const black = (pixels, i) => pixels[i] < 8 && pixels[i + 1] < 8 && pixels[i + 2] < 8;
  window.run = { heroY: null, gates: [], time: 0, frames: 0 };
  window.lookAtFrame = (time) => {
    gl.readPixels(x0, 0, bandWidth, h, gl.RGBA, gl.UNSIGNED_BYTE, band);
    let sum = 0;
    let count = 0;
    for (let y = 0; y < h; ++y) { // rows from the bottom up, as GL reads them
      for (let x = 0; x < bandWidth; ++x) {
        const i = (y * bandWidth + x) * 4;
        if (Math.abs(band[i] - outline[0]) <= 10 && Math.abs(band[i + 1] - outline[1]) <= 10 &&
          Math.abs(band[i + 2] - outline[2]) <= 10) {
          sum += h - 1 - y;
          count += 1;
        }
      }
    }
    gl.readPixels(0, h - 1 - Math.round(gateRow * px), w, 1, gl.RGBA, gl.UNSIGNED_BYTE, row);
    const gates = [];
    for (let x = Math.round(behind * px); x < w && gates.length < 2; ++x) {
      if (!black(row, x * 4)) {
        continue;
      }
      let right = x;
      while (right + 1 < w && black(row, (right + 1) * 4)) {
        right += 1;
      }
      gl.readPixels(Math.min(right, x + 3), 0, 1, h, gl.RGBA, gl.UNSIGNED_BYTE, column);
      let top = Math.round(gateRow * px);
      while (top < h && black(column, (h - 1 - top) * 4)) {
        top += 1;
      }
      let bottom = top;
      while (bottom < h && !black(column, (h - 1 - bottom) * 4)) {
        bottom += 1;
      }
      gates.push({ left: x / px, right: (right + 1) / px, top: top / px, bottom: bottom / px });
      x = right;
    }
    window.run = { heroY: count > 20 ? sum / count / px : null, gates, time, frames: window.run.frames + 1 };
  };
}

// Where the hero should be at the low point of its swing (a tap lifts it some 50 units): a little below the
// middle of the next gap; once it is inside a gate or about to be, as near the gap after it as this one allows.
// `ceiling`: the highest the hero may get, under the gate in its way.
function aimOf(gates, heroRight) {
  const aimFor = (gate) => (gate.top + gate.bottom) / 2 + AIM_BELOW_MIDDLE;
  if (gates.length === 0) {
    return { aim: STAGE.height / 2, ceiling: 0 };
  }
  const [first, second] = gates;
  const near = first.left - LEAN_AHEAD < heroRight;
  const highest = first.top + HERO_HALF + TAP_RISE + ROOM;
  const lowest = first.bottom - HERO_HALF - ROOM;
  const aim = second && near ? Math.min(Math.max(aimFor(second), highest), lowest) : Math.min(aimFor(first), lowest);
  return { aim, ceiling: near ? first.top + HERO_HALF + ROOM : 0 };
}

// Taps keep the hero at its aim: a tap when it is below it, not already rising enough to get there, and the
// tap would not carry it past the top of its swing (a tap while it rises adds to its speed). A tap lands a few frames after it is sent, so the hero is judged where
// it will be then (the frame looked at is some way behind already): from its speed over the last tenth of a
// second or so, under the game's gravity. Ends early when the run is over.
async function flyByTouch(page, log, ms) {
  const start = Date.now();
  const looks = [];
  let seen = 0;
  let lastTap = { at: 0 };
  while (Date.now() - start < ms && !log.find(/screen ScreenArena$|popup InGameFailPopUp shown$/)) {
    const run = await page.evaluate(() => ({ ...window.run, age: performance.now() - window.run.time }));
    if (looks.length > 0 && run.time === looks.at(-1).time) {
      await page.waitForTimeout(5);
      continue;
    }
    looks.push(run);
    if (run.heroY === null) {
      continue; // the hero behind a gate's edge for a moment, or no frame drawn
    }
    seen += 1;
    const earlier = looks.findLast((look) => look.heroY !== null && run.time - look.time >= SPEED_OVER_MS);
    const frames = earlier ? (run.time - earlier.time) * 60 / 1000 : 0;
    const speed = frames > 0 ? (run.heroY - earlier.heroY) / frames + GRAVITY * frames / 2 : 0;
    const lag = (run.age + TAP_LAG_MS) * 60 / 1000;
    let y = run.heroY + speed * lag + GRAVITY * lag * lag / 2;
    let speedThen = speed + GRAVITY * lag;
    // The frames do not show the last tap yet: the hero as that tap sent it.
    const sinceTap = (Date.now() - lastTap.at) * 60 / 1000;
    if (sinceTap * 1000 / 60 < TAP_SETTLE_MS) {
      y = lastTap.y + lastTap.speed * sinceTap + GRAVITY * sinceTap * sinceTap / 2;
      speedThen = lastTap.speed + GRAVITY * sinceTap;
    }
    const rising = speedThen < 0 ? speedThen * speedThen / (2 * GRAVITY) : 0;
    const { aim, ceiling } = aimOf(run.gates, HERO_X + HERO_HALF);
    const below = y - aim;
    const speedAfterTap = speedThen <= 0 ? speedThen + JUMP_SPEED : JUMP_SPEED;
    const peakAfterTap = y - speedAfterTap * speedAfterTap / (2 * GRAVITY);
    if (below > 0 && rising < below && peakAfterTap >= Math.max(ceiling, aim - TAP_RISE - ROOM)) {
      lastTap = { at: Date.now(), y, speed: speedAfterTap };
      await page.touchscreen.tap(FLIGHT_TAP.x, FLIGHT_TAP.y);
    }
  }
  return { looks: looks.length, seen };
}

test('a whole game by touch on a phone: Play, a gate run steered by taps, the arena\'s fight and its result', async (t) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.addInitScript(watchFrames);
  const log = new PageLog(page);
  try {
    await page.goto(site.url);
    await log.waitFor(/^frame \d+ startup main-menu \d+ ms$/, 60000);
    assert.ok(log.find(/^frame 1 window 1170x2466 windowed$/), 'the canvas is not the phone\'s 1170x2466 pixels');
    await page.waitForTimeout(500);

    await page.touchscreen.tap(PLAY.x, PLAY.y);
    await log.waitFor(/^frame \d+ screen ScreenInGame$/, 10000);
    await page.waitForTimeout(1200);
    assert.ok(await page.evaluate(() => !!window.drawnBy), 'the game does not draw with WebGL');
    await page.evaluate(startLooking, { scale: STAGE.scale, heroLeft: HERO_X - 14, heroRight: HERO_X + 18,
      gateRow: GATE_ROW, outline: HERO_OUTLINE, behind: HERO_X - 20 });
    // The run waits for its first tap, which starts the flight.
    await page.touchscreen.tap(FLIGHT_TAP.x, FLIGHT_TAP.y);
    const { looks, seen } = await flyByTouch(page, log, FLIGHT_MS);
    assert.ok(seen > looks / 2, `the hero was found in ${seen} of ${looks} looks at the page`);
    assert.equal(log.find(/popup InGameFailPopUp shown$/), undefined,
      'the hero fell before the first gate (the taps did not steer it)');

    // Let go: the hero drops, and the gates passed take it to the arena.
    const distance = await log.waitFor(/^frame \d+ store writing AppData \d+ .*"highScoreDistance":\d+/, 20000);
    const gates = Number(/"highScoreDistance":(\d+)/.exec(distance)[1]);
    t.diagnostic(`${gates} gates passed by touch`);
    assert.ok(gates >= 1, 'no gate passed');
    await log.waitFor(/^frame \d+ screen ScreenArena$/, 10000);
    await log.waitFor(/^frame \d+ popup ArenaTutorialPopUp shown$/, 5000);

    // The tutorial's Start, once the pop-up has slid in.
    await page.waitForTimeout(800);
    await page.touchscreen.tap(ARENA_START.x, ARENA_START.y);
    // The hero throws one weapon per gate passed; a new game's first monster falls to one, and the fight's end
    // brings the result.
    await log.waitFor(/^frame \d+ popup ArenaFinishedPopUp shown$/, 60000);
    const kills = log.lines.filter((line) => /^frame \d+ arena kill \d+$/.test(line));
    assert.ok(kills.length > 0, `the first monster did not fall to ${gates} weapons`);
    assert.deepEqual(kills.map((line) => Number(/kill (\d+)$/.exec(line)[1])),
      kills.map((_, i) => i + 1), 'the kills are not counted one by one');

    // The result: Dig (its finds come out of the chest one by one), then its close button, which shows only
    // once the finds are out, back home.
    await page.waitForTimeout(1000);
    await page.touchscreen.tap(DIG.x, DIG.y);
    const menus = () => log.lines.filter((line) => /screen ScreenMainMenue$/.test(line)).length;
    const home = Date.now();
    while (menus() < 2 && Date.now() - home < 20000) {
      await page.waitForTimeout(700);
      await page.touchscreen.tap(RESULT_CLOSE.x, RESULT_CLOSE.y);
    }
    assert.equal(menus(), 2, 'the result\'s close did not take the game home');
    assert.equal(log.find(/^frame \d+ autoplay /), undefined, 'the game played by itself');
    for (const line of log.lines) {
      assert.doesNotMatch(line, /^pageerror /);
    }
  } finally {
    await context.close();
  }
});
