// The game offline: this worker keeps one build of the page's files in a cache of its own and serves the
// page from it, so the game starts with the network off. The build puts its name and the SHA-256 of each of
// its files in here (web/site.cmake), so a new build is a new worker with a new cache:
//
// - installing, it fetches every file of its build, checks each against its SHA-256 and only then puts them
//   all into its cache (a file of another build, say one half-uploaded to the server, fails the install,
//   which the browser tries again at a later visit);
// - it takes over from the worker before it when a page of the old build has all its files and says so
//   (the page's shell), or when no page of the old build is open; activated, it deletes every other build's
//   cache;
// - the page asks for its files with its build's name (?build=NAME): a file asked for by a page of
//   another build comes from that build's cache while there is one, else the page gets none (410), never a
//   file of this build.
'use strict';

const BUILD = '@TN_SITE_BUILD@';
const PREFIX = 'tumbloq-ninja-';
const CACHE = PREFIX + BUILD;
// [name, SHA-256] of every file of the site but this worker.
const FILES = new Map(@TN_SITE_FILES@);
const SCOPE = new URL(self.registration.scope);

function urlOf(name) {
  return new URL(name, SCOPE).href;
}

async function sha256(buffer) {
  const digest = await crypto.subtle.digest('SHA-256', buffer);
  return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// A file of this build from the network, or an error when the server has another one: the browser's own
// cache is asked first, and passed over when what it keeps is not this build's.
async function fetchChecked(name) {
  for (const cache of ['no-cache', 'reload']) {
    const response = await fetch(urlOf(name), { cache, credentials: 'same-origin' });
    if (!response.ok) {
      throw new Error(`${name}: ${response.status}`);
    }
    const body = await response.arrayBuffer();
    if ((await sha256(body)) === FILES.get(name)) {
      return new Response(body, { status: 200, headers: response.headers });
    }
  }
  throw new Error(`${name} on the server is not of build ${BUILD}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    // What an install cut short may have left goes first; the cache is filled only once every file is here.
    await caches.delete(CACHE);
    const names = [...FILES.keys()];
    const responses = await Promise.all(names.map(fetchChecked));
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(names.map((name, i) => cache.put(urlOf(name), responses[i])));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) {
        await caches.delete(name);
      }
    }
    await self.clients.claim();
  })());
});

// A page of the old build that has all its files lets this build take over now.
self.addEventListener('message', (event) => {
  if (event.data && event.data.tumbloqNinja === 'take-over') {
    self.skipWaiting();
  }
});

async function answer(name, build) {
  const cacheName = PREFIX + build;
  if (await caches.has(cacheName)) {
    const kept = await (await caches.open(cacheName)).match(urlOf(name));
    if (kept) {
      return kept;
    }
  }
  if (build !== BUILD) {
    return new Response(`Build ${build} of the game has been replaced by build ${BUILD}: load the page again.`,
      { status: 410, headers: { 'Content-Type': 'text/plain; charset=utf-8' } });
  }
  // The browser threw the cache away: the network's file, if it is still this build's.
  try {
    return await fetchChecked(name);
  } catch (error) {
    return new Response(String(error.message), { status: 503, headers: { 'Content-Type': 'text/plain; charset=utf-8' } });
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) {
    return;
  }
  let name;
  try {
    name = decodeURIComponent(url.pathname.slice(SCOPE.pathname.length));
  } catch {
    return; // no name of ours
  }
  if (request.mode === 'navigate' && name === '') {
    name = 'index.html';
  }
  if (!FILES.has(name)) {
    return; // not one of the game's files: the network's
  }
  const asked = url.searchParams.get('build');
  event.respondWith(answer(name, asked && /^[0-9a-f]{16}$/.test(asked) ? asked : BUILD));
});
