// The environment of the chat rail's end-to-end files: the web build, the stand-in and the web
// server on the fixed ports, a browser and one signed-up user.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { type Standin, startStandin } from "../../standin/server";
import {
  acquirePortLock,
  DIST_WEB,
  launchBrowser,
  newPage,
  openSignIn,
  requireBuild,
  type TrackedPage,
  WEB_PORT,
} from "./harness";
import { startStaticServer } from "./staticServer";

export interface ChatRailE2E {
  standin: Standin;
  /** The stand-in's data folder (the demo account's password is kept there). */
  dataDir: string;
  tracked: TrackedPage;
  close(): Promise<void>;
}

export async function startChatRailE2E(tag: string): Promise<ChatRailE2E> {
  const workDir = mkdtempSync(join(tmpdir(), `zuvo-${tag}-e2e-`));
  const stops: (() => Promise<void> | void)[] = [() => rmSync(workDir, { recursive: true, force: true })];
  const close = async () => {
    for (const stop of stops.reverse()) await Promise.resolve(stop()).catch(() => {});
  };
  try {
    stops.push(await acquirePortLock());
    const dataDir = join(workDir, "data");
    const standin = await startStandin({ dataDir, appConfig: "quiet" });
    stops.push(() => standin.close());
    const web = await startStaticServer({ root: requireBuild(DIST_WEB), port: WEB_PORT });
    stops.push(() => web.close());
    const launched = await launchBrowser();
    stops.push(() => launched.close());
    const tracked = await newPage(launched.browser);
    stops.push(() => tracked.context.close());
    return { standin, dataDir, tracked, close };
  } catch (error) {
    await close();
    throw error;
  }
}

/** Registers a new user with email and password, waits for the workspace; the user's e-mail. */
export async function signUp(page: Page, prefix: string): Promise<string> {
  await page.goto("/");
  await openSignIn(page);
  await page.getByTestId("login-to-register").click();
  await page.getByTestId("register-email-option").click();
  const form = page.getByTestId("register-form");
  const email = `${prefix}-${Date.now()}@example.com`;
  await form.getByLabel("Email").fill(email);
  await form.getByLabel("Password", { exact: true }).fill("correct horse battery");
  await form.getByLabel("Confirm password").fill("correct horse battery");
  await page.getByTestId("register-submit").click();
  await page.getByTestId("workspace-frame").waitFor();
  return email;
}
