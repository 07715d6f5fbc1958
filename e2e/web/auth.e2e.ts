// E-mail sign-in in Chromium against the stand-in: a newcomer registers, stays signed in across a
// reload, is signed out, then signs in with a wrong and then the right password.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import type { Page } from "playwright-core";
import { newPage, openSignIn, screenshot, startWebE2E, type WebE2E } from "./harness";

let env: WebE2E;

before(async () => {
  env = await startWebE2E();
});

after(async () => {
  await env?.close();
});

const EMAIL = "newcomer@example.com";
const PASSWORD = "correct-horse-battery";

async function storage(page: Page) {
  return page.evaluate(() => ({
    localAccess: localStorage.getItem("zuvo:accessToken"),
    localRefresh: localStorage.getItem("zuvo:refreshToken"),
    sessionAccess: sessionStorage.getItem("zuvo:accessToken"),
    user: localStorage.getItem("zuvo:user"),
  }));
}

test("register, stay signed in, sign out, then sign in with a wrong and the right password", async () => {
  const { page, context } = await newPage(env.browser);
  const consoleLines: string[] = [];
  page.on("console", (message) => consoleLines.push(message.text()));
  await page.goto("/");
  await openSignIn(page);
  await screenshot(page, "auth-signed-out");

  // Register.
  await page.getByRole("button", { name: "Create one" }).click();
  await page.getByRole("button", { name: "Sign up with email" }).click();
  await page.getByLabel("Name (optional)").fill("New Comer");
  await page.getByLabel("Email").fill(EMAIL);
  await page.getByLabel("Password", { exact: true }).fill("short");
  await page.getByLabel("Confirm password").fill("short");
  assert.ok(await page.getByText("Password must be at least 8 characters").isVisible());
  assert.ok(await page.getByRole("button", { name: "Create Account" }).isDisabled());
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await page.getByLabel("Confirm password").fill(PASSWORD);
  await page.getByRole("button", { name: "Create Account" }).click();
  await page.getByTestId("workspace-frame").waitFor();
  await screenshot(page, "auth-registered");

  // Tokens live in session storage and memory on the web build, never in local storage.
  const stored = await storage(page);
  assert.equal(stored.localAccess, null);
  assert.equal(stored.localRefresh, null);
  assert.ok(stored.sessionAccess);
  assert.equal(JSON.parse(stored.user ?? "{}").email, EMAIL);

  // A reload restores the session and validates it with the service.
  await page.reload();
  await page.getByTestId("workspace-frame").waitFor();
  assert.ok(env.standin.log().some((r) => r.method === "GET" && r.path === "/auth/me"));

  // Signed out in another window of the page: this one signs out too and reloads.
  await page.evaluate(() => {
    const channel = new BroadcastChannel("zuvo:auth-session");
    channel.postMessage({ type: "session-cleared" });
    channel.close();
  });
  await openSignIn(page);
  const cleared = await storage(page);
  assert.deepEqual(cleared, { localAccess: null, localRefresh: null, sessionAccess: null, user: null });

  // A wrong password shows its text and keeps what was typed.
  await page.getByRole("button", { name: "Sign in with email" }).click();
  await page.getByLabel("Email").fill(EMAIL);
  await page.getByLabel("Password", { exact: true }).fill("wrong-password");
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByRole("alert").filter({ hasText: "Invalid email or password" }).waitFor();
  assert.equal(await page.getByLabel("Email").inputValue(), EMAIL);
  assert.equal(await page.getByLabel("Password", { exact: true }).inputValue(), "wrong-password");
  await screenshot(page, "auth-wrong-password");

  // Too many attempts.
  env.standin.script({
    method: "POST",
    path: "/auth/login",
    status: 429,
    times: 1,
    body: { message: "Slow down" },
  });
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByRole("alert").filter({ hasText: "Too many attempts. Please try again later." }).waitFor();

  // The right password.
  await page.getByLabel("Password", { exact: true }).fill(PASSWORD);
  assert.equal(await page.getByRole("alert").count(), 0, "an edit clears the error");
  await page.getByRole("button", { name: "Sign In" }).click();
  await page.getByTestId("workspace-frame").waitFor();
  await screenshot(page, "auth-signed-in");

  assert.ok(
    consoleLines.some((line) => line.startsWith("[Auth]")),
    "the session store logged its steps",
  );
  const leaked = consoleLines.filter((line) => /[\w-]{20,}\.[\w-]{20,}\.[\w-]{20,}|rt_[\w-]{20,}/.test(line));
  assert.deepEqual(leaked, [], "no token in a console line");
  await context.close();
});

test("the sign-in dialog opens over the page and closes after signing in", async () => {
  const { page, context } = await newPage(env.browser);
  await page.goto("/");
  await openSignIn(page);
  await page.evaluate(() => {
    window.dispatchEvent(new CustomEvent("open-auth-modal", { detail: { mode: "login" } }));
  });
  const dialog = page.getByRole("dialog", { name: "Sign in to Zuvo Terminal" });
  await dialog.waitFor();
  await dialog.getByLabel("Email").fill(EMAIL);
  await dialog.getByLabel("Password", { exact: true }).fill(PASSWORD);
  await screenshot(page, "auth-dialog");
  await dialog.getByRole("button", { name: "Sign In" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.getByTestId("workspace-frame").waitFor();
  await context.close();
});
