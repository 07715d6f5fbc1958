// The brokerage link in Chromium against the stand-in: the demo account connects, goes through
// the stand-in's consent page and comes back to its positions grouped by account beside the
// manual holdings, whose total stays as it was (the partner offers under the card go once linked);
// a sync the service refuses shows its error.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import {
  demoPassword,
  newPage,
  openSignIn,
  screenshot,
  startWebE2E,
  type TrackedPage,
  type WebE2E,
} from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser);
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

test("connecting goes through the consent page and shows the linked positions beside the manual ones", async () => {
  const { page } = tracked;
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.getByTestId("holding-row-AAPL").waitFor();
  const manualTotal = (await page.getByTestId("portfolio-total-value").textContent())?.replace(/[^\d.]/g, "");

  const offers = page.getByTestId("brokerage-section").getByTestId("partner-offers");
  await offers.getByRole("button", { name: "Open an account with Alpaca" }).waitFor();
  await offers.scrollIntoViewIfNeeded();
  await screenshot(page, "brokerage-partner-offers");

  const consent = page.waitForRequest((r) => r.url().includes("/brokerage/consent?token="));
  await page.getByTestId("brokerage-section").getByTestId("connect-broker").click();
  await consent;
  await page.waitForURL((url) => !url.href.includes("/brokerage/consent"));

  await page.getByTestId("explorer").getByRole("button", { name: "Portfolio" }).click();
  await page.getByTestId("connected-row-MSFT").waitFor();
  assert.equal(await page.locator('[data-testid^="account-group-"]').count(), 3);
  assert.equal(await page.getByTestId("partner-offers").count(), 0);
  const after = (await page.getByTestId("portfolio-total-value").textContent())?.replace(/[^\d.]/g, "");
  // Prices move a little per read; the linked $66,550 must never be added in.
  assert.ok(
    Math.abs(Number(after) - Number(manualTotal)) < Number(manualTotal) * 0.02,
    `${manualTotal} -> ${after}`,
  );
  await page
    .getByTestId("source-summary")
    .getByText(/AAPL appear in both sources/)
    .waitFor();
  await screenshot(page, "brokerage-connected");

  // Refused every time, retries included.
  env.standin.script({ method: "POST", path: "/brokerage/sync", status: 500, body: {} });
  await page.getByTestId("brokerage-sync").click();
  await page.getByTestId("brokerage-error").waitFor();
  assert.notEqual(((await page.getByTestId("brokerage-error").textContent()) ?? "").trim(), "");
});
