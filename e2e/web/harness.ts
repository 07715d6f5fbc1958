// The web end-to-end harness: Debian's chromium (headless) driven by playwright-core against the
// web build on its fixed origin and the stand-in started in this process. Chromium trusts exactly
// the stand-in's test CA: it is the only entry of a fresh NSS database in a throw-away HOME.
import { execFileSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { type Browser, type BrowserContext, chromium, type Page } from "playwright-core";
import { INGEST_PORT, type IngestStub, startIngestStub } from "../../standin/ingest";
import {
  PRODUCT_ANALYTICS_PORT,
  type ProductAnalyticsStub,
  startProductAnalyticsStub,
} from "../../standin/productAnalytics";
import { AUTH_DATA_FILE } from "../../standin/routes/auth";
import { demoPassword as standinDemoPassword } from "../../standin/routes/authData";
import { DEFAULT_CA_DIR, STANDIN_PORT, type Standin, startStandin, WEB_ORIGIN } from "../../standin/server";
import { PAST_ONBOARDING_KEYS } from "../pastOnboarding";
import { type StaticServer, startStaticServer } from "./staticServer";

export const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const DIST_WEB = resolve(REPO_ROOT, "dist-web");
export const RESULTS_DIR = resolve(REPO_ROOT, "test-results");
export const CHROMIUM = process.env.ZUVO_CHROMIUM ?? "/usr/bin/chromium";
export const WEB_PORT = Number(new URL(WEB_ORIGIN).port);
const SERVICE_ORIGIN = `https://localhost:${STANDIN_PORT}/`;

export const CHROMIUM_FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  // The messaging SDK's two cloud hosts are the stand-in's emulation of them.
  `--host-resolver-rules=MAP firebaseinstallations.googleapis.com 127.0.0.1:${STANDIN_PORT},MAP fcmregistrations.googleapis.com 127.0.0.1:${STANDIN_PORT}`,
];

/** A HOME whose fresh NSS database holds the stand-in's CA as its only added trust anchor (or none). */
export function makeTrustHome(caFile: string | null = join(DEFAULT_CA_DIR, "ca.pem")): string {
  if (caFile && !existsSync(caFile)) {
    throw new Error(`no stand-in CA at ${caFile}: run bash standin/make-ca.sh build/standin-ca`);
  }
  const home = mkdtempSync(join(tmpdir(), "zuvo-e2e-home-"));
  const db = join(home, ".pki", "nssdb");
  mkdirSync(db, { recursive: true });
  execFileSync("certutil", ["-N", "-d", `sql:${db}`, "--empty-password"], { stdio: "ignore" });
  if (caFile) {
    execFileSync(
      "certutil",
      ["-A", "-d", `sql:${db}`, "-n", "Zuvo Stand-in Test CA", "-t", "C,,", "-i", caFile],
      {
        stdio: "ignore",
      },
    );
  }
  return home;
}

export interface LaunchedBrowser {
  browser: Browser;
  close(): Promise<void>;
}

/** Starts headless chromium with a fresh profile and the stand-in's CA as its only added trust anchor. */
export async function launchBrowser(
  options: { headless?: boolean; trustStandin?: boolean } = {},
): Promise<LaunchedBrowser> {
  const home = makeTrustHome(options.trustStandin === false ? null : undefined);
  const headless = options.headless ?? true;
  const flags = headless ? CHROMIUM_FLAGS : CHROMIUM_FLAGS.filter((flag) => flag !== "--headless");
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless,
    // Playwright gives every launch a fresh temporary profile (its own --user-data-dir).
    args: flags,
    env: { ...process.env, HOME: home },
  });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      rmSync(home, { recursive: true, force: true });
    },
  };
}

export interface TrackedPage {
  page: Page;
  context: BrowserContext;
  /** Every URL the page requested, in order. */
  requests: string[];
  /** console.error lines and uncaught page errors. */
  errors: string[];
}

/**
 * A page in a fresh context, with its requests and errors recorded; a device past its onboarding
 * unless `freshDevice`.
 */
export async function newPage(
  browser: Browser,
  options: { freshDevice?: boolean; serviceWorkers?: "block"; locale?: string } = {},
): Promise<TrackedPage> {
  const context = await browser.newContext({
    baseURL: WEB_ORIGIN,
    viewport: { width: 1440, height: 900 },
    ...(options.serviceWorkers ? { serviceWorkers: options.serviceWorkers } : {}),
    ...(options.locale ? { locale: options.locale } : {}),
  });
  if (!options.freshDevice) {
    await context.addInitScript((keys) => {
      for (const [key, value] of Object.entries(keys)) localStorage.setItem(key, value);
    }, PAST_ONBOARDING_KEYS);
  }
  const page = await context.newPage();
  const requests: string[] = [];
  const errors: string[] = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("console", (message) => {
    if (message.type() !== "error") return;
    // The browser reports each 4xx of the service (a 404 "nothing linked", a refused write) as a
    // failed resource; what the page makes of the answer is each test's to check. A file of the
    // page's own that fails to load still counts.
    const fromService = message.location().url.startsWith(SERVICE_ORIGIN);
    if (fromService && message.text().startsWith("Failed to load resource")) return;
    // The cloud analytics has no stand-in: its SDK says so when its hosts cannot be reached.
    if (isCloudAnalyticsOffline(message.location().url, message.text())) return;
    errors.push(message.text());
  });
  page.on("pageerror", (error) => {
    if (!isCloudAnalyticsOffline("", error.message)) errors.push(error.message);
  });
  return { page, context, requests, errors };
}

const CLOUD_ANALYTICS_HOST =
  /^https:\/\/(?:[\w-]+\.)*(?:googleapis\.com|googletagmanager\.com|google-analytics\.com)\//;

/** The cloud analytics SDK's own complaints that its service is out of reach. */
export function isCloudAnalyticsOffline(url: string, text: string): boolean {
  if (CLOUD_ANALYTICS_HOST.test(url) && text.startsWith("Failed to load resource")) return true;
  // Only outside hosts are out of reach here, and the boot test shows the cloud analytics is the one
  // the page asks (its beacons are reported without their address).
  if (text === "Failed to load resource: net::ERR_INTERNET_DISCONNECTED") return true;
  return /\((?:installations|analytics)\/[\w-]+\)/.test(text);
}

/** From the signed-out welcome screen to the sign-in form (login mode). */
export async function openSignIn(page: Page): Promise<void> {
  await page.getByTestId("welcome-sign-in").click();
  await page.locator("[data-testid='sign-in-screen'][data-mode='login']").waitFor();
}

/** Signs in with e-mail and password from the signed-out welcome screen; waits for the workspace. */
export async function signInWithEmail(page: Page, email: string, password: string): Promise<void> {
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill(email);
  await page.getByLabel("Password", { exact: true }).fill(password);
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
}

/** A new account through the sign-up form (its name made from `prefix` and the time); waits for the workspace. */
export async function registerWithEmail(page: Page, prefix: string): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(`${prefix}-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("workspace-frame").waitFor();
}

/** Runs a query in the command palette (Ctrl+K, type, Enter) and waits for the palette to close. */
export async function runInPalette(page: Page, query: string): Promise<void> {
  await page.keyboard.press("Control+K");
  const input = page.getByTestId("command-palette-input");
  await input.waitFor();
  await input.fill(query);
  await input.press("Enter");
  await page.getByTestId("command-palette").waitFor({ state: "detached" });
}

/** Saves a full-page screenshot as test-results/<name>.png and returns its path. */
export async function screenshot(page: Page, name: string): Promise<string> {
  mkdirSync(RESULTS_DIR, { recursive: true });
  const path = join(RESULTS_DIR, `${name.replace(/[^\w.-]+/g, "-")}.png`);
  await page.screenshot({ path, fullPage: true });
  return path;
}

/** The origins a page may load from: the web build's own and the stand-in's. */
/** The local configuration's crash-report ingestion, where the page's SDK sends. */
export const INGEST_ORIGIN = `https://localhost:${INGEST_PORT}`;
/** The local configuration's product-analytics host (its ingestion and its library files). */
export const PRODUCT_ORIGIN = `https://localhost:${PRODUCT_ANALYTICS_PORT}`;

export function isLocalRequest(url: string, standinUrl: string): boolean {
  const origin = new URL(url).origin;
  return (
    origin === WEB_ORIGIN ||
    origin === new URL(standinUrl).origin ||
    origin === INGEST_ORIGIN ||
    origin === PRODUCT_ORIGIN ||
    url.startsWith("data:") ||
    url.startsWith("blob:")
  );
}

/** The network namespace this process runs in: runs in different ones do not share ports. */
function networkNamespace(): string {
  try {
    return /\[(\d+)\]/.exec(readlinkSync("/proc/self/ns/net"))?.[1] ?? "host";
  } catch {
    return "host";
  }
}

const PORT_LOCK = join(tmpdir(), `zuvo-e2e-web-ports-${networkNamespace()}.lock`);
const PORT_LOCK_WAIT_MS = 15 * 60_000;

function lockHolderAlive(): boolean {
  try {
    const pid = Number(readFileSync(join(PORT_LOCK, "pid"), "utf8"));
    if (!Number.isInteger(pid) || pid <= 0) return false;
    process.kill(pid, 0);
    return true;
  } catch (error) {
    // EPERM: the process exists but is not ours to signal.
    return (error as NodeJS.ErrnoException).code === "EPERM";
  }
}

/**
 * The web origin and the stand-in's port are fixed (the build points at them), so environments in
 * one network namespace take turns: a lock folder holding the owner's pid, taken over when its
 * owner is gone.
 */
export async function acquirePortLock(): Promise<() => void> {
  const started = Date.now();
  let told = false;
  for (;;) {
    try {
      mkdirSync(PORT_LOCK);
      writeFileSync(join(PORT_LOCK, "pid"), String(process.pid));
      const release = () => rmSync(PORT_LOCK, { recursive: true, force: true });
      process.once("exit", release);
      return release;
    } catch {
      // A lock without a pid file yet is being taken right now; give its owner a moment.
      if (existsSync(join(PORT_LOCK, "pid")) && !lockHolderAlive()) {
        rmSync(PORT_LOCK, { recursive: true, force: true });
        continue;
      }
      if (Date.now() - started > PORT_LOCK_WAIT_MS)
        throw new Error(`the web e2e ports stay taken (${PORT_LOCK})`);
      if (!told) console.log("[e2e-web] waiting for another web e2e environment to finish");
      told = true;
      await new Promise((r) => setTimeout(r, 500));
    }
  }
}

/** Retries a start while its port is held by something outside the lock (a running `make run`, say). */
async function whenPortFree<T>(what: string, start: () => Promise<T>): Promise<T> {
  const started = Date.now();
  let told = false;
  for (;;) {
    try {
      return await start();
    } catch (error) {
      if ((error as NodeJS.ErrnoException).code !== "EADDRINUSE" || Date.now() - started > PORT_LOCK_WAIT_MS)
        throw error;
      if (!told) console.log(`[e2e-web] the ${what} port is in use; waiting for it`);
      told = true;
      await new Promise((r) => setTimeout(r, 500));
    }
  }
}

export interface WebE2E {
  standin: Standin;
  ingest: IngestStub;
  product: ProductAnalyticsStub;
  /** The stand-in's data folder: a restart on it keeps accounts and their lists. */
  dataDir: string;
  web: StaticServer;
  browser: Browser;
  close(): Promise<void>;
}

/** `root` when it holds a web build; a clear error when it does not. */
export function requireBuild(root: string): string {
  if (!existsSync(join(root, "index.html"))) {
    throw new Error(`no build in ${root}: run npx vite build (--mode web for dist-web/)`);
  }
  return root;
}

/**
 * The whole environment of one test file: stand-in, web server and browser. `recording` has the product-analytics stub turn session recording on, for the runs that look at
 * recordings; the others go without, as recording takes a share of every page's main thread.
 */
export async function startWebE2E(options: { root?: string; recording?: boolean } = {}): Promise<WebE2E> {
  const root = requireBuild(options.root ?? DIST_WEB);
  const release = await acquirePortLock();
  const dataDir = mkdtempSync(join(tmpdir(), "zuvo-e2e-data-"));
  const stops: (() => Promise<void>)[] = [];
  const close = async () => {
    for (const stop of stops.reverse()) await stop().catch(() => {});
    rmSync(dataDir, { recursive: true, force: true });
    release();
  };
  try {
    const standin = await whenPortFree("stand-in", () => startStandin({ dataDir, appConfig: "quiet" }));
    stops.push(() => standin.close());
    const ingest = await whenPortFree("ingest", () => startIngestStub());
    stops.push(() => ingest.close());
    const product = await whenPortFree("product analytics", () =>
      startProductAnalyticsStub({ quiet: true, recording: options.recording === true }),
    );
    stops.push(() => product.close());
    const web = await whenPortFree("web", () => startStaticServer({ root, port: WEB_PORT }));
    stops.push(() => web.close());
    const launched = await launchBrowser();
    stops.push(() => launched.close());
    return { standin, ingest, product, dataDir, web, browser: launched.browser, close };
  } catch (error) {
    await close();
    throw error;
  }
}

/** The demo account's password, as the stand-in of this data folder knows it. */
export function demoPassword(dataDir: string): string {
  return standinDemoPassword(join(dataDir, AUTH_DATA_FILE));
}

/** Pauses the page's clock a moment ahead of its current time, asking again if that moment passed meanwhile. */
export async function pauseClockSoon(page: Page): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + 3_000);
      return;
    } catch (error) {
      if (attempt === 3) throw error;
    }
  }
}

/**
 * Moves the page's clock on by `ms` in jumps of `jumpMs`, each timer due within a jump firing once
 * at its end: a timer whose period is a whole number of jumps (the 15 s and 30 s polls for the
 * default of 5 s) fires as often as when every moment is run, and a faster one at least once a
 * jump, while animation frames and short UI timers cost one call a jump instead of sixty a second.
 */
export async function advanceClock(page: Page, ms: number, jumpMs = 5_000): Promise<void> {
  if (!(jumpMs > 0)) throw new Error(`advanceClock: a jump must be longer than 0 ms, not ${jumpMs}`);
  for (let left = ms; left > 0; left -= jumpMs) await page.clock.fastForward(Math.min(left, jumpMs));
}
