// The API client in Chromium against the stand-in, from the web build's origin (cross-origin with
// credentials, as the web build runs): a burst of reads never has more than 8 on the wire, and a
// read refused with 401 is refreshed and replayed once. The client is built with the web build's
// configuration into a small page of its own, so the test drives it without the app around it.
// The page is served to the browser on the web origin from memory and the stand-in listens on a
// free port, so this file needs neither fixed port and runs beside other e2e files. A page served
// from memory has no address, so Chromium would treat it as public and refuse its requests to
// loopback; the real web build comes from a loopback server, so that check is switched off here.
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, beforeEach, test } from "node:test";
import { type Browser, chromium, type Page } from "playwright-core";
import { build } from "vite";
import { type Standin, startStandin, WEB_ORIGIN } from "../../standin/server";
import { CHROMIUM, CHROMIUM_FLAGS, makeTrustHome, newPage, REPO_ROOT } from "./harness";

const ENTRY = `
import { apiClient, configureApiAuth } from ${JSON.stringify(join(REPO_ROOT, "web/session/api/index.ts"))};
let tokens = { access: "e2e-access-1", refresh: "e2e-refresh-1" };
const state = { refreshed: [], authFailed: 0 };
configureApiAuth({
  getAccessToken: () => tokens.access,
  getRefreshToken: () => tokens.refresh,
  onTokenRefreshed: async (access, refresh) => {
    tokens = { access, refresh };
    state.refreshed.push(access);
  },
  onAuthFailed: () => {
    state.authFailed += 1;
  },
});
window.apiE2E = { apiClient, state };
`;

/** Counts the page's own fetches of the slow probe: the client's side of the limit. */
const FETCH_PROBE = `
window.fetchProbe = { inFlight: 0, peak: 0, order: [] };
const pageFetch = window.fetch.bind(window);
window.fetch = async (input, init) => {
  const url = String(input instanceof Request ? input.url : input);
  const slow = url.match(/\\/api-probe\\/slow\\/(\\d+)/);
  if (!slow) return pageFetch(input, init);
  const probe = window.fetchProbe;
  probe.inFlight += 1;
  probe.peak = Math.max(probe.peak, probe.inFlight);
  probe.order.push(Number(slow[1]));
  try {
    const response = await pageFetch(input, init);
    // The exchange lasts until the body is read; count it out when the client has read it.
    const body = await response.clone().arrayBuffer();
    return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
  } finally {
    probe.inFlight -= 1;
  }
};
`;

const PAGE = `<!doctype html><meta charset="utf-8"><title>api e2e</title>
<script>${FETCH_PROBE}</script>
<script type="module" src="/api-e2e.js"></script>`;

interface PageApi {
  apiClient: {
    get(path: string, options?: { noStore?: boolean }): Promise<unknown>;
    streamSSE(
      path: string,
      body: unknown,
      onEvent: (event: { type: string; data: string }) => void,
      onError?: (error: unknown) => void,
      onDone?: () => void,
    ): AbortController;
  };
  state: { refreshed: string[]; authFailed: number };
}
declare global {
  interface Window {
    apiE2E: PageApi;
    fetchProbe: { inFlight: number; peak: number; order: number[] };
  }
}

let workDir: string;
let standin: Standin;
let browser: Browser;
let browserHome: string;
let site: string;

before(async () => {
  workDir = mkdtempSync(join(tmpdir(), "zuvo-api-e2e-"));
  site = join(workDir, "site");
  writeFileSync(join(workDir, "entry.ts"), ENTRY);
  standin = await startStandin({ port: 0, dataDir: join(workDir, "data") });
  // The web build's configuration, pointed at this stand-in.
  const buildConfig = {
    API_URL: standin.url,
    APP_VERSION: "1.1.23",
    DISTRIBUTION: "web",
    DISTRIBUTION_CHANNEL: "web",
  };
  await build({
    configFile: join(REPO_ROOT, "vite.config.ts"),
    mode: "web",
    logLevel: "warn",
    publicDir: false,
    // A library build leaves the libraries' environment checks in place; the app build fills them.
    define: { __ZUVO_BUILD_CONFIG__: JSON.stringify(buildConfig), "process.env.NODE_ENV": '"production"' },
    build: {
      outDir: site,
      emptyOutDir: true,
      lib: { entry: join(workDir, "entry.ts"), formats: ["es"], fileName: () => "api-e2e.js" },
    },
  });
  browserHome = makeTrustHome();
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [...CHROMIUM_FLAGS, "--disable-features=LocalNetworkAccessChecks"],
    env: { ...process.env, HOME: browserHome },
  });
});

after(async () => {
  await browser?.close().catch(() => {});
  await standin?.close();
  rmSync(workDir, { recursive: true, force: true });
  if (browserHome) rmSync(browserHome, { recursive: true, force: true });
});

beforeEach(() => standin.reset());

async function openPage(): Promise<{ page: Page; errors: string[]; close: () => Promise<void> }> {
  const tracked = await newPage(browser);
  await tracked.context.route(`${WEB_ORIGIN}/**`, (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path === "/") return route.fulfill({ status: 200, contentType: "text/html", body: PAGE });
    const chunk = /^\/[\w.-]+\.js$/.test(path) ? join(site, path) : null;
    if (chunk && existsSync(chunk)) {
      return route.fulfill({
        status: 200,
        contentType: "text/javascript",
        body: readFileSync(chunk, "utf8"),
      });
    }
    return route.fulfill({ status: 404, body: "Not Found" });
  });
  await tracked.page.goto("/");
  await tracked.page
    .waitForFunction(() => window.apiE2E !== undefined, undefined, { timeout: 10_000 })
    .catch((error) => {
      throw new Error(`the client page did not load: ${tracked.errors.join("; ") || error}`);
    });
  return { page: tracked.page, errors: tracked.errors, close: () => tracked.context.close() };
}

const apiRequests = (path: string) => standin.log().filter((r) => r.path === path && r.method !== "OPTIONS");

test("a burst of 30 reads never has more than 8 in flight at the stand-in", async () => {
  const { page, errors, close } = await openPage();
  const results = await page.evaluate(() =>
    Promise.all(
      Array.from({ length: 30 }, (_, i) => window.apiE2E.apiClient.get(`/api-probe/slow/${i}?ms=150`)),
    ),
  );
  assert.deepEqual(
    results,
    Array.from({ length: 30 }, (_, i) => ({ id: String(i) })),
  );
  // The client starts at most 8 at once, in the order they were asked for...
  const probe = await page.evaluate(() => window.fetchProbe);
  assert.equal(probe.peak, 8, "the client fills its 8 slots and never more");
  assert.deepEqual(
    probe.order,
    Array.from({ length: 30 }, (_, i) => i),
  );
  // ...and the stand-in never sees more than 8 on the wire (Chromium's own cap per host may be lower).
  const stats = (await page.evaluate(() =>
    window.apiE2E.apiClient.get("/api-probe/stats", { noStore: true }),
  )) as { peak: number; count: number; inFlight: number };
  assert.equal(stats.count, 30);
  assert.ok(stats.peak >= 2 && stats.peak <= 8, `at the stand-in: ${stats.peak} at once`);

  const reads = standin.log().filter((r) => r.path.startsWith("/api-probe/slow/") && r.method === "GET");
  assert.equal(reads.length, 30);
  for (const read of reads) {
    assert.equal(read.headers["x-client"], "zuvo-web");
    assert.equal(read.headers.authorization, "Bearer e2e-access-1");
    assert.equal(read.headers.origin, WEB_ORIGIN);
    assert.equal(read.headers["idempotency-key"], undefined);
  }
  assert.deepEqual(errors, []);
  await close();
});

test("a read refused with 401 is refreshed and replayed once", async () => {
  standin.script([
    { method: "GET", path: "/api-probe/echo", status: 401, body: { message: "Unauthorized" }, times: 1 },
    {
      method: "POST",
      path: "/auth/refresh",
      status: 200,
      times: 1,
      body: {
        accessToken: "e2e-access-2",
        refreshToken: "e2e-refresh-2",
        user: { id: "e2e-user", email: "e2e@zuvo.local", role: "USER", createdAt: "2026-01-01T00:00:00Z" },
      },
    },
  ]);
  const { page, close } = await openPage();
  const echoed = (await page.evaluate(() => window.apiE2E.apiClient.get("/api-probe/echo"))) as {
    headers: { authorization: string; xClient: string };
  };
  assert.equal(echoed.headers.authorization, "Bearer e2e-access-2");
  assert.equal(echoed.headers.xClient, "zuvo-web");

  const reads = apiRequests("/api-probe/echo");
  assert.deepEqual(
    reads.map((r) => r.headers.authorization),
    ["Bearer e2e-access-1", "Bearer e2e-access-2"],
  );
  const refreshes = apiRequests("/auth/refresh");
  assert.equal(refreshes.length, 1);
  assert.deepEqual(JSON.parse(refreshes[0]!.body), { refreshToken: "e2e-refresh-1" });
  assert.deepEqual(await page.evaluate(() => window.apiE2E.state), {
    refreshed: ["e2e-access-2"],
    authFailed: 0,
  });
  await close();
});

test("a stream cut inside characters arrives whole through the page's fetch", async () => {
  const { page, close } = await openPage();
  const outcome = await page.evaluate(
    () =>
      new Promise<{ events: { type: string; data: string }[]; error: string | null }>((resolve) => {
        const events: { type: string; data: string }[] = [];
        window.apiE2E.apiClient.streamSSE(
          "/api-probe/stream",
          { message: "hi" },
          (event) => events.push(event),
          (error) => resolve({ events, error: String(error) }),
          () => resolve({ events, error: null }),
        );
      }),
  );
  assert.deepEqual(outcome, {
    events: [
      { type: "text", data: "Hél" },
      { type: "text", data: "lo €" },
      { type: "done", data: "{}" },
    ],
    error: null,
  });
  await close();
});
