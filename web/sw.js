// The page's service worker: the whole game in one cache, so that a second visit and a visit
// without the network start at once. The build writes the version (a hash of every file it
// serves) and the list of files in place of the two markers below; a new build is a new
// version, whose cache is filled completely before it takes over, and the old one is deleted.
const VERSION = '@HELIX_VERSION@';
const FILES = [/*@HELIX_FILES@*/];
const CACHE = 'helix-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('helix-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache (the address's arguments, ?lang= and the like, do
// not make another file); anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
