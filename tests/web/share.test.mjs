// The high score's share on the page, as a player meets it in Debian's headless Chromium: the browser's share
// sheet with the picture where the browser can share files (navigator.share and canShare, stubbed here to
// record the call), and the dated PNG downloaded where it cannot or where its share sheet fails.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { launch, PageLog, serve } from './site.mjs';

const SITE = process.env.TN_WEB_SITE || path.resolve(import.meta.dirname, '../../build/web/site');
const VIEWPORT = { width: 540, height: 960 };
// The main menu's high score button (bottom centre) and the high score pop-up's Share, at that size.
const HIGH_SCORE = { x: 270, y: 876 };
const SHARE = { x: 265, y: 541 };
// A zone far from the machine's, so that a picture named after UTC rather than the player's clock shows.
const TIME_ZONE = 'Pacific/Kiritimati';
const PICTURE = /^tumbloq-ninja-highscore-(\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d)\.png$/;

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

// The browser's Web Share as a test wants it: `share` what navigator.share does (records its call, then
// resolves or rejects with that error's name), `canShare` what navigator.canShare answers; either missing
// where it is null.
function webShare({ share, canShare }) {
  for (const name of ['share', 'canShare']) {
    delete Navigator.prototype[name];
  }
  window.shareCalls = [];
  if (canShare !== null) {
    Navigator.prototype.canShare = function (data) {
      return canShare && Array.isArray(data.files) && data.files.length === 1;
    };
  }
  if (share !== null) {
    Navigator.prototype.share = async function (data) {
      const file = data.files[0];
      const bytes = new Uint8Array(await file.arrayBuffer());
      window.shareCalls.push({ title: data.title, text: data.text, name: file.name, type: file.type,
                               head: Array.from(bytes.slice(0, 24)) });
      if (share !== 'resolve') throw new DOMException('the share sheet did not share', share);
    };
  }
}

// The page's clock as the picture's name gives it.
const pageStamp = (page) => page.evaluate(() => {
  const d = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}-${two(d.getHours())}-` +
         `${two(d.getMinutes())}-${two(d.getSeconds())}`;
});

// A PNG's width and height, from its IHDR chunk.
function pngSize(head) {
  const bytes = Buffer.from(head);
  assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'a PNG file');
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

async function pressShare(webShareSetup) {
  const context = await browser.newContext({ viewport: VIEWPORT, timezoneId: TIME_ZONE, acceptDownloads: true });
  await context.addInitScript(webShare, webShareSetup);
  const page = await context.newPage();
  const log = new PageLog(page);
  const downloads = [];
  page.on('download', (download) => downloads.push(download));
  await page.goto(site.url + '?seed=2');
  await log.waitFor(/ startup main-menu /, 60000);
  await page.mouse.click(HIGH_SCORE.x, HIGH_SCORE.y);
  await log.waitFor(/ popup HighScorePopUp shown$/, 10000);
  await page.waitForTimeout(800); // the pop-up's opening
  const before = await pageStamp(page);
  await page.mouse.click(SHARE.x, SHARE.y);
  const said = await log.waitFor(/ share: picture /, 10000);
  const afterwards = await pageStamp(page);
  return { context, page, log, downloads, said, before, afterwards };
}

// The picture's name is the player's clock at the share.
function assertDated(name, before, afterwards) {
  const stamp = PICTURE.exec(name);
  assert.ok(stamp, name);
  assert.ok(stamp[1] >= before && stamp[1] <= afterwards, `${stamp[1]} between ${before} and ${afterwards}`);
}

test('where the browser can share files, the share sheet gets the dated picture with the message', async () => {
  const { context, page, log, downloads, said, before, afterwards } =
    await pressShare({ share: 'resolve', canShare: true });
  try {
    const name = / share: picture offered to the share sheet as (\S+)$/.exec(said)?.[1];
    assert.ok(name, said);
    assertDated(name, before, afterwards);
    await log.waitFor(new RegExp(` share: the share sheet shared ${name.replace(/\./g, '\\.')}$`), 10000);
    const calls = await page.evaluate(() => window.shareCalls);
    assert.equal(calls.length, 1);
    assert.equal(calls[0].name, name);
    assert.equal(calls[0].type, 'image/png');
    assert.equal(calls[0].title, 'Highscore:');
    assert.match(calls[0].text, /^Highscore:\nMy Flinterpip has collected 0 shurikens and dealt 0 damage to the monsters!/);
    const { width, height } = pngSize(calls[0].head);
    assert.ok(width > 100 && height > 50 && width > height, `${width}x${height}: the records' frame`);
    // The share sheet shows itself: no note over the game, nothing downloaded.
    assert.equal(log.find(/ note /), undefined);
    assert.equal(downloads.length, 0);
  } finally {
    await context.close();
  }
});

test('where it cannot, or its share sheet fails, the dated picture is downloaded and the player told', async () => {
  const cases = [
    { what: 'no Web Share', setup: { share: null, canShare: null }, sheet: false },
    { what: 'a share that takes no files', setup: { share: 'resolve', canShare: false }, sheet: false },
    { what: 'a share sheet that fails', setup: { share: 'NotAllowedError', canShare: true }, sheet: true },
  ];
  for (const c of cases) {
    const { context, page, log, downloads, said, before, afterwards } = await pressShare(c.setup);
    try {
      let name;
      if (c.sheet) {
        name = / share: picture offered to the share sheet as (\S+)$/.exec(said)?.[1];
        const failed = await log.waitFor(/ diagnostic share: the share sheet failed /, 10000);
        assert.match(failed, new RegExp(`^frame \\d+ diagnostic share: the share sheet failed \\(NotAllowedError: ` +
                                        `the share sheet did not share\\); the picture is downloaded as ${name}$`));
      } else {
        name = / share: picture downloaded as (\S+)$/.exec(said)?.[1];
        assert.ok(log.find(new RegExp(` note Picture downloaded as ${name}$`)), `${c.what}: the note`);
        assert.deepEqual(await page.evaluate(() => window.shareCalls), [], c.what);
      }
      assert.ok(name, `${c.what}: ${said}`);
      assertDated(name, before, afterwards);
      for (let i = 0; i < 50 && downloads.length === 0; ++i) await page.waitForTimeout(100);
      assert.equal(downloads.length, 1, c.what);
      assert.equal(downloads[0].suggestedFilename(), name, c.what);
      const { width, height } = pngSize(await readFile(await downloads[0].path()));
      assert.ok(width > 100 && height > 50 && width > height, `${c.what}: ${width}x${height}`);
    } finally {
      await context.close();
    }
  }
});

test('a share sheet the player closes shares nothing and downloads nothing', async () => {
  const { context, log, downloads } = await pressShare({ share: 'AbortError', canShare: true });
  try {
    await log.waitFor(/ share: the share sheet was closed without sharing$/, 10000);
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(downloads.length, 0);
    assert.equal(log.find(/ diagnostic share/), undefined);
  } finally {
    await context.close();
  }
});
