// A fresh device in the real window against the stand-in: both introduction steps, the sign-in
// screen with its desk preview, the terms link handed to the desktop's browser, registration, the
// first desk and the welcome tour's first card.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { click, element, type } from "./driver";
import { catchDefaultHandler, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const TERMS_URL = "https://zuvo.example/terms";

describe("onboarding in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let caughtUrls = "";

  before(async () => {
    started = await startDesktopRun("onboarding", {
      prepare: (folder) => {
        caughtUrls = catchDefaultHandler(folder, ["https"]);
      },
    });
    ({ session } = started);
  });

  after(async () => {
    await started?.stop();
  });

  test("the introduction's two steps lead to registration beside the desk preview", async () => {
    await element(session, "[data-testid='onboarding-flow'][data-step='welcome']");
    await waitFor("the live bands and the carousel", async () =>
      (await session.execute<boolean>(
        `const band = document.querySelector("[data-testid='band-us']");
         const carousel = document.querySelector("[data-testid='onboarding-carousel']");
         return !!band && band.innerText.includes("SPY") && getComputedStyle(carousel.parentElement).opacity === "1";`,
      ))
        ? true
        : undefined,
    );
    await session.screenshot("onboarding-desktop-welcome");

    await click(session, "[data-testid='onboarding-continue']");
    await element(session, "[data-testid='onboarding-flow'][data-step='proof']");
    await click(session, "[data-testid='onboarding-scenario-itx']");
    await waitFor("the typed answer", async () =>
      (
        await session.execute<string>(
          "return document.querySelector(\"[data-testid='onboarding-answer']\")?.innerText ?? '';",
        )
      ).includes("Educational read only.")
        ? true
        : undefined,
    );
    await session.screenshot("onboarding-desktop-proof");

    await click(session, "[data-testid='onboarding-skip']");
    await element(session, "[data-testid='sign-in-screen'][data-mode='register']");
    await element(session, "[data-testid='desk-preview']");
    assert.equal(await session.execute("return localStorage.getItem('zuvo-v3-tour-completed');"), "1");
    await session.screenshot("onboarding-desktop-sign-in");
  });

  test("the terms link goes to the desktop's browser, not into the window", async () => {
    await click(session, "[data-testid='sign-in-screen'] [data-testid='legal-terms']");
    await waitFor(`the opener to get ${TERMS_URL}`, async () =>
      existsSync(caughtUrls) && readFileSync(caughtUrls, "utf8").split("\n").includes(TERMS_URL)
        ? true
        : undefined,
    );
    await element(session, "[data-testid='sign-in-screen'][data-mode='register']");
  });

  test("a new account picks the macro desk and meets the welcome tour", async () => {
    await click(session, "[data-testid='register-email-option']");
    await type(
      session,
      "[data-testid='register-form'] input[name='email']",
      `desk-${Date.now()}@example.com`,
    );
    await type(session, "[data-testid='register-form'] input[name='password']", "correct horse battery");
    await type(
      session,
      "[data-testid='register-form'] input[name='confirmPassword']",
      "correct horse battery",
    );
    await click(session, "[data-testid='register-submit']");
    await element(session, "[data-testid='template-picker-onboarding']");
    await click(session, "[data-testid='onboarding-template-continue']");
    await element(session, "[data-testid='workspace-frame']");
    await element(session, "[data-widget-id='energy-panel']");
    await element(session, "[data-testid='tour-card']");
    assert.equal(await session.execute("return localStorage.getItem('zuvo:tour:welcome:v1');"), "done");
    await session.screenshot("onboarding-desktop-tour");
    await click(session, "[data-testid='tour-close']");
    await waitFor("the tour to close", async () =>
      (await session.execute<boolean>("return !document.querySelector(\"[data-testid='tour-card']\");"))
        ? true
        : undefined,
    );
  });
});
