// The web build's own worker in Chromium: hashed assets come from its cache on the next load while
// the page itself never does; the operators' kill file removes it only when served as JSON; and the
// "?zuvo_sw=0" switch removes it for good.
import assert from "node:assert/strict";
import { after, before, beforeEach, test } from "node:test";
import type { Page } from "playwright-core";
import { newPage, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
});
beforeEach(async () => {
  await tracked?.context.close();
  env.web.setKillFile("none");
  tracked = await newPage(env.browser);
});
after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const workerState = (page: Page) =>
  page.evaluate(async () => {
    const registrations = await navigator.serviceWorker.getRegistrations();
    const scripts = registrations.map(
      (entry) => (entry.active ?? entry.waiting ?? entry.installing)?.scriptURL ?? "",
    );
    const names = await caches.keys();
    return { scripts, caches: names.filter((name) => name.startsWith("zuvo-")) };
  });

async function untilState(page: Page, check: (state: Awaited<ReturnType<typeof workerState>>) => boolean) {
  for (let attempt = 0; attempt < 100; attempt++) {
    const state = await workerState(page);
    if (check(state)) return state;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`worker state never settled: ${JSON.stringify(await workerState(page))}`);
}

/** Loads the page until its worker controls it. */
async function controlledPage(page: Page): Promise<void> {
  await page.goto("/");
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

test("a hashed asset is answered from the worker's cache on the next load; the page never is", async () => {
  const { page } = tracked;
  await controlledPage(page);
  await untilState(page, (state) => state.caches.includes("zuvo-shell-v3"));
  const served: Array<[string, boolean]> = [];
  page.on("response", (response) =>
    served.push([new URL(response.url()).pathname, response.fromServiceWorker()]),
  );
  await page.reload();
  await page.getByTestId("welcome-sign-in").waitFor();
  const assets = served.filter(([path]) => /^\/assets\/.+-[A-Za-z0-9_-]{8,}\.js$/.test(path));
  assert.ok(assets.length > 0);
  assert.ok(
    assets.some(([, fromWorker]) => fromWorker),
    JSON.stringify(assets),
  );
  const cached = await page.evaluate(async () =>
    (await (await caches.open("zuvo-shell-v3")).keys()).map((request) => new URL(request.url).pathname),
  );
  assert.ok(
    cached.every((path) => path.startsWith("/assets/")),
    JSON.stringify(cached),
  );
  assert.ok(!cached.includes("/") && !cached.includes("/index.html"));
  assert.deepEqual(
    served.filter(([path]) => path === "/").map(([, fromWorker]) => fromWorker),
    [false],
  );
});

test("a kill file served as text/html changes nothing; served as JSON it removes the worker and its caches", async () => {
  const { page } = tracked;
  await controlledPage(page);
  await untilState(page, (state) => state.caches.includes("zuvo-shell-v3"));
  env.web.setKillFile("text/html");
  await page.reload();
  await page.getByTestId("welcome-sign-in").waitFor();
  const kept = await workerState(page);
  assert.deepEqual(kept.scripts, [`${env.web.origin}/zuvo-sw.js`]);
  env.web.setKillFile("kill");
  await page.reload();
  const removed = await untilState(page, (state) => state.scripts.length === 0 && state.caches.length === 0);
  assert.deepEqual(removed, { scripts: [], caches: [] });
  await screenshot(page, "service-worker-killed");
});

test('"?zuvo_sw=0" removes the worker, and later loads without it stay without', async () => {
  const { page } = tracked;
  await controlledPage(page);
  await page.goto("/?zuvo_sw=0");
  await untilState(page, (state) => state.scripts.length === 0 && state.caches.length === 0);
  await page.goto("/");
  await page.getByTestId("welcome-sign-in").waitFor();
  await page.waitForLoadState("networkidle");
  assert.deepEqual(await workerState(page), { scripts: [], caches: [] });
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo_sw_disabled")), "1");
});
