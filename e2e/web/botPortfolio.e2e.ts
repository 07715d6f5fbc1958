// The bot portfolios in Chromium against the stand-in: the administrator opens the tab from the
// explorer, switches portfolio and opens a trade's detail; the demo account never asks for a bot
// and has no shortcut; the public track record goes out without credentials and, scripted dark,
// says it is not live yet.
import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { AUTH_DATA_FILE } from "../../standin/routes/auth";
import { ADMIN_EMAIL, adminPassword } from "../../standin/routes/authData";
import { demoPassword, newPage, screenshot, signInWithEmail, startWebE2E, type WebE2E } from "./harness";

let env: WebE2E;

before(async () => {
  env = await startWebE2E();
});

after(async () => {
  await env?.close();
});

// Other dashboard widgets still ask the stand-in for lists it does not serve; those load failures
// are theirs. Every other console error and page error counts.
const ownErrors = (errors: string[]) => errors.filter((e) => !e.startsWith("Failed to load resource"));

const botRequests = (since = 0) =>
  env.standin
    .log()
    .slice(since)
    .filter((r) => r.path.startsWith("/bot/"));

test("the administrator opens the bot portfolio from the explorer, switches portfolio and reads a trade", async () => {
  const { page, errors, context } = await newPage(env.browser);
  try {
    await page.goto("/");
    await signInWithEmail(page, ADMIN_EMAIL, adminPassword(join(env.dataDir, AUTH_DATA_FILE)));
    await page.getByTestId("explorer").getByRole("button", { name: "Zuvo AI Portfolio" }).click();
    const panel = page.getByTestId("bot-portfolio");
    await panel.waitFor();
    await panel.getByTestId("bot-nav").getByText("$108,420.00").waitFor();
    await panel.getByTestId("position-row").first().waitFor();
    await panel.getByTestId("recent-trades").getByTestId("trade-card").first().waitFor();
    assert.equal(await page.getByTestId("bot-tab-status").getAttribute("title"), "Status: ACTIVE");
    await screenshot(page, "bot-portfolio-overview");

    await panel.locator('[data-portfolio-id="bot-crypto"]').click();
    await panel.getByText("NAV · Crypto").waitFor();
    await panel.getByText("Killed").waitFor();
    assert.equal(await page.getByTestId("bot-tab-status").getAttribute("title"), "Kill switch active");
    await screenshot(page, "bot-portfolio-crypto");
    assert.ok(botRequests().some((r) => r.path === "/bot/portfolio/bot-crypto/positions"));

    await panel.locator('[data-portfolio-id="bot-stocks"]').click();
    await panel.getByRole("button", { name: "Trades", exact: true }).click();
    await panel.getByText("50 loaded").waitFor();
    await panel.getByRole("button", { name: "Load more →" }).click();
    await panel.getByText("100 loaded").waitFor();
    await panel.getByTestId("trade-row").first().click();
    const dialog = page.getByTestId("trade-detail");
    await dialog.getByTestId("committee").waitFor();
    await dialog.getByText("Risk (chair)").waitFor();
    await screenshot(page, "bot-portfolio-trade-detail");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    // The plain-text thesis with a tag reads as text in the table's page and runs nothing.
    await panel.getByRole("button", { name: "Overview" }).click();
    await panel
      .getByText(/onerror/)
      .first()
      .waitFor();
    assert.equal(await page.evaluate(() => (window as { __botXss?: number }).__botXss), undefined);

    await panel.getByRole("button", { name: "Planned" }).click();
    await panel.getByTestId("planned-event").first().waitFor();
    await screenshot(page, "bot-portfolio-planned");
    assert.deepEqual(ownErrors(errors), []);
  } finally {
    await context.close();
  }
});

test("the demo account has no shortcut and its session sends no bot request", async () => {
  const { page, errors, context } = await newPage(env.browser);
  try {
    const since = env.standin.log().length;
    await page.goto("/");
    await signInWithEmail(page, "demo@zuvo.local", demoPassword(env.dataDir));
    const explorer = page.getByTestId("explorer");
    await explorer.getByRole("button", { name: "Portfolio" }).waitFor();
    // The explorer has rendered its shortcuts with the access decided.
    await explorer.getByRole("button", { name: "Research" }).waitFor();
    assert.equal(await explorer.getByRole("button", { name: "Zuvo AI Portfolio" }).count(), 0);
    assert.ok(
      env.standin
        .log()
        .slice(since)
        .some((r) => r.path === "/auth/login"),
    );
    assert.deepEqual(botRequests(since), []);
    assert.deepEqual(ownErrors(errors), []);
  } finally {
    await context.close();
  }
});

test("the public track record is fetched without credentials, drawn, and dark when the service says 404", async () => {
  const { page, context } = await newPage(env.browser);
  try {
    const since = env.standin.log().length;
    await page.goto("/track-record");
    await page.getByTestId("track-portfolio").nth(1).waitFor();
    await page.getByTestId("equity-curve").first().waitFor();
    const publicRequests = env.standin
      .log()
      .slice(since)
      .filter((r) => r.path === "/public/bot/track-record");
    assert.equal(publicRequests.length, 1);
    assert.equal(publicRequests[0]!.headers.authorization, undefined);
    assert.equal(publicRequests[0]!.headers["x-client"], undefined);
    assert.equal(await page.getByTestId("benchmark-line").count(), 4);
    // The losing bot is drawn in rose; published texts stay text.
    assert.equal(await page.getByTestId("equity-line").nth(1).getAttribute("stroke"), "#fb7185");
    await page.getByText("<b>Not investment advice.</b>", { exact: false }).waitFor();
    await page.getByTestId("track-trade").first().getByRole("button").click();
    await page.getByText("<script>alert(1)</script>", { exact: false }).first().waitFor();
    await screenshot(page, "track-record");

    env.standin.script({
      method: "GET",
      path: "/public/bot/track-record",
      status: 404,
      body: { message: "Not Found" },
      times: 1,
    });
    await page.reload();
    await page
      .getByTestId("track-record-dark")
      .getByText("The public track record is not live yet.")
      .waitFor();
    await screenshot(page, "track-record-dark");
  } finally {
    await context.close();
  }
});
