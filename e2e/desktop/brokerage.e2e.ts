// The brokerage link in the real window: connecting hands the stand-in's https consent page to the
// desktop's default browser (a recording handler here) and waits for the broker; a second start
// with the broker's return raises the window, and the return announced to the page ends the wait
// with its error code shown.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { after, before, describe, test } from "node:test";
import { DEMO_EMAIL } from "../../standin/routes/authData";
import { demoPassword } from "../web/harness";
import { click, element, signInThroughForm } from "./driver";
import { catchDefaultHandler, executable, run, type Session, waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const CARD = "[data-testid='brokerage-section'] [data-testid='connect-card']";
const RETURN = "zuvo://brokerage/callback?status=error&error_code=X9";

describe("the brokerage link in the desktop window", () => {
  let started: DesktopRun | undefined;
  let session: Session;
  let caught = "";

  const text = (css: string) =>
    session.execute<string>("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';", [
      css,
    ]);

  before(async () => {
    started = await startDesktopRun("brokerage", {
      prepare: (folder) => {
        caught = catchDefaultHandler(folder, ["https", "http"]);
      },
    });
    ({ session } = started);
  });

  after(() => started?.stop());

  test("connect opens the https consent page outside; the broker's error return shows its code", async () => {
    await signInThroughForm(session, DEMO_EMAIL, demoPassword(started!.dataDir));
    await click(session, "//*[@data-testid='explorer']//button[normalize-space()='Portfolio']");
    await click(session, `${CARD} [data-testid='connect-broker']`);

    const opened = await waitFor("the consent page at the default browser", async () => {
      const lines = existsSync(caught) ? readFileSync(caught, "utf8").trim().split("\n") : [];
      return lines.find((line) => line !== "");
    });
    const consent = new URL(opened);
    assert.equal(consent.protocol, "https:");
    assert.equal(consent.origin, started!.standin.url);
    assert.equal(consent.pathname, "/brokerage/consent");
    assert.ok(consent.searchParams.get("token"), "the consent page names its link token");
    await waitFor("the card to wait for the broker", async () =>
      (await text(`${CARD} [data-testid='connect-broker']`)).includes("Waiting for your broker…")
        ? true
        : undefined,
    );
    await session.screenshot("brokerage-awaiting-return");

    // A second start only raises the running window and its link never reaches the page, so the
    // return is then announced as the shell announces a start-up link.
    const second = await run(executable, [RETURN], started!.desktop.env.env);
    assert.equal(second.code, 0, second.stderr);
    assert.equal((await started!.desktop.windows("Zuvo Terminal")).length, 1);
    assert.equal(await text(`${CARD} [data-testid='brokerage-error']`), "");
    assert.deepEqual(
      await session.invoke("plugin:event|emit", { event: "deep-link://new-url", payload: [RETURN] }),
      { ok: null },
    );
    const shown = await waitFor("the return's error", async () => {
      const error = await text(`${CARD} [data-testid='brokerage-error']`);
      return error !== "" ? error : undefined;
    });
    assert.equal(shown, "Your broker couldn’t be connected (X9). Please try again.");
    assert.equal(await text(`${CARD} [data-testid='connect-broker']`), "Connect a broker or exchange");
    await element(session, `${CARD} [data-testid='connect-broker']:not([disabled])`);
    assert.equal(readFileSync(caught, "utf8").trim().split("\n").length, 1, "one page was opened");
    await session.execute("document.querySelector(arguments[0]).scrollIntoView({ block: 'end' });", [
      `${CARD} [data-testid='brokerage-error']`,
    ]);
    await session.screenshot("brokerage-return-error");
  });
});
