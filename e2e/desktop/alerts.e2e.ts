// Alert notifications from the real window: a notification server of the test's own records what
// reaches it on the private session bus. A rule triggered before sign-in is never notified; one the
// stand-in fires is notified exactly once on the next focus; after a blur nothing is polled until
// the window has focus again.
import assert from "node:assert/strict";
import { type ChildProcess, spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import { DEFAULT_CA_DIR, type Standin, startStandin } from "../../standin/server";
import { jsonCall } from "../../standin/testing";
import { acquirePortLock } from "../web/harness";
import { signInThroughForm } from "./driver";
import { Desktop, repoRoot, type Session, waitFor } from "./harness";
import { type SecretService, startSecretService } from "./secretService";

const EMAIL = "desktop-alerts@example.com";
const PASSWORD = "desktop-alerts-password";
const RECORDER = join(repoRoot, "build/shell/plugins/notification/tests/zuvo_fake_notification_server");

interface RecordedCall {
  method: string;
  appName?: string;
  summary?: string;
  body?: string;
  actions?: string[];
  icon?: string;
}

describe("alert notifications in the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-alerts-"));
  const record = join(kept, "notifications.jsonl");
  let standin: Standin;
  let secrets: SecretService | undefined;
  let recorder: ChildProcess | undefined;
  let releasePorts: (() => void) | undefined;
  let busBefore: string | undefined;
  let token = "";
  const rules: Record<string, string> = {};

  const call = (path: string, options?: Parameters<typeof jsonCall>[3]) =>
    jsonCall(standin.url, readFileSync(join(DEFAULT_CA_DIR, "ca.pem")), path, options);
  const notifies = () =>
    existsSync(record)
      ? readFileSync(record, "utf8")
          .split("\n")
          .filter(Boolean)
          .map((line) => JSON.parse(line) as RecordedCall)
          .filter((entry) => entry.method === "Notify")
      : [];
  const recordedLines = () =>
    existsSync(record) ? readFileSync(record, "utf8").split("\n").filter(Boolean).length : 0;
  const polls = () =>
    standin
      .log()
      .filter((r) => r.method === "GET" && r.path === "/alert-rules" && r.query === "?status=TRIGGERED");
  const fire = async (ruleId: string) =>
    assert.equal((await call("/__standin/alerts/fire", { method: "POST", body: { ruleId } })).status, 200);
  const dispatch = (session: Session, name: "focus" | "blur") =>
    session.execute(`window.dispatchEvent(new Event(${JSON.stringify(name)}));`);

  before(async () => {
    if (!existsSync(RECORDER)) throw new Error(`no notification recorder at ${RECORDER}: run make native`);
    releasePorts = await acquirePortLock();
    secrets = await startSecretService();
    busBefore = process.env.DBUS_SESSION_BUS_ADDRESS;
    process.env.DBUS_SESSION_BUS_ADDRESS = secrets.address;
    recorder = spawn(RECORDER, ["--record", record, "--capabilities", "body,body-markup"], {
      env: process.env,
      stdio: ["ignore", "pipe", "inherit"],
    });
    let printed = "";
    recorder.stdout?.on("data", (chunk: Buffer) => {
      printed += chunk.toString();
    });
    await waitFor("the notification recorder", async () => (printed.includes("ready") ? true : undefined));

    standin = await startStandin({ dataDir: join(kept, "standin") });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD, "Alert Desk");
    token = (
      (await call("/auth/login", { method: "POST", body: { email: EMAIL, password: PASSWORD } })).json as {
        accessToken: string;
      }
    ).accessToken;
    for (const [symbol, message] of [
      ["NVDA", "already seen"],
      ["AAPL", "Trim <half> & hold"],
    ] as const) {
      const created = await call("/alert-rules", {
        method: "POST",
        body: { symbol, operator: "GT", threshold: 1_000_000, message },
        token,
      });
      assert.equal(created.status, 201);
      rules[symbol] = (created.json as { rule: { id: string } }).rule.id;
    }
    await fire(rules.NVDA!);
    await desktop.start();
    await desktop.waitForPage();
  });

  after(async () => {
    await desktop.stop();
    recorder?.kill("SIGTERM");
    await standin?.close();
    await secrets?.stop();
    if (busBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
    else process.env.DBUS_SESSION_BUS_ADDRESS = busBefore;
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("a rule triggered before sign-in reaches no notification server", async () => {
    const session = desktop.session as Session;
    await signInThroughForm(session, EMAIL, PASSWORD);
    await waitFor("the first load of the rules", async () =>
      standin.log().some((r) => r.path === "/alert-rules" && r.query === "") ? true : undefined,
    );
    // Polls wait for the first load's answer: focus until one goes out.
    const before = polls().length;
    await waitFor("a poll on focus", async () => {
      await dispatch(session, "focus");
      return polls().length > before ? true : undefined;
    });
    assert.deepEqual(notifies(), []);
  });

  test("a rule the stand-in fires is notified once on the next focus, with its title and body", async () => {
    const session = desktop.session as Session;
    await fire(rules.AAPL!);
    await dispatch(session, "focus");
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
    const recorded = recordedLines();
    const before = polls().length;
    await dispatch(session, "focus");
    await waitFor("another poll", async () => (polls().length > before ? true : undefined));
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(recordedLines(), recorded);
    assert.equal(notifies().length, 1);
  });

  test("after a blur nothing is polled until the next focus", async () => {
    const session = desktop.session as Session;
    await dispatch(session, "blur");
    const blurredAt = polls().length;
    await fire(rules.NVDA!);
    // A moment without focus: no poll, so no notification of the new firing.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(polls().length, blurredAt);
    assert.equal(notifies().length, 1);
    await dispatch(session, "focus");
    await waitFor("the notification after focus", async () => (notifies().length === 2 ? true : undefined));
    assert.equal(notifies()[1]?.summary, "NVDA alert");
  });
});
