// AI memory, briefs and account deletion in Chromium against the stand-in: "/forget nvda" from a
// fresh load removes the NVDA facts at the stand-in; a brief switch survives a reload; the public
// "/delete-account" page signs in through the modal and deletes the account for good.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import {
  newPage,
  registerWithEmail,
  runInPalette,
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

const bearer = (page: Page) => page.evaluate(() => sessionStorage.getItem("zuvo:accessToken") ?? "");

async function standinFacts(page: Page): Promise<{ content: string; symbols: string[] }[]> {
  const token = await bearer(page);
  const answer = await page.evaluate(
    async ({ url, token }) => (await fetch(url, { headers: { authorization: `Bearer ${token}` } })).json(),
    { url: `${env.standin.url}/memory/facts`, token },
  );
  return (answer as { facts: { content: string; symbols: string[] }[] }).facts;
}

test("/forget nvda on a fresh load removes the NVDA facts at the stand-in", async () => {
  const { page } = tracked;
  await registerWithEmail(page, "forget");
  const token = await bearer(page);
  await page.evaluate(
    async ({ url, token }) => {
      await fetch(url, {
        method: "POST",
        headers: { authorization: `Bearer ${token}`, "content-type": "application/json" },
        body: JSON.stringify({
          facts: [
            { type: "opinion", content: "NVDA looks rich", symbols: ["NVDA"] },
            { type: "position", content: "Holds NVDA since 2023", symbols: ["NVDA"] },
            { type: "goal", content: "Retire at 60", symbols: [] },
          ],
        }),
      });
    },
    { url: `${env.standin.url}/memory/facts`, token },
  );
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  await runInPalette(page, "/forget nvda");
  const confirm = page.getByTestId("memory-delete-matching-confirm");
  await confirm.waitFor();
  assert.match((await confirm.textContent()) ?? "", /permanently delete 2 facts matching:.*Symbol: NVDA/);
  await screenshot(page, "memory-forget-nvda");
  await confirm.getByRole("button", { name: "Delete 2" }).click();
  await confirm.waitFor({ state: "detached" });
  assert.deepEqual(
    (await standinFacts(page)).map((f) => f.content),
    ["Retire at 60"],
  );
});

test("a brief switch survives a reload", async () => {
  const { page } = tracked;
  await page.getByTestId("explorer").getByRole("button", { name: "Settings" }).click();
  const briefs = page.getByTestId("settings-briefs");
  await briefs.waitFor();
  const weekly = briefs.getByRole("button", { name: "Weekly review" });
  await weekly.waitFor();
  await page.waitForFunction(() => {
    const el = document.querySelector("[data-testid='settings-briefs'] [aria-label='Weekly review']");
    return el instanceof HTMLButtonElement && !el.disabled;
  });
  assert.equal(await weekly.getAttribute("aria-pressed"), "false");
  await weekly.click();
  await briefs.getByTestId("brief-weekly").getByText("Saved").waitFor();
  await page.reload();
  const again = page.getByTestId("settings-briefs").getByRole("button", { name: "Weekly review" });
  await again.waitFor();
  await page.waitForFunction(
    () =>
      document
        .querySelector("[data-testid='settings-briefs'] [aria-label='Weekly review']")
        ?.getAttribute("aria-pressed") === "true",
  );
});

async function post(page: Page, path: string, body: unknown): Promise<number> {
  return page.evaluate(
    async ({ url, body }) =>
      (
        await fetch(url, {
          method: "POST",
          headers: { "content-type": "application/json" },
          body: JSON.stringify(body),
        })
      ).status,
    { url: `${env.standin.url}${path}`, body },
  );
}

test("/delete-account: sign in through the modal, tick, delete; the account can no longer sign in", async () => {
  const { page, context } = await newPage(env.browser);
  try {
    const email = `gone-${Date.now()}@example.com`;
    const password = "correct horse battery";
    await page.goto("/delete-account");
    await page.getByRole("heading", { name: "Delete your Zuvo Terminal account" }).waitFor();
    assert.equal(await post(page, "/auth/register", { email, password }), 201);
    await page.getByRole("button", { name: "Sign in to delete your account" }).click();
    const modal = page.getByTestId("auth-modal");
    await modal.waitFor();
    const emailOption = modal.getByRole("button", { name: "Sign in with email" });
    if (await emailOption.isVisible()) await emailOption.click();
    await modal.getByLabel("Email").fill(email);
    await modal.getByLabel("Password", { exact: true }).fill(password);
    await modal.getByRole("button", { name: "Sign In" }).click();
    await page.getByText(email).waitFor();
    await modal.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Delete my account" }).click();
    const confirm = page.getByRole("button", { name: "Permanently delete" });
    assert.equal(await confirm.isDisabled(), true);
    await page.getByRole("checkbox", { name: "I understand this permanently deletes my account" }).check();
    await confirm.click();
    await page.getByTestId("delete-account-success").waitFor();
    await screenshot(page, "delete-account-success");
    assert.equal(await post(page, "/auth/login", { email, password }), 401);
  } finally {
    await context.close();
  }
});
