// A static server for the page's folder and a headless Chromium (Debian's, from PATH) opened on it, with the
// game's log lines gathered from the console as they come.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { chromium } from 'playwright-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves `folder` on 127.0.0.1 at a free port; resolves to {url, close, serveFolder}: serveFolder(other) serves
// another folder at the same address from the next request on, as a new build put on the server.
export function serve(folder) {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    const name = url.pathname === '/' ? '/index.html' : decodeURIComponent(url.pathname);
    const file = path.join(folder, path.normalize(name));
    if (!file.startsWith(path.resolve(folder))) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
        serveFolder: (other) => {
          folder = other;
        },
      });
    });
  });
}

// Debian's chromium, as found on PATH.
export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

// Sound as a player's browser has it: nothing plays before the first touch, click or key. `args`: more of
// Chromium's switches (--disable-webgl, say).
export async function launch(args = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--no-sandbox', ...args],
  });
}

// The page's log: every console line, kept with when it came; `waitFor` resolves with the first line matching
// a pattern (already there or still to come) or rejects after `ms`.
export class PageLog {
  constructor(page) {
    this.lines = [];
    this.times = []; // Date.now() when each line came
    this.waiters = [];
    page.on('console', (message) => this.add(message.text()));
    page.on('pageerror', (error) => this.add(`pageerror ${error.message}`));
  }

  add(text) {
    for (const line of text.split('\n')) {
      this.lines.push(line);
      this.times.push(Date.now());
      for (const waiter of [...this.waiters]) {
        if (waiter.pattern.test(line)) {
          this.waiters.splice(this.waiters.indexOf(waiter), 1);
          clearTimeout(waiter.timer);
          waiter.resolve(line);
        }
      }
    }
  }

  find(pattern) {
    return this.lines.find((line) => pattern.test(line));
  }

  waitFor(pattern, ms) {
    const found = this.find(pattern);
    if (found) {
      return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve };
      waiter.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(waiter), 1);
        reject(new Error(`no line ${pattern} within ${ms} ms; the last lines:\n${this.lines.slice(-15).join('\n')}`));
      }, ms);
      this.waiters.push(waiter);
    });
  }
}

// The strip the page keeps below its canvas for the saved game's export and import links, in CSS pixels.
export const LINK_STRIP = 22;

// The canvas's size in CSS pixels as the log's window line gives it ("540x938"): the page lays the canvas out
// in the window, less the strip it keeps below it for its own links.
export async function canvasSize(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return `${Math.round(box.width)}x${Math.round(box.height)}`;
  });
}

// The game's stage on a canvas of `width` × `height` CSS pixels: 640 units wide on a portrait screen (taller
// the taller the screen), 960 high on a wide one, fitted into the canvas with bars at two sides. `at(x, y)`
// turns stage units into the page's CSS pixels; `fromMiddle(dx, dy)` does it for a point given from the
// stage's centre (where the pop-ups and the main menu's buttons are laid out from).
export function stageOn(width, height) {
  const r = height / width;
  const stage = r <= 1.5 ? { width: Math.trunc(960 / r), height: 960 } : { width: 640, height: Math.trunc(640 * r) };
  const scale = Math.min(width / stage.width, height / stage.height);
  const left = (width - stage.width * scale) / 2;
  const top = (height - stage.height * scale) / 2;
  const at = (x, y) => ({ x: left + x * scale, y: top + y * scale });
  return {
    ...stage,
    scale,
    at,
    fromMiddle: (dx, dy) => at(stage.width / 2 + dx, stage.height / 2 + dy),
    toStage: (x, y) => ({ x: (x - left) / scale, y: (y - top) / scale }),
  };
}
