// The page's service worker (make-packs.mjs writes it as heelcraft-sw.js with the build's
// id): what the page fetched is kept in the build's cache, so a visit without the network
// starts from it. A build's own files (the code and the packs, "?v=<build>") never change,
// so they come from the cache first; the page, its script and the list of packs come from
// the network while there is one, so a new build shows at once. A new build's worker
// drops the caches of the old ones.
const kCache = "heelcraft-@BUILD@";

self.addEventListener("install", () => self.skipWaiting());

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("heelcraft-") && name !== kCache) await caches.delete(name);
    await self.clients.claim();
  })());
});

async function answer(request) {
  const cache = await caches.open(kCache);
  if (new URL(request.url).searchParams.has("v")) {
    const kept = await cache.match(request);
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  }
  try {
    const response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
    return response;
  } catch (error) {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    throw error;
  }
}

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith(answer(event.request));
});
