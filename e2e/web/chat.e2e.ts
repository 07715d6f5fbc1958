// The chat store in Chromium against the stand-in: ask, watch the answer stream in, stop a second
// one mid-way, restart the page — both answers come back, none streaming. The chat panel does not
// exist yet, so the store (built with the web build's configuration) runs in a small page of its
// own that prints the tabs as text; the test drives the store from the page.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { build } from "vite";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import type { ChatState } from "../../web/chat";
import { type LaunchedBrowser, launchBrowser, newPage, REPO_ROOT, screenshot, WEB_PORT } from "./harness";
import { type StaticServer, startStaticServer } from "./staticServer";

const OWNER = "e2e-chat-user";

const ENTRY = `
import { useChatStore } from ${JSON.stringify(join(REPO_ROOT, "web/chat/index.ts"))};
import { configureApiAuth } from ${JSON.stringify(join(REPO_ROOT, "web/session/api/index.ts"))};
// The signed-in user's token, as the session store would give it.
configureApiAuth({
  getAccessToken: () => sessionStorage.getItem("chat-e2e-token"),
  getRefreshToken: () => null,
  onTokenRefreshed: async () => {},
  onAuthFailed: () => {},
});
const view = document.getElementById("view");
const render = () => {
  const s = useChatStore.getState();
  view.textContent = s.tabs
    .map((t) => "# " + t.title + (t.isStreaming ? " (streaming)" : "") + (t.id === s.activeTabId ? " *" : "") + "\\n" +
      t.messages.map((m) => m.role + ": " + m.content).join("\\n"))
    .join("\\n\\n");
};
useChatStore.subscribe(render);
render();
window.chatE2E = { store: useChatStore };
`;

const PAGE =
  '<!doctype html><meta charset="utf-8"><title>chat e2e</title><link rel="icon" href="data:,">' +
  '<pre id="view" style="font: 13px monospace; white-space: pre-wrap; padding: 16px"></pre>' +
  '<script type="module" src="/chat-e2e.js"></script>';

declare global {
  interface Window {
    chatE2E: { store: { getState(): ChatState } };
  }
}

let workDir: string;
let standin: Standin;
let accessToken = "";
let web: StaticServer;
let launched: LaunchedBrowser;

before(async () => {
  workDir = mkdtempSync(join(tmpdir(), "zuvo-chat-e2e-"));
  const site = join(workDir, "site");
  mkdirSync(site, { recursive: true });
  // The fixed ports first, then the page they serve.
  standin = await startStandin({ dataDir: join(workDir, "data"), appConfig: "quiet" });
  const auth = authServiceFor(standin.router)!.data;
  accessToken = auth.issueSession(auth.createUser("chat-e2e@example.com", "chat-e2e-password")).accessToken;
  web = await startStaticServer({ root: site, port: WEB_PORT });
  writeFileSync(join(workDir, "entry.ts"), ENTRY);
  await build({
    configFile: join(REPO_ROOT, "vite.config.ts"),
    mode: "web",
    logLevel: "warn",
    publicDir: false,
    // A library build leaves this to the host; the page is a production page.
    define: { "process.env.NODE_ENV": JSON.stringify("production") },
    build: {
      outDir: site,
      emptyOutDir: false,
      lib: { entry: join(workDir, "entry.ts"), formats: ["es"], fileName: () => "chat-e2e.js" },
    },
  });
  writeFileSync(join(site, "index.html"), PAGE);
  launched = await launchBrowser();
});

after(async () => {
  await launched?.close();
  await web?.close();
  await standin?.close();
  rmSync(workDir, { recursive: true, force: true });
});

/** Loads the page and binds the chats to the signed-in user, as the application root does. */
async function openChat(page: Page, errors: string[]): Promise<void> {
  await page.addInitScript((token) => sessionStorage.setItem("chat-e2e-token", token), accessToken);
  await page.goto("/");
  await page
    .waitForFunction(() => window.chatE2E !== undefined, undefined, { timeout: 10_000 })
    .catch((error: unknown) => {
      throw new Error(`the chat page did not load: ${errors.join(" | ") || String(error)}`);
    });
  await page.evaluate((owner) => window.chatE2E.store.getState().setOwner(owner), OWNER);
}

interface TabView {
  title: string;
  isStreaming: boolean;
  messages: { role: string; content: string; isStreaming?: boolean; id: string; clientId?: string }[];
}

const tabsOf = (page: Page): Promise<{ tabs: TabView[]; activeIndex: number }> =>
  page.evaluate(() => {
    const s = window.chatE2E.store.getState();
    return {
      tabs: s.tabs.map((t) => ({
        title: t.title,
        isStreaming: t.isStreaming,
        messages: t.messages.map((m) => ({
          role: m.role,
          content: m.content,
          isStreaming: m.isStreaming,
          id: m.id,
          ...(m.clientId ? { clientId: m.clientId } : {}),
        })),
      })),
      activeIndex: s.tabs.findIndex((t) => t.id === s.activeTabId),
    };
  });

test("ask, watch the answer stream in, stop one mid-way, restart: both come back, none streaming", async () => {
  const tracked = await newPage(launched.browser);
  const { page } = tracked;
  await openChat(page, tracked.errors);

  // 1. Ask about a chip; the stand-in's answer streams in frame by frame.
  await page.evaluate(() => {
    const s = window.chatE2E.store.getState();
    s.addContext({ symbol: "NVDA", type: "STOCK" });
    s.sendMessage("How is NVDA doing today?");
  });
  const lengths = new Set<number>();
  await page.waitForFunction(() => window.chatE2E.store.getState().activeTab().isStreaming);
  for (;;) {
    const { tabs } = await tabsOf(page);
    const answer = tabs[0]!.messages[1];
    if (answer) lengths.add(answer.content.length);
    if (!tabs[0]!.isStreaming) break;
    if (lengths.size === 4) await screenshot(page, "chat-streaming");
    await page.waitForTimeout(50);
  }
  assert.ok(lengths.size >= 4, `the text grew in steps while streaming (saw ${[...lengths].join(", ")})`);
  const first = (await tabsOf(page)).tabs[0]!;
  const answer = first.messages[1]!;
  assert.equal(first.title, "How is NVDA doing today?");
  assert.match(answer.content, /quick read on NVDA/);
  assert.match(answer.content, /\| Metric \| Value \|/);
  assert.equal(answer.isStreaming, false);
  assert.ok(answer.clientId, "the server's message id replaced the client id");
  assert.notEqual(answer.id, answer.clientId);

  const chatBodies = standin
    .log()
    .filter((r) => r.path === "/chat/stream" && r.method === "POST")
    .map((r) => JSON.parse(r.body));
  assert.equal(chatBodies.length, 1);
  assert.deepEqual(Object.keys(chatBodies[0]), [
    "messages",
    "conversationId",
    "useTools",
    "useRAG",
    "mode",
    "platform",
    "locale",
  ]);
  assert.deepEqual(chatBodies[0].messages, [
    { role: "user", content: "[Context: NVDA (STOCK)]\n\nHow is NVDA doing today?" },
  ]);
  assert.equal(chatBodies[0].locale, "en");

  // 2. A second tab: the answer stops arriving mid-way, the user stops it.
  standin.script({
    method: "POST",
    path: "/chat/stream",
    times: 1,
    stream: {
      frames: ['data: {"content":"Rates are "}\n\n', 'data: {"content":"falling, and"}\n\n'],
      gapMs: 30,
      after: "stall",
    },
  });
  await page.evaluate(() => {
    const s = window.chatE2E.store.getState();
    s.newTab();
    s.sendMessage("What about bond yields?");
  });
  await page.waitForFunction(
    () => window.chatE2E.store.getState().activeTab().messages[1]?.content === "Rates are falling, and",
  );
  await page.evaluate(() => window.chatE2E.store.getState().stopStreaming());
  const stopped = (await tabsOf(page)).tabs[1]!;
  assert.equal(stopped.isStreaming, false);
  assert.deepEqual(
    stopped.messages.map((m) => [m.role, m.content, m.isStreaming]),
    [
      ["user", "What about bond yields?", undefined],
      ["assistant", "Rates are falling, and", false],
    ],
  );
  await screenshot(page, "chat-stopped");

  // 3. Restart: the saved tabs come back.
  await page.waitForFunction(() => (localStorage.getItem("zuvo:chatTabs") ?? "").includes("falling, and"));
  await page.reload();
  await openChat(page, tracked.errors);
  const restored = await tabsOf(page);
  assert.equal(restored.tabs.length, 2);
  assert.equal(restored.activeIndex, 1);
  assert.deepEqual(
    restored.tabs.map((t) => [t.title, t.isStreaming, t.messages.map((m) => m.content)]),
    [
      ["How is NVDA doing today?", false, ["How is NVDA doing today?", answer.content]],
      ["What about bond yields?", false, ["What about bond yields?", "Rates are falling, and"]],
    ],
  );
  assert.ok(restored.tabs.every((t) => t.messages.every((m) => m.isStreaming !== true)));
  await screenshot(page, "chat-restored");
  assert.deepEqual(tracked.errors, []);
  await tracked.context.close();
});

test("a stream answered 429 with Retry-After: 2 is asked again after 2 s, and its answer arrives", async () => {
  const tracked = await newPage(launched.browser);
  const { page } = tracked;
  const start = new Date("2026-03-02T10:00:00Z");
  await page.clock.install({ time: start });
  await openChat(page, tracked.errors);
  standin.script({
    method: "POST",
    path: "/chat/stream",
    times: 1,
    status: 429,
    headers: { "Retry-After": "2" },
    body: { message: "Too many requests", statusCode: 429 },
  });
  const asked = () => standin.log().filter((r) => r.method === "POST" && r.path === "/chat/stream").length;
  const before = asked();
  // The page's clock stands still from here: only the test moves it.
  await page.clock.pauseAt(new Date(start.getTime() + 60_000));
  await page.evaluate(() => {
    const s = window.chatE2E.store.getState();
    s.newTab();
    s.sendMessage("Is the retry delay honoured?");
  });
  for (let waited = 0; asked() === before; waited += 50) {
    assert.ok(waited < 10_000, "the first request never left");
    await new Promise((r) => setTimeout(r, 50));
  }
  // The 429 has to reach the page before its clock moves.
  await new Promise((r) => setTimeout(r, 300));
  await page.clock.runFor(1_900);
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(asked(), before + 1, "asked again before the 2 s of Retry-After had passed");
  await page.clock.runFor(200);
  await page.clock.resume();
  await page.waitForFunction(
    () => /quick read on/.test(window.chatE2E.store.getState().activeTab().messages[1]?.content ?? ""),
    undefined,
    { timeout: 15_000 },
  );
  assert.equal(asked(), before + 2);
  await screenshot(page, "chat-after-429-retry");
  // The browser reports the refused answer itself; nothing else may fail.
  assert.deepEqual(
    tracked.errors.filter((e) => !/status of 429/.test(e)),
    [],
  );
  await tracked.context.close();
});
