// Chat documents and the workspace in Chromium against the stand-in: a document picked from the
// account's recent ones belongs to the workspace it was picked in, an upload to the message.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { type ChatRailE2E, startChatRailE2E } from "./chatRail";
import { demoPassword, screenshot, signInWithEmail, type TrackedPage } from "./harness";

let env: ChatRailE2E;
let tracked: TrackedPage;

before(async () => {
  env = await startChatRailE2E("chat-document-scope");
  tracked = env.tracked;
});

after(async () => {
  await env?.close();
});

test("a workspace switch drops a picked recent document and keeps an upload", async () => {
  const { page } = tracked;
  await page.goto("/");
  await signInWithEmail(page, "demo@zuvo.local", demoPassword(env.dataDir));

  const chip = page.getByTestId("workspace-chip");
  const workspaces = page.getByRole("menu", { name: "Workspaces" });
  await chip.click();
  await workspaces.getByRole("menuitemradio", { name: "Macro desk" }).click();
  await chip.getByText("Macro desk").waitFor();

  const rail = page.getByTestId("chat-panel");
  await rail.getByRole("button", { name: "Recent docs" }).click();
  const chooser = rail.getByRole("dialog", { name: "Recent docs" });
  const row = chooser.getByTestId("recent-doc").filter({ hasText: "NVDA-10-K-2025.pdf" });
  await row.getByRole("button", { name: "Select" }).click();
  await row.getByRole("button", { name: "Selected" }).waitFor();
  await rail.getByRole("button", { name: "Close recent docs" }).click();

  await rail.getByTestId("chat-file-input").setInputFiles({
    name: "chart.png",
    mimeType: "image/png",
    buffer: Buffer.from("89504e470d0a1a0a", "hex"),
  });
  const chips = rail.getByTestId("document-chip");
  await rail
    .locator('[data-testid="document-chip"][data-status="READY"]', { hasText: "chart.png" })
    .waitFor();
  await chips
    .filter({ hasText: "NVDA-10-K-2025.pdf" })
    .getByText(/Reused/)
    .waitFor();
  assert.equal(await chips.count(), 2);
  await screenshot(page, "chat-document-scope-before-switch");

  await chip.click();
  await workspaces.getByRole("menuitemradio", { name: "Crypto trader" }).click();
  await chip.getByText("Crypto trader").waitFor();
  await chips.filter({ hasText: "NVDA-10-K-2025.pdf" }).waitFor({ state: "detached" });
  assert.deepEqual(await chips.evaluateAll((els) => els.map((el) => el.getAttribute("data-status"))), [
    "READY",
  ]);
  assert.match((await chips.textContent()) ?? "", /chart\.png/);
  await screenshot(page, "chat-document-scope-after-switch");
});
