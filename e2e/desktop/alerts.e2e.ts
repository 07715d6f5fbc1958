// Alert notifications from the real window: a notification server of the test's own records what
// reaches it on the private session bus. A rule triggered before sign-in is never notified; one the
// stand-in fires is notified exactly once on the next focus; after a blur nothing is polled until
// the window has focus again.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { DEFAULT_CA_DIR, type Standin } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import { signInThroughForm } from "./driver";
import { type Session, waitFor } from "./harness";
import { type NotificationRecorder, startNotificationRecorder } from "./notificationRecorder";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-alerts@example.com";
const PASSWORD = "desktop-alerts-password";

describe("alert notifications in the desktop window", () => {
  let started: DesktopRun | undefined;
  let standin: Standin;
  let session: Session;
  const rules: Record<string, string> = {};
  let recorder: NotificationRecorder;

  const call = (path: string, options?: Parameters<typeof jsonCall>[3]) =>
    jsonCall(standin.url, readFileSync(join(DEFAULT_CA_DIR, "ca.pem")), path, options);
  const recordedLines = () => recorder.lines();
  const notifies = () => recorder.notifies();
  const polls = () =>
    standin
      .log()
      .filter((r) => r.method === "GET" && r.path === "/alert-rules" && r.query === "?status=TRIGGERED");
  const fire = async (ruleId: string) =>
    assert.equal((await call("/__standin/alerts/fire", { method: "POST", body: { ruleId } })).status, 200);
  const dispatch = (name: "focus" | "blur") =>
    session.execute(`window.dispatchEvent(new Event(${JSON.stringify(name)}));`);
  /**
   * Focuses until a poll reaches the stand-in. A focus while the same poll is still on its way
   * joins it, and that answer may predate the latest firing; a poll that arrives later sees it.
   */
  const focusUntilPolled = async (what: string) => {
    const before = polls().length;
    await waitFor(what, async () => {
      if (polls().length > before) return true;
      await dispatch("focus");
      return undefined;
    });
  };

  /** A private session bus with the recorder on it, and the account's two rules, one already fired. */
  async function prepare(on: Standin): Promise<() => Promise<void>> {
    standin = on;
    recorder = await startNotificationRecorder();
    try {
      authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD, "Alert Desk");
      const login = await call("/auth/login", { method: "POST", body: { email: EMAIL, password: PASSWORD } });
      const token = (login.json as { accessToken: string }).accessToken;
      for (const [symbol, message] of [
        ["NVDA", "already seen"],
        ["AAPL", "Trim <half> & hold"],
      ] as const) {
        const body = { symbol, operator: "GT", threshold: 1_000_000, message };
        const created = await call("/alert-rules", { method: "POST", body, token });
        assert.equal(created.status, 201);
        rules[symbol] = (created.json as { rule: { id: string } }).rule.id;
      }
      await fire(rules.NVDA!);
      return recorder.stop;
    } catch (error) {
      await recorder.stop();
      throw error;
    }
  }

  before(async () => {
    started = await startDesktopRun("alerts", { beforeProgram: prepare });
    ({ session } = started);
  });

  after(() => started?.stop());

  test("a rule triggered before sign-in reaches no notification server", async () => {
    await signInThroughForm(session, EMAIL, PASSWORD);
    await waitFor("the first load of the rules", async () =>
      standin.log().some((r) => r.path === "/alert-rules" && r.query === "") ? true : undefined,
    );
    // Polls wait for the first load's answer: focus until one goes out.
    await focusUntilPolled("a poll on focus");
    assert.deepEqual(notifies(), []);
  });

  test("a rule the stand-in fires is notified once on the next focus, with its title and body", async () => {
    await fire(rules.AAPL!);
    await focusUntilPolled("a poll after the firing");
    const [posted] = await waitFor("the notification", async () =>
      notifies().length > 0 ? notifies() : undefined,
    );
    assert.deepEqual(posted, {
      method: "Notify",
      appName: "Zuvo Terminal",
      replacesId: 0,
      icon: "",
      summary: "AAPL alert",
      // The recorder reads markup, so the memo comes escaped and shows as typed.
      body: "Alert when AAPL &gt; $1,000,000 — Trim &lt;half&gt; &amp; hold",
      actions: [],
      hints: 0,
      expireTimeout: -1,
    });
    // Another focus polls again, and the same firing is not notified twice.
    const recorded = recordedLines().length;
    await focusUntilPolled("another poll");
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(recordedLines().length, recorded);
    assert.equal(notifies().length, 1);
  });

  test("after a blur nothing is polled until the next focus", async () => {
    await dispatch("blur");
    const blurredAt = polls().length;
    await fire(rules.NVDA!);
    // A moment without focus: no poll, so no notification of the new firing.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(polls().length, blurredAt);
    assert.equal(notifies().length, 1);
    await focusUntilPolled("a poll after the focus");
    await waitFor("the notification after focus", async () => (notifies().length === 2 ? true : undefined));
    assert.equal(notifies()[1]?.summary, "NVDA alert");
  });
});
