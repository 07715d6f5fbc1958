// The dashboard's AI menus and the morning brief card in Chromium against the stand-in: a menu
// option opens its labelled chat tab and sends its prompt to its agent; the demo account's brief
// is written once at first sight and goes to the chat from "Discuss in Zuvo AI".
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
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

async function signInAsDemo(page: Page): Promise<void> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
  await page.getByTestId("dashboard-panel").waitFor();
}

const chatBodies = () =>
  env.standin
    .log()
    .filter((r) => r.method === "POST" && r.path === "/chat/stream")
    .map((r) => JSON.parse(r.body) as { forceAgent?: string; messages: { role: string; content: string }[] });

const generateRequests = () =>
  env.standin.log().filter((r) => r.method === "POST" && r.path === "/briefing/morning/generate");

test("the brief is written once at first sight; a menu option and Discuss each open a labelled chat tab", async () => {
  const { page } = tracked;
  await signInAsDemo(page);

  const brief = page.getByTestId("morning-brief");
  await brief.scrollIntoViewIfNeeded();
  await brief.getByTestId("brief-structured").waitFor({ timeout: 15_000 });
  await brief.getByText(/^Morning Brief — /).waitFor();
  await brief.getByTestId("brief-names").waitFor();
  assert.equal(generateRequests().length, 1);
  assert.equal(generateRequests()[0]!.query, "?type=morning");
  await screenshot(page, "widget-ai-morning-brief");

  // The earnings widget's menu: its pod, the recommended option, and the tab it opens.
  const earnings = page.locator('[data-widget-id="earnings"]');
  await earnings.scrollIntoViewIfNeeded();
  await earnings.getByTestId("widget-ai-button").click();
  const menu = earnings.getByRole("menu");
  await menu.getByText("Company Fundamentals Pod").waitFor();
  assert.ok(await earnings.evaluate((item) => item.classList.contains("widget-ai-menu-open")));
  await screenshot(page, "widget-ai-menu-open");
  await menu.getByRole("menuitem", { name: /Earnings Path/ }).click();
  assert.equal(await earnings.getByRole("menu").count(), 0);

  const rail = page.getByTestId("chat-panel");
  await rail.getByRole("tab", { name: "Earnings Path - Earnings Calendar" }).waitFor();
  const answer = rail.locator('[data-testid="answer"][data-streaming="false"]').last();
  await answer.waitFor({ timeout: 20_000 });
  assert.match((await answer.textContent()) ?? "", /6\) Bloomberg QA verdict/);
  const [sent] = chatBodies();
  assert.equal(sent?.forceAgent, "earnings_analyst");
  assert.match(sent?.messages.at(-1)?.content ?? "", /^\[Widget Context: Earnings Calendar \| earnings\]\n/);
  assert.match(sent?.messages.at(-1)?.content ?? "", /Evaluate earnings momentum via surprise quality/);
  await screenshot(page, "widget-ai-answer");

  await brief.scrollIntoViewIfNeeded();
  await brief.getByRole("button", { name: "Discuss in Zuvo AI" }).click();
  await rail.getByRole("tab", { name: "Morning Brief" }).waitFor();
  await rail.locator('[data-testid="answer"][data-streaming="false"]').last().waitFor({ timeout: 20_000 });
  const discussed = chatBodies().at(-1)!;
  assert.equal(discussed.forceAgent, undefined);
  assert.match(
    discussed.messages.at(-1)!.content,
    /^Here is my Morning Brief for today:\n\n## Morning Brief — /,
  );
  assert.equal(generateRequests().length, 1, "the card does not write the brief again");
});
