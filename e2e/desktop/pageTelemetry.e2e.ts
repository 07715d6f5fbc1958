// Crash reports, product analytics and the session ping from the real, signed-in window against
// the local stand-ins: what arrives, over which client, and that the product library reaches no
// host but the one it is configured with.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import type { ReceivedEnvelope } from "../../standin/ingest";
import { signInThroughForm } from "./driver";
import { waitFor } from "./harness";
import { type DesktopRun, startDesktopRun } from "./setup";

const PAGE_PROJECT = "1";
const PRODUCT_HOST = "localhost:47445";
const EMAIL = "desktop-page-telemetry@example.com";
const PASSWORD = "desktop-e2e-password";

interface EnvelopeEvent {
  release?: string;
  exception?: { values?: { value?: string }[] };
}

/** The event payloads of an envelope (the lines after each item header). */
function eventsOf(envelope: ReceivedEnvelope): EnvelopeEvent[] {
  const found: EnvelopeEvent[] = [];
  envelope.items.forEach((line, index) => {
    const header = JSON.parse(line) as { type?: string };
    const payload = envelope.items[index + 1];
    if (header.type === "event" && payload) found.push(JSON.parse(payload) as EnvelopeEvent);
  });
  return found;
}

describe("the page's crash reports, product analytics and session ping in the window", () => {
  let run: DesktopRun;

  before(async () => {
    run = await startDesktopRun("page-telemetry", { account: { email: EMAIL, password: PASSWORD } });
    await signInThroughForm(run.session, EMAIL, PASSWORD);
  });

  after(async () => {
    await run?.stop();
  });

  test("a thrown error reaches the page's crash project with the release", async () => {
    const message = "desktop e2e thrown error";
    await run.session.execute(`setTimeout(() => { throw new Error(${JSON.stringify(message)}); }, 0);`);
    const event = await waitFor("the crash envelope", async () =>
      run.ingest.envelopes
        .filter((e) => e.project === PAGE_PROJECT)
        .flatMap(eventsOf)
        .find((e) => e.exception?.values?.some((v) => v.value === message)),
    );
    assert.equal(event.release, "zuvo-terminal@1.1.23");
    await run.session.screenshot("page-telemetry-crash");
  });

  test("the session ping goes by the native client and names the platform linux", async () => {
    const pings = await waitFor("a session ping", async () => {
      const sent = run.standin.log().filter((r) => r.path === "/sessions/ping");
      return sent.length > 0 ? sent : undefined;
    });
    const deviceId = await run.session.execute<string | null>(
      "return localStorage.getItem('zuvo.deviceId');",
    );
    for (const ping of pings) {
      // The web view's fetch would ask a preflight and send the page's origin and its user agent.
      assert.equal(ping.method, "POST", "a ping went by the web view's fetch");
      assert.equal(ping.headers.origin, undefined);
      assert.doesNotMatch(ping.headers["user-agent"] ?? "", /AppleWebKit/);
      assert.deepEqual(JSON.parse(ping.body), { deviceId, app: "zuvo_terminal", platform: "linux" });
    }
  });

  test("the product library sends to its configured host and asks no other", async () => {
    await waitFor("product analytics traffic", async () =>
      run.product.requests.length > 0 ? run.product.requests : undefined,
    );
    const hosts = await run.session.execute<string[]>(
      "return performance.getEntriesByType('resource').map((e) => new URL(e.name)).filter((u) => u.origin !== location.origin).map((u) => u.host + u.pathname);",
    );
    const product = hosts.filter((h) => h.startsWith(`${PRODUCT_HOST}/`));
    assert.ok(product.length > 0, "the page itself reaches the product host");
    // Inside the shell the full bundle is loaded, so nothing of the library is fetched at run time.
    assert.deepEqual(
      product.filter((h) => h.includes("/static/")),
      [],
    );
    const foreign = hosts.filter((h) => !/^localhost:4744[345]\//.test(h));
    assert.deepEqual(foreign, [], "no request leaves for a host outside the local configuration");
  });
});
