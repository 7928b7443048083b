// The installed app's service worker: keeps the page's files and answers
// from them, so that the app works offline once it has been opened. The
// version is the page's own fingerprint, set when the page is assembled;
// a new page brings a new cache and the old one is dropped.
'use strict';

const VERSION = 'handodds-@VERSION@';
// The folder's own address ("./") is left out: not every host answers it
// with index.html, and a navigation the cache does not hold gets index.html
// below.
const FILES = ['./index.html', './manifest.webmanifest', './icon.svg',
               './icon-192.png', './icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION)
                      .then((cache) => cache.addAll(FILES))
                      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((keys) => Promise.all(keys.filter((k) => k !== VERSION)
                                                      .map((k) => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// The page's own files from the cache (the address's "#..." never reaches
// here, and "?..." is ignored); anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(caches.open(VERSION).then(async (cache) => {
    const hit = await cache.match(request, {ignoreSearch: true}) ||
                (request.mode === 'navigate' &&
                 await cache.match('./index.html'));
    return hit || fetch(request);
  }));
});
