// Usage events from the real window against the stand-in: a sign-in and a chat question reach
// the service through the native HTTP client, stamped with the platform "linux" and the device id
// the page keeps.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import type { LoggedRequest } from "../../standin/control";
import { authServiceFor } from "../../standin/routes/auth";
import { type Standin, startStandin } from "../../standin/server";
import { acquirePortLock } from "../web/harness";
import { askInChat, element, signInThroughForm } from "./driver";
import { Desktop, type Session, waitFor } from "./harness";

const EMAIL = "desktop-telemetry@example.com";
const PASSWORD = "desktop-e2e-password";

interface WireEvent {
  event: string;
  metadata: Record<string, unknown>;
}

describe("usage events from the desktop window", () => {
  const desktop = new Desktop();
  const kept = mkdtempSync(join(tmpdir(), "zuvo-e2e-telemetry-"));
  let standin: Standin;
  let releasePorts: (() => void) | undefined;
  let session: Session;

  const batches = (): LoggedRequest[] =>
    standin.log().filter((r) => r.method === "POST" && r.path === "/analytics/event");
  const events = (): WireEvent[] =>
    batches().flatMap((r) => (JSON.parse(r.body) as { events: WireEvent[] }).events);

  before(async () => {
    releasePorts = await acquirePortLock();
    standin = await startStandin({ dataDir: join(kept, "standin"), appConfig: "quiet" });
    authServiceFor(standin.router)?.data.createUser(EMAIL, PASSWORD);
    session = await desktop.start();
    await desktop.waitForPage();
    await signInThroughForm(session, EMAIL, PASSWORD);
  });

  after(async () => {
    await desktop.stop();
    await standin?.close();
    releasePorts?.();
    rmSync(kept, { recursive: true, force: true });
  });

  test("a sign-in and a question arrive through the native client with platform linux and the device id", async () => {
    await askInChat(session, "How is NVDA doing today?");
    await element(session, "[data-testid='chat-panel'] [data-testid='answer'][data-streaming='false']");
    // The window losing focus sends what is buffered at once.
    await session.execute("window.dispatchEvent(new Event('blur'));");

    const wanted = ["app_open", "auth_method_selected", "auth_succeeded", "chat.message_sent"];
    const seen = await waitFor("the usage events", async () => {
      const all = events();
      return wanted.every((name) => all.some((e) => e.event === name)) ? all : undefined;
    });
    await session.screenshot("telemetry-sent");

    const deviceId = await session.execute<string | null>("return localStorage.getItem('zuvo.deviceId');");
    assert.ok(deviceId, "the page keeps a device id");
    for (const e of seen) {
      assert.equal(e.metadata.platform, "linux", `${e.event} names the platform`);
      assert.equal(e.metadata.deviceId, deviceId, `${e.event} carries the device id`);
      assert.equal(e.metadata.channel, "direct");
    }
    const sent = seen.find((e) => e.event === "chat.message_sent");
    assert.equal(sent?.metadata.platform, "linux", "the envelope names the platform too");

    // The native client sends neither the page's origin nor the web view's user agent.
    for (const request of batches()) {
      assert.equal(request.headers.origin, undefined);
      assert.doesNotMatch(request.headers["user-agent"] ?? "", /AppleWebKit/);
    }
    assert.ok(batches().some((r) => /^Bearer [\w-]+\.[\w-]+\.[\w-]+$/.test(r.headers.authorization ?? "")));
    assert.ok(!batches().some((r) => r.body.includes("NVDA")), "no symbol text leaves the window");
  });
});
