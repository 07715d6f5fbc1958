// The side rails in Chromium: dragging the explorer's handle far to the right stops at its widest,
// the width is kept across a reload, and a folded chat comes back through its floating button.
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

test("the explorer's handle stops at 480 px and the width stays; a folded chat comes back", async () => {
  const { page } = tracked;
  await page.goto("/");
  await openSignIn(page);
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill("demo@zuvo.local");
  await page.getByLabel("Password", { exact: true }).fill(demoPassword(env.dataDir));
  await page.getByRole("button", { name: "Sign In" }).click();
  const explorer = page.getByTestId("explorer-rail");
  await explorer.waitFor();

  const handle = page.getByTestId("rail-handle-left");
  const box = await handle.boundingBox();
  assert.ok(box);
  const y = box.y + box.height / 2;
  // The dock's panels keep their width during the drag and take the new one once, on release.
  const panelsWidth = () =>
    page.locator(".dv-shell").evaluate((shell) => Math.round(shell.getBoundingClientRect().width));
  const before = await panelsWidth();
  const explorerBefore = Math.round((await explorer.boundingBox())?.width ?? 0);
  await page.mouse.move(box.x + 3, y);
  await page.mouse.down();
  await page.mouse.move(box.x + 200, y, { steps: 5 });
  await page.mouse.move(box.x + 600, y, { steps: 5 });
  assert.equal(await page.getByTestId("rail-drag-layer").count(), 1);
  assert.equal(await panelsWidth(), before);
  await page.mouse.up();
  assert.equal(await page.getByTestId("rail-drag-layer").count(), 0);
  assert.equal(Math.round((await explorer.boundingBox())?.width ?? 0), 480);
  await page.waitForFunction(
    (width) => Math.round(document.querySelector(".dv-shell")?.getBoundingClientRect().width ?? 0) === width,
    before - (480 - explorerBefore),
  );
  await screenshot(page, "rails-explorer-widest");

  await page.reload();
  await explorer.waitFor();
  assert.equal(Math.round((await explorer.boundingBox())?.width ?? 0), 480);

  await page.locator("[title^='Hide Chat']").first().click();
  await page.getByTestId("chat-rail").waitFor({ state: "detached" });
  await page.getByRole("button", { name: "Show Chat (⌘J)" }).click();
  await page.getByTestId("chat-rail").waitFor();
  await screenshot(page, "rails-chat-back");
});
