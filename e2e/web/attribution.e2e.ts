// Attribution, product analytics and crash reporting in Chromium against the stand-in: a sign-up
// opened from a campaign address is reported once, the opt-out keeps product analytics from
// loading at all, session recordings hold neither portfolio amounts nor the e-mail, and an error
// thrown on a page served from another loopback host reaches crash reporting without the user's
// personal fields.
import assert from "node:assert/strict";
import { createServer, request } from "node:http";
import { after, before, test } from "node:test";
import { gunzipSync } from "node:zlib";
import { OTHER_HOST_WEB_ORIGIN } from "../../standin/pageListener";
import {
  demoPassword,
  newPage,
  PRODUCT_ORIGIN,
  registerWithEmail,
  screenshot,
  signInWithEmail,
  startWebE2E,
  type WebE2E,
} from "./harness";

let env: WebE2E;

before(async () => {
  env = await startWebE2E({ recording: true });
});

after(async () => {
  await env?.close();
});

async function until<T>(what: string, probe: () => T | undefined, timeoutMs = 15_000): Promise<T> {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = probe();
    if (value !== undefined) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** A recording's body with each gzipped part (the library packs snapshots that way) as its text. */
function openedSnapshots(value: unknown): unknown {
  if (typeof value === "string" && value.startsWith("\x1f\x8b"))
    return gunzipSync(Buffer.from(value, "latin1")).toString("utf8");
  if (Array.isArray(value)) return value.map(openedSnapshots);
  if (value && typeof value === "object")
    return Object.fromEntries(Object.entries(value).map(([key, part]) => [key, openedSnapshots(part)]));
  return value;
}

const signupReports = () =>
  env.standin.log().filter((r) => r.method === "POST" && r.path === "/attribution/signup");

test("a sign-up opened with a campaign address is reported once, and not again on the next load", async () => {
  const { page, context } = await newPage(env.browser);
  await page.goto("/?utm_source=news%20letter&utm_campaign=spring");
  await page.getByTestId("welcome-sign-in").waitFor();
  await registerWithEmail(page, "campaign");
  const [report] = await until("the sign-up report", () =>
    signupReports().length > 0 ? signupReports() : undefined,
  );
  assert.deepEqual(JSON.parse(report?.body ?? "{}"), {
    acquisitionSource: "newsletter",
    utmSource: "newsletter",
    utmCampaign: "spring",
  });
  assert.match(String(report?.headers.authorization), /^Bearer /);
  // The next load's session has had its chance to report once the ping of that load arrived.
  const pings = () => env.standin.log().filter((r) => r.path === "/sessions/ping");
  const before = pings().length;
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await until("the next load's ping", () => (pings().length > before ? true : undefined));
  assert.equal(signupReports().length, 1);
  await screenshot(page, "attribution-after-signup");
  await context.close();
});

test("an error thrown on a page of another loopback host arrives without e-mail, IP or user name", async () => {
  // The same build served from 127.0.0.2: crash reporting drops only localhost pages.
  const target = new URL(env.web.origin);
  const proxy = createServer((req, res) => {
    const upstream = request(
      { host: "127.0.0.1", port: target.port, path: req.url, method: req.method, headers: req.headers },
      (answer) => {
        res.writeHead(answer.statusCode ?? 502, answer.headers);
        answer.pipe(res);
      },
    );
    upstream.on("error", () => res.writeHead(502).end());
    req.pipe(upstream);
  });
  const other = new URL(OTHER_HOST_WEB_ORIGIN);
  await new Promise<void>((done) => proxy.listen(Number(other.port), other.hostname, done));
  const { page, context } = await newPage(env.browser);
  try {
    await page.goto(`${OTHER_HOST_WEB_ORIGIN}/`);
    await page.getByTestId("welcome-sign-in").waitFor();
    await page.evaluate(() => {
      setTimeout(() => {
        throw new Error("thrown for the crash e2e");
      });
    });
    const event = await until("the crash report", () =>
      env.ingest.envelopes
        .flatMap((envelope) => envelope.items)
        .filter((line) => line.includes("thrown for the crash e2e"))
        .map((line) => JSON.parse(line) as Record<string, unknown>)
        .find((item) => "exception" in item),
    );
    assert.equal(event.release, "zuvo-terminal@1.1.23");
    assert.deepEqual((event.tags as Record<string, string>).platform, "web");
    const user = (event.user ?? {}) as Record<string, unknown>;
    for (const field of ["email", "ip_address", "username"]) assert.equal(user[field], undefined, field);
    assert.equal((event.request as { url: string }).url, `${OTHER_HOST_WEB_ORIGIN}/`);
  } finally {
    await context.close();
    await new Promise<void>((done) => proxy.close(() => done()));
  }
});

test("product analytics receives the page's events, and nothing once the user opted out", async () => {
  const pings = () => env.standin.log().filter((r) => r.path === "/sessions/ping").length;
  // The opted-out page's own requests: a page closed before it may still deliver its leaving flush.
  const sent: string[] = [];
  const visit = async (optedOut: boolean) => {
    const { page, context } = await newPage(env.browser);
    if (optedOut) {
      await context.addInitScript(() => localStorage.setItem("zuvo:analytics-opt-out", "true"));
      context.on("request", (request) => sent.push(request.url()));
    }
    const before = pings();
    await page.goto("/");
    await page.getByTestId("welcome-sign-in").waitFor();
    await until("the load's ping", () => (pings() > before ? true : undefined));
    return { page, context };
  };
  const open = await visit(false);
  await until("product events", () =>
    env.product.requests.some((r) => r.path === "/e/") ? true : undefined,
  );
  await open.context.close();

  const out = await visit(true);
  await out.page.evaluate(() => new Promise((r) => setTimeout(r, 1_500)));
  assert.ok(
    sent.some((url) => url.endsWith("/sessions/ping")),
    "the opted-out page's requests are seen",
  );
  assert.deepEqual(
    sent.filter(
      (url) => url.startsWith(PRODUCT_ORIGIN) || new URL(url).pathname.endsWith("/analytics/event"),
    ),
    [],
  );
  assert.equal(await out.page.evaluate(() => "posthog" in window), false);
  await out.context.close();
});

test("no recording holds a portfolio amount or the e-mail", async () => {
  const email = "demo@zuvo.local";
  const { page, context } = await newPage(env.browser);
  env.product.requests.length = 0;
  await page.goto("/");
  await signInWithEmail(page, email, demoPassword(env.dataDir));
  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.getByTestId("holding-row-AAPL").waitFor();
  const shown = await page
    .locator(
      "[data-testid='portfolio-total-value'], [data-testid='portfolio-total-pl'], [data-testid^='holding-row-']",
    )
    .allInnerTexts();
  const amounts = shown.flatMap((text) => text.match(/\$[\d,]+\.\d{2}/g) ?? []);
  assert.ok(amounts.length > 5, `amounts on screen: ${amounts}`);
  await screenshot(page, "recording-portfolio");

  // What the recording listener received, its gzipped snapshot parts opened, once it holds the
  // portfolio's own elements.
  const recorded = () =>
    JSON.stringify(
      env.product.requests.filter((r) => r.path.startsWith("/s/")).map((r) => openedSnapshots(r.body)),
    );
  const recording = await until(
    "a recording of the portfolio",
    () => {
      const text = recorded();
      return text.includes("portfolio-total-value") && text.includes("holding-row-AAPL") ? text : undefined;
    },
    30_000,
  );
  assert.ok(!recording.includes(email), "a recording holds the e-mail");
  for (const amount of amounts) {
    assert.ok(!recording.includes(amount), `a recording holds the amount ${amount}`);
    // The bare figure too, where it is long enough not to match a style value by chance.
    const figure = amount.replace(/[^\d.]/g, "");
    if (figure.replace(".", "").length >= 5)
      assert.ok(!recording.includes(figure), `a recording holds the figure ${figure}`);
  }
  await context.close();
});
