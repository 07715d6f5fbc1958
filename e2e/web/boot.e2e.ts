// The page boots in Chromium: dark from the first paint, the root mounted inside the root error
// boundary, nothing fetched from outside; the page shell draws its boot screen before any script
// runs, preloads the boot modules and its library chunks and has no inline script; the page's own
// boot screen takes the document's place without a move; a German browser never sees English; a
// missing lazily loaded chunk reloads once, then shows the boundary's panel instead of a blank
// page, and boot modules that stay missing leave no spinner behind.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { isLocalRequest, launchBrowser, newPage, screenshot, startWebE2E, type WebE2E } from "./harness";

let env: WebE2E;

before(async () => {
  env = await startWebE2E();
});

after(async () => {
  await env?.close();
});

test("the page boots into its dark shell inside the root boundary", async () => {
  const { page, requests, context } = await newPage(env.browser);
  await page.goto("/");
  await page.locator('#root [data-boundary="root"]').waitFor({ state: "attached" });
  await page.waitForLoadState("networkidle");
  const colours = await page.evaluate(() => ({
    html: getComputedStyle(document.documentElement).backgroundColor,
    body: getComputedStyle(document.body).backgroundColor,
    text: getComputedStyle(document.body).color,
    lang: document.documentElement.lang,
    translate: document.documentElement.getAttribute("translate"),
  }));
  assert.deepEqual(colours, {
    html: "rgb(9, 9, 11)",
    body: "rgb(9, 9, 11)",
    text: "rgb(250, 250, 249)",
    lang: "en",
    translate: "no",
  });
  assert.equal(await page.title(), "Zuvo Terminal — AI-Powered Financial Terminal");
  const rootText = (await page.locator("#root").innerText()).trim();
  assert.ok(rootText.length > 0, "the root shows something");
  assert.equal(
    await page.locator('#root [data-boundary="root"] + [role="alert"], #root > [role="alert"]').count(),
    0,
  );
  await screenshot(page, "boot-dark-shell");
  // The cloud analytics has no stand-in: its SDK asks for its configuration and script, which fail
  // here, and keeps its calls queued. Nothing else leaves the build and the stand-in.
  const outside = requests.filter(
    (url) => !isLocalRequest(url, env.standin.url) && !isCloudAnalyticsStart(url),
  );
  assert.deepEqual(outside, [], "nothing is fetched from outside the build and the stand-in");
  await context.close();
});

test("the page shell has no inline script, draws its boot screen and preloads the boot modules and libraries", async () => {
  const { page, context } = await newPage(env.browser);
  const answer = await page.request.get("/");
  const shell = await answer.text();
  const scripts = [...shell.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)];
  assert.equal(scripts.length, 1, "the entry module alone");
  assert.match(scripts[0]?.[1] ?? "", /type="module"[^>]*src="\/assets\/index-[\w-]+\.js"/);
  assert.equal(scripts[0]?.[2], "");
  const preloads = [
    ...shell.matchAll(/<link rel="modulepreload"[^>]*href="\/assets\/([\w-]+)-[\w-]+\.js"/g),
  ].map((match) => match[1]);
  for (const chunk of ["main", "react", "docking-layout", "push-analytics", "crash-reporting", "charts"])
    assert.ok(preloads.includes(chunk), `a module-preload link for the ${chunk} chunk`);
  // No stylesheet holds the first frame: the entry applies it once that frame is drawn.
  assert.doesNotMatch(shell, /<link rel="stylesheet"/);
  assert.match(shell, /<link rel="preload" as="style" crossorigin href="\/assets\/styles-[\w-]+\.css">/);
  assert.match(shell, /<div data-boot-screen="document"><svg [^>]+>.*<\/svg><p>&nbsp;<\/p><\/div>/);
  assert.match(shell, /<div id="root"><\/div>/);
  await context.close();
});

/** Holds every request for the chunk until `release` is called. */
async function holdChunk(page: Page, chunk: RegExp) {
  let release = () => {};
  const released = new Promise<void>((settle) => {
    release = settle;
  });
  await page.route(chunk, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

const spinner = (page: Page, selector: string) =>
  page.locator(`${selector} svg`).evaluate((svg) => {
    const box = svg.getBoundingClientRect();
    const screen = svg.parentElement as HTMLElement;
    // The centre, which the spin does not move.
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    return {
      x: Math.round(x),
      y: Math.round(y),
      onTop: document.elementFromPoint(x, y)?.closest("svg") === svg,
      colour: getComputedStyle(svg).color,
      spinning: svg.getAnimations().length > 0,
      background: getComputedStyle(screen).backgroundColor,
    };
  });

test("the document's boot screen shows before any script runs and gives way to the page's own where it stood", async () => {
  const { page, context } = await newPage(env.browser);
  const releaseBoot = await holdChunk(page, /\/assets\/main-[\w-]+\.js$/);
  const releaseShell = await holdChunk(page, /\/assets\/AppShell-[\w-]+\.js$/);
  await page.goto("/", { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() =>
    performance.getEntriesByType("paint").some((entry) => entry.name === "first-contentful-paint"),
  );
  const documents = await spinner(page, "[data-boot-screen]");
  assert.equal(await page.locator("#root > *").count(), 0, "painted with the boot modules still held");
  assert.deepEqual(
    { ...documents, x: undefined, y: undefined },
    {
      x: undefined,
      y: undefined,
      onTop: true,
      colour: "rgb(212, 168, 71)",
      spinning: true,
      background: "rgb(9, 9, 11)",
    },
  );
  await screenshot(page, "boot-document-screen");

  releaseBoot();
  const own = page.getByTestId("boot-screen");
  await own.getByText("Connecting…").waitFor();
  assert.deepEqual(await spinner(page, '[data-testid="boot-screen"]'), documents);
  assert.equal(
    await page.locator("[data-boot-screen]").isVisible(),
    false,
    "hidden once the root has content",
  );
  // Once the page's own has been drawn, the document's goes.
  await page.locator("[data-boot-screen]").waitFor({ state: "detached" });
  await screenshot(page, "boot-page-screen");

  releaseShell();
  await page.locator('#root [data-boundary="root"]').waitFor({ state: "attached" });
  await own.waitFor({ state: "detached" });
  await context.close();
});

test("a German browser sees German from the first screen on, with only its own texts loaded", async () => {
  const { page, requests, context } = await newPage(env.browser, { locale: "de-DE" });
  // Every text the root ever shows, from before the page's own scripts run.
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { seenTexts: string[] }).seenTexts = seen;
    new MutationObserver(() => {
      const text = document.getElementById("root")?.innerText.trim();
      if (text && seen.at(-1) !== text) seen.push(text);
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
  await page.goto("/");
  await page.getByText("Dein KI-Investment-Terminal.").waitFor();
  const seen = await page.evaluate(() => (window as unknown as { seenTexts: string[] }).seenTexts);
  assert.ok(
    seen.some((text) => text.includes("Dein KI-Investment-Terminal.")),
    "the record holds the screen",
  );
  for (const english of ["Your AI investing terminal.", "Get started", "Connecting…", "welcome.heading"])
    assert.ok(
      !seen.some((text) => text.includes(english)),
      `"${english}" never shows: ${JSON.stringify(seen)}`,
    );
  const texts = requests.map((url) => /\/assets\/texts-(\w+)-/.exec(url)?.[1]).filter((locale) => locale);
  assert.deepEqual([...new Set(texts)].sort(), ["de", "en"]);
  await context.close();
});

function isCloudAnalyticsStart(url: string): boolean {
  const { host, pathname } = new URL(url);
  return (
    (host === "firebase.googleapis.com" && pathname.endsWith("/webConfig")) ||
    (host === "www.googletagmanager.com" && pathname === "/gtag/js")
  );
}

test("a lazily loaded module that fails reloads once, then shows the boundary's panel", async () => {
  // The page's own worker would fetch the chunk past the page's routes.
  const { page, context } = await newPage(env.browser, { serviceWorkers: "block" });
  let loads = 0;
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) loads++;
  });
  let refused = 0;
  await page.route(/\/assets\/AppShell-[\w-]+\.js$/, (route) => {
    refused++;
    return route.fulfill({ status: 404, body: "gone" });
  });
  await page.goto("/");
  const panel = page.locator('#root [role="alert"]');
  await panel.waitFor({ state: "visible" });
  assert.equal(loads, 2, "one reload after the first failure, none after the second");
  assert.ok(refused >= 2);
  assert.equal(await page.evaluate(() => sessionStorage.getItem("zuvo:lazy-reload-once")), "1");
  await screenshot(page, "boot-lazy-failure-panel");

  // The chunk is back: the next boot loads it and clears the flag, so a later deployment gets its reload.
  await page.unroute(/\/assets\/AppShell-[\w-]+\.js$/);
  await page.reload();
  await page.locator('#root [data-boundary="root"]').waitFor({ state: "attached" });
  await page.waitForFunction(() => sessionStorage.getItem("zuvo:lazy-reload-once") === null);
  assert.equal(await page.locator('#root [role="alert"]').count(), 0);
  await context.close();
});

test("boot modules that stay missing reload the page once, then leave no spinner behind", async () => {
  const { page, context } = await newPage(env.browser, { serviceWorkers: "block" });
  let loads = 0;
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) loads++;
  });
  const errors: string[] = [];
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  await page.route(/\/assets\/main-[\w-]+\.js$/, (route) => route.fulfill({ status: 404, body: "gone" }));
  await page.goto("/", { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => sessionStorage.getItem("zuvo:lazy-reload-once") === "1");
  await page.locator("[data-boot-screen]").waitFor({ state: "detached" });
  assert.equal(loads, 2, "one reload after the first failure, none after the second");
  assert.ok(
    errors.some((text) => text.startsWith("[boot] the page could not start")),
    errors.join("\n"),
  );
  await context.close();
});

test("chromium trusts the stand-in's certificate through its CA alone", async () => {
  const { page, context } = await newPage(env.browser);
  const answer = await page.goto(`${env.standin.url}/__standin/health`);
  assert.equal(answer?.status(), 200);
  await context.close();

  // The same browser without the CA in its database refuses the stand-in: nothing is trusted globally.
  const untrusting = await launchBrowser({ trustStandin: false });
  try {
    const other = await untrusting.browser.newPage();
    await assert.rejects(other.goto(`${env.standin.url}/__standin/health`), /ERR_CERT_AUTHORITY_INVALID/);
  } finally {
    await untrusting.close();
  }
});
