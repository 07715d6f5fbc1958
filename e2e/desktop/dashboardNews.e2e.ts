// News rows in the real window: a row hands its https article to the desktop's default browser
// through the opener, and a row whose address is a "javascript:" URL opens nothing.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { element, signInThroughForm } from "./driver";
import { catchDefaultHandler, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-news@example.com";
const PASSWORD = "desktop-e2e-password";
const SAFE_URL = "https://news.standin.invalid/opened-from-desktop";
const ROW = (headline: string) =>
  `[...document.querySelectorAll("[data-testid='news-row']")].find((row) => row.textContent.includes(${JSON.stringify(headline)}))`;

describe("news rows in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let caught = "";
  const caughtUrls = () =>
    existsSync(caught) ? readFileSync(caught, "utf8").split("\n").filter(Boolean) : [];

  before(async () => {
    started = await startDesktopRun("news", {
      account: { email: EMAIL, password: PASSWORD },
      prepare: (folder) => {
        caught = catchDefaultHandler(folder, ["http", "https", "javascript"]);
      },
    });
    ({ session } = started);
  });

  after(() => started?.stop());

  test("a row opens its https article; a javascript: row opens nothing", async () => {
    started?.standin.script({
      method: "GET",
      path: "/news/feed",
      body: {
        news: [
          { id: "safe", headline: "Safe article", url: SAFE_URL, source_tier: 1, symbols: ["AAPL"] },
          { id: "evil", headline: "Script article", url: "javascript:alert(1)", source_tier: 1, symbols: [] },
        ],
      },
    });
    await signInThroughForm(session, EMAIL, PASSWORD);
    await element(session, "[data-testid='news-filters']", 20_000);
    await session.execute(
      `const bar = document.querySelector("[data-testid='news-filters']");
       bar.scrollIntoView({ block: "center" });
       [...bar.querySelectorAll("button")].find((b) => b.textContent === "Bullish").click();`,
    );
    await waitFor("the filtered rows", async () =>
      (await session.execute<boolean>(`return Boolean(${ROW("Script article")});`)) ? true : undefined,
    );
    await session.screenshot("news-filtered-rows");

    await session.execute(`${ROW("Script article")}.click();`);
    await session.execute(`${ROW("Safe article")}.click();`);
    await waitFor(`the opener to get ${SAFE_URL}`, async () =>
      caughtUrls().includes(SAFE_URL) ? true : undefined,
    );
    // The script row was clicked first: had it reached the opener, its line would be there by now.
    assert.deepEqual(caughtUrls(), [SAFE_URL]);
  });
});
