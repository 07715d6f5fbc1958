// The earnings and research tabs in the real window: the earnings widget's button opens the full
// calendar as a tab, and an article's https link reaches the desktop's default browser through the
// opener while its "javascript:" link opens nothing.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { element, signInThroughForm } from "./driver";
import { catchDefaultHandler, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-research-tabs@example.com";
const PASSWORD = "desktop-e2e-password";
const SOURCE_URL = "https://example.com/source";

describe("earnings and research tabs in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let caught = "";
  const caughtUrls = () =>
    existsSync(caught) ? readFileSync(caught, "utf8").split("\n").filter(Boolean) : [];

  before(async () => {
    started = await startDesktopRun("research-tabs", {
      account: { email: EMAIL, password: PASSWORD },
      prepare: (folder) => {
        caught = catchDefaultHandler(folder, ["http", "https", "javascript"]);
      },
    });
    ({ session } = started);
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(() => started?.stop());

  test("the earnings widget's button opens the calendar tab", async () => {
    const button = "[data-widget-id='earnings'] button[aria-label='Open Full Earnings Calendar']";
    await element(session, button, 20_000);
    await session.execute(
      `const b = document.querySelector(${JSON.stringify(button)}); b.scrollIntoView({ block: "center" }); b.click();`,
    );
    await element(session, "[data-testid='earnings-calendar'] [data-testid='earnings-row']", 20_000);
    await session.screenshot("earnings-calendar-tab");
  });

  test("an article's https link reaches the opener; its javascript: link does not", async () => {
    await session.execute(
      `[...document.querySelectorAll("[data-testid='explorer'] button")].find((b) => b.textContent.trim() === "Research").click();`,
    );
    await element(session, "[data-testid='research-card']", 20_000);
    await session.execute(
      `[...document.querySelectorAll("[data-testid='research-card']")].find((c) => c.textContent.includes("Breadth narrows")).click();`,
    );
    await element(session, "[data-testid='research-reader'] table", 20_000);
    await session.execute(`document.querySelector("[data-testid='inert-link']").click();`);
    await session.execute(
      `[...document.querySelectorAll("[data-testid='article-body'] a")].find((a) => a.textContent === "the source").click();`,
    );
    await waitFor(`the opener to get ${SOURCE_URL}`, async () =>
      caughtUrls().includes(SOURCE_URL) ? true : undefined,
    );
    // The inert link was clicked first: had it reached the opener, its line would be there by now.
    assert.deepEqual(caughtUrls(), [SOURCE_URL]);
    await session.screenshot("research-article");
  });
});
