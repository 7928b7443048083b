// The installed app's service worker: keeps the page's files and answers
// for them from its cache, so that the app works offline once it has been
// opened. It answers for nothing else: another page on the same host goes
// to the network as if the worker were not there. The version is the page's
// own fingerprint, set when the page is assembled; a new page brings a new
// cache and the old one is dropped.
'use strict';

const VERSION = 'handodds-@VERSION@';
const FILES = [
  './index.html',
  './manifest.webmanifest',
  './icon.svg',
  './icon-192.png',
  './icon-512.png',
];
// The page's own addresses, as paths: its files and its folder, which is
// index.html (not every host answers the folder's address with it).
const OWN = new Map(FILES.map((f) => [new URL(f, self.location).pathname, f]));
OWN.set(new URL('./', self.location).pathname, './index.html');

// The files are fetched past the browser's HTTP cache: a host that lets
// the browser keep index.html for an hour must not put the last page into
// the new version's cache.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(VERSION)
      .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: 'reload'}))))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()),
  );
});

// The page's own files from the cache (the address's "#..." never reaches
// here, and "?..." is ignored). Any other address goes to the network; only
// a page the network cannot bring (offline) gets the app's page instead.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const own = OWN.get(url.pathname);
  if (own !== undefined) {
    event.respondWith(
      caches.open(VERSION).then(async (cache) => (await cache.match(own)) || fetch(request)),
    );
  } else if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request).catch(async () => {
        const page = await caches.open(VERSION).then((c) => c.match('./index.html'));
        if (page === undefined) throw new TypeError('offline');
        return page;
      }),
    );
  }
});
