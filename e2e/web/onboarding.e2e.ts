// A device that has seen nothing, in Chromium against the stand-in: the two introduction steps
// (resumed after a reload), registration beside the live desk preview, the first desk, and the
// welcome tour that starts once, moves on with Ctrl+K and does not come back after a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { newPage, screenshot, startWebE2E, type TrackedPage, type WebE2E } from "./harness";

let env: WebE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startWebE2E();
  tracked = await newPage(env.browser, { freshDevice: true });
});

after(async () => {
  await tracked?.context.close();
  await env?.close();
});

const card = () => tracked.page.getByTestId("tour-card");

test("a fresh device goes from the introduction through registration to the macro desk", async () => {
  const { page } = tracked;
  await page.goto("/");
  const flow = page.getByTestId("onboarding-flow");
  await flow.and(page.locator("[data-step='welcome']")).waitFor();
  await page.getByText("The terminal for the next decade of markets.").waitFor();
  // The stand-in's overview fills the US row with live quotes; its thin European row shows samples.
  await page.getByTestId("band-us").getByText("SPY").first().waitFor();
  await page.getByTestId("band-eu").getByText("Example").waitFor();
  await page.getByTestId("band-fx").getByText("BTC").first().waitFor();
  // The pitch and the carousel fade in after the headline.
  await page.waitForFunction(
    () =>
      getComputedStyle(
        document.querySelector("[data-testid='onboarding-carousel']")?.parentElement ?? document.body,
      ).opacity === "1",
  );
  await screenshot(page, "onboarding-intro-welcome");

  await page.getByTestId("onboarding-continue").click();
  await page.locator("[data-testid='onboarding-flow'][data-step='proof']").waitFor();
  await page.getByTestId("onboarding-scenario-btc").click();
  await page.getByText("› Scanning on-chain flows · exchange net outflow 24h").waitFor();
  await page.getByTestId("onboarding-answer").getByText("Not financial advice.").waitFor();
  await screenshot(page, "onboarding-intro-proof");

  // A reload resumes at the proof step.
  await page.reload();
  await page.locator("[data-testid='onboarding-flow'][data-step='proof']").waitFor();
  await page.getByTestId("onboarding-continue").click();

  const auth = page.locator("[data-testid='sign-in-screen'][data-mode='register']");
  await auth.waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo-onboarding-v3-step")), null);
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo-v3-tour-completed")), "1");
  await page.getByTestId("desk-preview").waitFor();
  await page.getByTestId("desk-preview-audit").getByText("Not a recommendation.", { exact: false }).waitFor();
  await screenshot(page, "onboarding-sign-in");

  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(`newcomer-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();

  await page.getByTestId("template-picker-onboarding").waitFor();
  assert.equal(await page.getByTestId("onboarding-template-macro").getAttribute("aria-checked"), "true");
  await screenshot(page, "onboarding-desk-picker");
  await page.getByTestId("onboarding-template-continue").click();
  await page.getByTestId("workspace-frame").waitFor();
  // The macro desk's own cells are on the dashboard.
  await page.locator('[data-widget-id="energy-panel"]').waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:onboarding-template-shown")), "1");
});

test("the welcome tour starts by itself once, moves on with Ctrl+K, and an Escape for the palette leaves it running", async () => {
  const { page } = tracked;
  await card().getByText("Welcome to Zuvo").waitFor();
  assert.equal(await page.evaluate(() => localStorage.getItem("zuvo:tour:welcome:v1")), "done");
  assert.equal(await card().getAttribute("data-centred"), "true");
  await screenshot(page, "onboarding-tour-welcome");

  await card().getByRole("button", { name: "Show me" }).click();
  await card().getByText("Drag assets into chat").waitFor();
  await card().getByRole("button", { name: "Got it" }).click();
  await card().getByText("Two speeds, plus live sources").waitFor();
  await card().getByRole("button", { name: "Got it" }).click();
  await card().getByText("⌘K is your remote").waitFor();
  // No element carries this step's anchor: the card is centred on a full veil.
  assert.equal(await card().getAttribute("data-centred"), "true");
  await page.getByTestId("tour-veil").waitFor();

  await page.keyboard.press("Control+k");
  await page.locator("[data-onboarding='cmdk-input']").waitFor();
  await card().getByText("You're set").waitFor();
  // This Escape closes the palette only.
  await page.keyboard.press("Escape");
  await page.locator("[data-onboarding='cmdk-input']").waitFor({ state: "detached" });
  await card().getByText("You're set").waitFor();
  await screenshot(page, "onboarding-tour-finale");
  // With no dialog open, Escape skips the tour.
  await page.keyboard.press("Escape");
  await card().waitFor({ state: "detached" });
});

test("after a reload the welcome tour does not start again", async () => {
  const { page } = tracked;
  await page.clock.install();
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await page.clock.runFor(5_000);
  assert.equal(await page.getByTestId("tour-card").count(), 0);
});

test("an overview the service refuses leaves every band to its samples, marked as examples", async () => {
  // Every start of the page meets the refusal (it may boot more than once).
  env.standin.script({
    method: "GET",
    path: "/dashboard/market-overview",
    status: 500,
    body: { message: "down" },
    times: 10,
  });
  const asked = () => env.standin.log().filter((r) => r.path === "/dashboard/market-overview").length;
  const before = asked();
  const fresh = await newPage(env.browser, { freshDevice: true });
  try {
    await fresh.page.goto("/");
    await fresh.page.getByTestId("onboarding-carousel").waitFor();
    await fresh.page.waitForFunction(() => document.readyState === "complete");
    while (asked() === before) await fresh.page.waitForTimeout(100);
    for (const band of ["band-us", "band-fx", "band-eu"]) {
      await fresh.page.getByTestId(band).getByText("Example").waitFor();
    }
    // Samples only: the stand-in's own index quotes never show.
    await fresh.page.getByTestId("band-us").getByText("AAPL").first().waitFor();
    assert.equal(await fresh.page.getByTestId("band-us").getByText("QQQ").count(), 0);
  } finally {
    await fresh.context.close();
  }
});
