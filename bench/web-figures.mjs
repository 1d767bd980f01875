// The figures bench/web-figures prints (it checks the arguments and says what each figure is): the page's
// download, its start against the desktop program's, and an arena fight's frames and memory.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, PageLog, serve } from '../tests/web/site.mjs';

const [site, program, runsArg, fightsArg, seed, only] = process.argv.slice(2);
const RUNS = Number(runsArg);
const FIGHTS = Number(fightsArg);
const MENU = /^frame (\d+) startup main-menu (\d+) ms$/;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values, digits = 0) => values.length === 0 ? 'no runs' :
  `median ${median(values).toFixed(digits)}, min ${Math.min(...values).toFixed(digits)}, ` +
  `max ${Math.max(...values).toFixed(digits)}`;
const kB = (bytes) => (bytes / 1024).toFixed(1);
const MB = (bytes) => (bytes / 1048576).toFixed(1);
const load = () => readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
const has = (tool) => {
  try {
    execFileSync('which', [tool], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};

// ---- (a) what the page downloads ----

async function sizes(server) {
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
  const log = new PageLog(page);
  const loaded = [];
  page.on('requestfinished', (request) => {
    const url = new URL(request.url());
    // Files from the server only (the pictures the page makes for itself are blob: addresses).
    if (url.protocol === 'http:' && url.origin === new URL(server.url).origin) {
      loaded.push(url.pathname === '/' ? '/index.html' : url.pathname);
    }
  });
  await page.goto(server.url);
  await log.waitFor(MENU, 120000);
  await page.waitForTimeout(1000);
  await browser.close();

  const brotli = has('brotli');
  console.log('\n(a) the files the page loads up to the main menu, in bytes: as stored, gzip -9' +
    (brotli ? ', brotli -q 11' : ' (brotli is not installed: apt-get install brotli)'));
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const name of [...new Set(loaded)]) {
    const file = path.join(site, name);
    const raw = statSync(file).size;
    const gzip = execFileSync('gzip', ['-9', '-n', '-c', file], { maxBuffer: 1 << 30 }).length;
    const br = brotli ? execFileSync('brotli', ['-q', '11', '-c', file], { maxBuffer: 1 << 30 }).length : 0;
    total.raw += raw;
    total.gzip += gzip;
    total.brotli += br;
    console.log(`  ${name.padEnd(26)} ${String(raw).padStart(9)} ${String(gzip).padStart(9)}` +
      (brotli ? ` ${String(br).padStart(9)}` : ''));
  }
  console.log(`  ${'total'.padEnd(26)} ${String(total.raw).padStart(9)} ${String(total.gzip).padStart(9)}` +
    (brotli ? ` ${String(total.brotli).padStart(9)}` : '') +
    `   (${kB(total.raw)} kB, ${kB(total.gzip)} kB gzip` + (brotli ? `, ${kB(total.brotli)} kB brotli)` : ')'));
}

// ---- (b) the start ----

// The page in a browser of its own, from the navigation to the main menu's line.
async function pageStart(server, kind) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: kind.viewport, deviceScaleFactor: kind.ratio });
    const log = new PageLog(page);
    const started = Date.now();
    await page.goto(server.url);
    const line = await log.waitFor(MENU, 120000);
    const wall = log.times[log.lines.indexOf(line)] - started;
    return { logged: Number(MENU.exec(line)[2]), wall };
  } finally {
    await browser.close();
  }
}

// The desktop program headless, a fresh process on a new saved game, until a little after the main menu.
function desktopStart(size) {
  const folder = mkdtempSync(path.join(os.tmpdir(), 'tn-web-figures-'));
  const logFile = path.join(folder, 'run.log');
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const child = spawn(program, ['--headless', '--size', size, '--frames', '40', '--save-dir',
      path.join(folder, 'save'), '--log', logFile], { stdio: 'ignore' });
    child.on('error', reject);
    child.on('exit', (status) => {
      const wall = Date.now() - started;
      try {
        const line = readFileSync(logFile, 'utf8').split('\n').find((l) => MENU.test(l));
        if (status !== 0 || !line) {
          reject(new Error(`${program} --size ${size} ended with status ${status} and no main-menu line`));
        } else {
          resolve({ logged: Number(MENU.exec(line)[2]), wall });
        }
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    });
  });
}

async function start(server) {
  const kinds = [
    { name: 'desktop --size 540x960', desktop: '540x960' },
    { name: 'page 540x960, pixel ratio 1', viewport: { width: 540, height: 960 }, ratio: 1, compare: 0 },
    { name: 'desktop --size 1080x1920', desktop: '1080x1920' },
    { name: 'page 540x960, pixel ratio 2 (1080x1920 pixels)', viewport: { width: 540, height: 960 }, ratio: 2, compare: 2 },
    { name: 'page 1080x1920, pixel ratio 1', viewport: { width: 1080, height: 1920 }, ratio: 1, compare: 2 },
  ];
  const results = kinds.map(() => ({ logged: [], wall: [] }));
  const loads = [];
  for (let run = 0; run < RUNS; ++run) {
    loads.push(load());
    for (const [i, kind] of kinds.entries()) {
      const result = kind.desktop ? await desktopStart(kind.desktop) : await pageStart(server, kind);
      results[i].logged.push(result.logged);
      results[i].wall.push(result.wall);
    }
  }
  console.log(`\n(b) the start to the main menu, ${RUNS} runs of each, taking turns (load average at each round: ` +
    `${loads.join('; ')}), ms:`);
  for (const [i, kind] of kinds.entries()) {
    const { logged, wall } = results[i];
    let line = `  ${kind.name.padEnd(48)} log's main-menu ${spread(logged)}; wall from ` +
      `${kind.desktop ? 'the process start to its end (40 frames)' : 'the navigation'} ${spread(wall)}`;
    if (kind.compare !== undefined) {
      const desktop = median(results[kind.compare].logged);
      line += `\n  ${''.padEnd(48)} over the desktop's main-menu at that size: log's ` +
        `${(median(logged) / desktop).toFixed(1)}x, wall ${(median(wall) / desktop).toFixed(1)}x`;
    }
    console.log(line);
  }
}

// ---- (c) an arena fight ----

// In the page before its own scripts: the time of every animation frame, and of the log's lines that mark a
// fight.
function countFrames() {
  window.figures = { frames: [], marks: [] };
  const requestAnimationFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestAnimationFrame((time) => {
    window.figures.frames.push(performance.now());
    callback(time);
  });
  const log = console.log.bind(console);
  console.log = (...args) => {
    const text = args.join(' ');
    if (/autoplay arena: watching the fight$|popup ArenaFinishedPopUp shown$/.test(text)) {
      window.figures.marks.push({ text, time: performance.now() });
    }
    log(...args);
  };
}

function residentKb(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/status`, 'utf8');
    return Number(/^VmRSS:\s+(\d+) kB/m.exec(status)[1]);
  } catch {
    return NaN;
  }
}

async function fight(server, kind) {
  const browser = await launch();
  try {
    const page = await browser.newPage({ viewport: kind.viewport, deviceScaleFactor: kind.ratio });
    await page.addInitScript(countFrames);
    const log = new PageLog(page);
    await page.goto(`${server.url}?autoplay=1&seed=${seed}`);
    const begin = await log.waitFor(/autoplay arena: watching the fight$/, 300000);
    const end = await log.waitFor(/popup ArenaFinishedPopUp shown$/, 60000);
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const { metrics } = await session.send('Performance.getMetrics');
    const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const figures = await page.evaluate(() => ({
      ...window.figures,
      wasm: window.Module.HEAP8.buffer.byteLength,
    }));
    const processes = await (await browser.newBrowserCDPSession()).send('SystemInfo.getProcessInfo');
    const renderer = processes.processInfo.filter((p) => p.type === 'renderer').map((p) => residentKb(p.id));
    const gpu = processes.processInfo.filter((p) => p.type === 'GPU').map((p) => residentKb(p.id));
    const from = figures.marks.find((m) => /watching/.test(m.text)).time;
    const to = figures.marks.find((m) => /ArenaFinished/.test(m.text)).time;
    const frames = figures.frames.filter((t) => t > from && t <= to);
    let longest = 0;
    for (let i = 1; i < frames.length; ++i) {
      longest = Math.max(longest, frames[i] - frames[i - 1]);
    }
    const logicFrames = Number(/^frame (\d+)/.exec(end)[1]) - Number(/^frame (\d+)/.exec(begin)[1]);
    return {
      fps: frames.length / ((to - from) / 1000),
      logic: logicFrames / ((to - from) / 1000),
      seconds: (to - from) / 1000,
      longest,
      heap,
      wasm: figures.wasm,
      renderer: Math.max(...renderer) * 1024,
      gpu: gpu.length ? Math.max(...gpu) * 1024 : NaN,
      load: load(),
    };
  } finally {
    await browser.close();
  }
}

async function fights(server) {
  const kinds = [
    { name: 'page 540x960, pixel ratio 1', viewport: { width: 540, height: 960 }, ratio: 1 },
    { name: 'page 540x960, pixel ratio 2 (1080x1920 pixels)', viewport: { width: 540, height: 960 }, ratio: 2 },
  ];
  const results = kinds.map(() => []);
  for (let run = 0; run < FIGHTS; ++run) {
    for (const [i, kind] of kinds.entries()) {
      results[i].push(await fight(server, kind));
    }
  }
  console.log(`\n(c) the arena fight of ?autoplay=1&seed=${seed} (from "autoplay arena: watching the fight" to ` +
    `"popup ArenaFinishedPopUp shown"), ${FIGHTS} fights of each, taking turns:`);
  for (const [i, kind] of kinds.entries()) {
    const r = results[i];
    console.log(`  ${kind.name}\n` +
      `    animation frames per second ${spread(r.map((x) => x.fps), 1)}; logic frames per second ` +
      `${spread(r.map((x) => x.logic), 1)}; longest gap between two animation frames ` +
      `${spread(r.map((x) => x.longest))} ms; the fight lasted ${spread(r.map((x) => x.seconds), 1)} s\n` +
      `    at the fight's end, MB: JS heap used ${spread(r.map((x) => x.heap / 1048576), 1)}; WebAssembly memory ` +
      `${spread(r.map((x) => x.wasm / 1048576), 1)}; renderer process resident ` +
      `${spread(r.map((x) => x.renderer / 1048576), 1)}; GPU process resident ${spread(r.map((x) => x.gpu / 1048576), 1)}\n` +
      `    load average at each fight's end: ${r.map((x) => x.load).join('; ')}`);
  }
}

const server = await serve(site);
try {
  if (!only || only === 'sizes') {
    await sizes(server);
  }
  if (!only || only === 'start') {
    await start(server);
  }
  if (!only || only === 'fight') {
    await fights(server);
  }
  console.log(`\nweb-figures: done, load average ${load()}`);
} finally {
  await server.close();
}
