// The web build's own service worker: it caches only content-hashed static files (cache first),
// loads the push-messaging handlers into the same registration, and removes itself and its caches
// when the operators' kill file asks for it.

const ZUVO_CACHE = "zuvo-shell-v3";
const ZUVO_CACHE_PREFIX = "zuvo-";
const KILL_FILE = "/zuvo-sw-kill.json";
const MESSAGING_WORKER = "/firebase-messaging-sw.js";
const SCRIPT_TYPES = [
  "application/javascript",
  "text/javascript",
  "application/ecmascript",
  "text/ecmascript",
];
// The service's, the analytics', the crash reporter's and Google's API hosts are never cached.
const NEVER_CACHED_HOST =
  /(^api\.|(^|\.)googleapis\.com$|(^|\.)google-analytics\.com$|(^|\.)posthog\.com$|(^|\.)sentry\.io$)/i;
const NEVER_CACHED_SEGMENT =
  /^(auth|login|register|refresh|chat|stream|portfolio|watchlist|me|delete-account)/;
const NEVER_CACHED_QUERY = [
  "access_token",
  "refresh_token",
  "id_token",
  "authorization",
  "session_id",
  "client_secret",
];
const HASHED_ASSET = /^\/assets\/[^/]*-[A-Za-z0-9_-]{8,}\.(js|css|woff|woff2|png|svg|webp)$/;

// Push messages are handled by this registration too; without the file the cache still works.
try {
  importScripts(MESSAGING_WORKER);
} catch {
  // Missing, of the wrong type or offline.
}

function mimeType(response) {
  return (response.headers.get("content-type") || "").split(";")[0].trim().toLowerCase();
}

function isJsonType(type) {
  return type === "application/json" || type.endsWith("+json");
}

/** A JSON success of the kill file that asks for removal. */
async function killRequested() {
  try {
    const response = await fetch(KILL_FILE, { cache: "no-store" });
    if (!response.ok || !isJsonType(mimeType(response))) return false;
    const body = await response.json();
    return typeof body === "object" && body !== null && (body.kill === true || body.version === "kill");
  } catch {
    return false;
  }
}

async function deleteZuvoCaches(keep) {
  const names = await caches.keys();
  await Promise.all(
    names
      .filter((name) => name.startsWith(ZUVO_CACHE_PREFIX) && name !== keep)
      .map((name) => caches.delete(name)),
  );
}

/** Set once this worker removes itself: from then on it makes no cache. */
let removing = false;

async function removeSelf() {
  removing = true;
  try {
    await self.registration.unregister();
  } finally {
    await deleteZuvoCaches(null);
  }
}

async function killCheck() {
  if (await killRequested()) await removeSelf();
}

/** Whether the worker answers the request from its cache; every other request goes to the network untouched. */
function zuvoCachesRequest(request, workerLocation) {
  if (request.method !== "GET" && request.method !== "HEAD") return false;
  let url;
  try {
    url = new URL(request.url);
  } catch {
    return false;
  }
  if (url.origin !== workerLocation.origin) return false;
  if (NEVER_CACHED_HOST.test(url.hostname)) return false;
  if (url.pathname.split("/").some((segment) => NEVER_CACHED_SEGMENT.test(segment))) return false;
  const query = url.search.toLowerCase();
  if (NEVER_CACHED_QUERY.some((key) => query.includes(key))) return false;
  if (request.mode === "navigate" || request.destination === "document") return false;
  const path = url.pathname;
  if (path === "/" || path.endsWith("/index.html")) return false;
  if (path.endsWith("zuvo-sw.js") || path.endsWith("firebase-messaging-sw.js")) return false;
  if (path.includes("zuvo-sw-kill.json") || path.endsWith(".webmanifest") || path.endsWith("manifest.json")) {
    return false;
  }
  return HASHED_ASSET.test(path);
}

/**
 * The worker's cache, made at activation; null once it is gone. A removal deletes the cache while
 * this worker still answers the page that asked for it, so opening it here would make it again. A
 * removal by the page between the two calls is told to this worker, which deletes it after them.
 */
async function existingCache() {
  if (removing || !(await caches.has(ZUVO_CACHE)) || removing) return null;
  return caches.open(ZUVO_CACHE);
}

async function cacheFirst(event) {
  const cache = await existingCache();
  if (!cache) return fetch(event.request);
  const cached = await cache.match(event.request);
  if (cached) return cached;
  const response = await fetch(event.request);
  if (response.ok && response.type === "basic") {
    event.waitUntil(cache.put(event.request, response.clone()).catch(() => {}));
  }
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      try {
        // Informative only: whether the push handlers this worker imports are served as a script.
        const response = await fetch(MESSAGING_WORKER, { cache: "no-store" });
        if (!SCRIPT_TYPES.includes(mimeType(response)))
          console.warn("[zuvo-sw] push handlers not served as a script");
      } catch {
        // Offline: the cache works without them.
      }
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      if (await killRequested()) {
        await removeSelf();
        return;
      }
      await deleteZuvoCaches(ZUVO_CACHE);
      await caches.open(ZUVO_CACHE);
      await self.clients.claim();
    })(),
  );
});

self.addEventListener("message", (event) => {
  const type = event.data?.type;
  if (type === "SKIP_WAITING") event.waitUntil(self.skipWaiting());
  else if (type === "ZUVO_SW_KILL") event.waitUntil(removeSelf());
});

self.addEventListener("fetch", (event) => {
  if (event.request.url.includes("zuvo-sw-kill.json")) event.waitUntil(killCheck().catch(() => {}));
  if (!zuvoCachesRequest(event.request, self.location)) return;
  event.respondWith(cacheFirst(event));
});
