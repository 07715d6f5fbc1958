// The chat rail in Chromium against the stand-in: ask a question, watch the answer stream in with
// its tool step, open one of its two sources (the link leaves through the opener with its URL),
// then close the tab and reopen the conversation from the history. The web build is made here,
// from the current tree, into a folder of its own.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { build } from "vite";
import { type Standin, startStandin } from "../../standin/server";
import {
  acquirePortLock,
  type LaunchedBrowser,
  launchBrowser,
  newPage,
  REPO_ROOT,
  screenshot,
  type TrackedPage,
  WEB_PORT,
} from "./harness";
import { type StaticServer, startStaticServer } from "./staticServer";

const QUESTION = "How is NVDA doing today?";

declare global {
  interface Window {
    __openedUrls?: { url: string; target: string; features: string }[];
  }
}

let workDir: string;
let release: () => void;
let standin: Standin;
let web: StaticServer;
let launched: LaunchedBrowser;
let tracked: TrackedPage;

before(async () => {
  workDir = mkdtempSync(join(tmpdir(), "zuvo-chat-panel-e2e-"));
  const site = join(workDir, "site");
  await build({
    configFile: join(REPO_ROOT, "vite.config.ts"),
    mode: "web",
    logLevel: "warn",
    build: { outDir: site, emptyOutDir: true },
  });
  release = await acquirePortLock();
  standin = await startStandin({ dataDir: join(workDir, "data") });
  web = await startStaticServer({ root: site, port: WEB_PORT });
  launched = await launchBrowser();
  tracked = await newPage(launched.browser);
  // The web build opens links with window.open: record them instead of leaving for the network.
  await tracked.context.addInitScript(() => {
    window.__openedUrls = [];
    window.open = (url?: string | URL, target?: string, features?: string) => {
      window.__openedUrls!.push({ url: String(url), target: target ?? "", features: features ?? "" });
      return null;
    };
  });
});

after(async () => {
  await tracked?.context.close();
  await launched?.close();
  await web?.close();
  await standin?.close();
  release?.();
  rmSync(workDir, { recursive: true, force: true });
});

async function signUp(page: Page): Promise<void> {
  await page.goto("/");
  await page.getByTestId("sign-in-screen").waitFor();
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  await form.getByLabel("Email").fill(`chat-${Date.now()}@example.com`);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("workspace-frame").waitFor();
}

test("a question streams in with its tool step and two sources; a source opens outside the page", async () => {
  const { page, errors } = tracked;
  await signUp(page);
  const rail = page.getByTestId("chat-panel");
  await rail.getByTestId("chat-welcome").waitFor();
  await screenshot(page, "chat-panel-welcome");

  const input = rail.getByTestId("chat-input");
  await input.fill(QUESTION);
  await input.press("Shift+Enter");
  assert.equal(await input.inputValue(), `${QUESTION}\n`, "Shift+Enter adds a line");
  await input.press("Backspace");
  await input.press("Enter");

  // While it streams: the live line with the step's chip, the tab's pulsing dot.
  await rail.locator('[data-testid="answer"][data-streaming="true"]').waitFor();
  await rail.getByTestId("tab-streaming").waitFor();
  await rail
    .getByTestId("tool-step-chips")
    .getByText(/get_realtime_quote \(NVDA\)/)
    .waitFor();
  await screenshot(page, "chat-panel-streaming");

  const answer = rail.locator('[data-testid="answer"][data-streaming="false"]');
  await answer.waitFor({ timeout: 20_000 });
  await answer.getByRole("table").waitFor();
  assert.match((await answer.textContent()) ?? "", /Here is a quick read on NVDA/);
  await rail.getByTestId("suggestion-chips").getByText("What are the risks for NVDA?").waitFor();
  assert.equal(await rail.getByTestId("tab-streaming").count(), 0);
  assert.equal(await rail.getByRole("tab").first().textContent(), QUESTION);

  await answer.getByRole("button", { name: "Analyzed 2 sources" }).click();
  await answer.getByText("NVDA: what moved this week").waitFor();
  await screenshot(page, "chat-panel-answer");
  await answer.getByRole("button", { name: /NVDA quote and history/ }).click();
  const opened = await page.evaluate(() => window.__openedUrls ?? []);
  assert.deepEqual(opened, [
    { url: "https://markets.example.test/quote/nvda", target: "_blank", features: "noopener,noreferrer" },
  ]);
  assert.deepEqual(
    errors.filter(
      (e) => !/favicons|ERR_NAME_NOT_RESOLVED|ERR_INTERNET_DISCONNECTED|Failed to load resource/.test(e),
    ),
    [],
  );
});

test("after closing its tab, the conversation comes back from the history", async () => {
  const { page } = tracked;
  const rail = page.getByTestId("chat-panel");
  // The history lists the conversation once the service has stored the exchange.
  await rail.getByRole("button", { name: "Conversation history" }).click();
  const history = rail.getByTestId("chat-history");
  await history.getByText(QUESTION).waitFor();
  await rail.getByRole("button", { name: "Conversation history" }).click();

  await rail.getByRole("button", { name: `Close ${QUESTION}` }).click();
  await rail.getByTestId("chat-welcome").waitFor();
  assert.equal(await rail.getByRole("tab").count(), 1);

  await rail.getByRole("button", { name: "Conversation history" }).click();
  await history.getByRole("button", { name: new RegExp(QUESTION.replace("?", "\\?")) }).click();
  await history.waitFor({ state: "detached" });
  assert.equal(await rail.getByRole("tab").count(), 2);
  const answer = rail.locator('[data-testid="answer"]');
  await answer.getByRole("table").waitFor();
  assert.match((await answer.textContent()) ?? "", /Here is a quick read on NVDA/);
  await rail.getByTestId("user-message").getByText(QUESTION).waitFor();
  await screenshot(page, "chat-panel-reopened");
});
