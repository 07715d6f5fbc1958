// The signed-in session in the real window against the stand-in: sign in through the form, stay
// signed in across a restart with both tokens protected in "session.json", reads that go through
// the native HTTP client, and an expired access token refreshed once with the request replayed.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";
import { authServiceFor } from "../../standin/routes/auth";
import type { IssuedSession } from "../../standin/routes/authData";
import { SHELL_ORIGIN, STANDIN_PORT, type Standin } from "../../standin/server";
import { askInChat, element, restartProgram, SIGNED_OUT_SCREEN, signInThroughForm } from "./driver";
import { type Desktop, type Session, waitFor } from "./harness";
import { type SecretService, startSecretService } from "./secretService";
import { type DesktopRun, startDesktopRun } from "./setup";

const EMAIL = "desktop-session@example.com";
const PASSWORD = "desktop-e2e-password";
const SESSION_KEYS = ["zuvo:accessToken", "zuvo:refreshToken", "zuvo:user"];
const PROTECTED = /^zuvo-protected:v1:[A-Za-z0-9+/=]+$/;

describe("the session in the desktop window", () => {
  let run: DesktopRun | undefined;
  let desktop: Desktop;
  let standin: Standin;
  /** Every session the stand-in handed out, in order (sign-in, then each refresh). */
  const issued: IssuedSession[] = [];

  const sessionFile = () => join(desktop.env.env.XDG_DATA_HOME ?? "", "com.zuvo.terminal", "session.json");
  const authRequests = () =>
    standin.log().filter((r) => r.path.startsWith("/auth/") && r.method !== "OPTIONS");

  /** The session the running program's store holds (each change of it is saved before it answers). */
  const heldPair = async (session: Session) => {
    const rid = (await session.invoke("plugin:store|get_store", { path: "session.json" })).ok;
    if (typeof rid !== "number") return undefined;
    const read = async (key: string) => {
      const [value] = ((await session.invoke("plugin:store|get", { rid, key })).ok ?? []) as unknown[];
      return value;
    };
    return { accessToken: await read("zuvo:accessToken"), refreshToken: await read("zuvo:refreshToken") };
  };

  /**
   * session.json once it holds the three session keys, with an access token other than `stale`;
   * given `pair`, only once the program has saved both of its tokens. A sealed text changes with
   * every save, so a save of the refresh token alone already looks like a new access token.
   */
  const savedSession = async (stale?: string, pair?: IssuedSession) => {
    if (pair) {
      const session = desktop.session as Session;
      await waitFor("the rotated pair in the program's store", async () => {
        const held = await heldPair(session);
        return held?.accessToken === pair.accessToken && held.refreshToken === pair.refreshToken
          ? true
          : undefined;
      });
    }
    return waitFor("the session in session.json", async () => {
      if (!existsSync(sessionFile())) return undefined;
      const text = readFileSync(sessionFile(), "utf8");
      const saved = JSON.parse(text) as Record<string, unknown>;
      if (!SESSION_KEYS.every((key) => typeof saved[key] === "string")) return undefined;
      return saved["zuvo:accessToken"] === stale ? undefined : { text, saved };
    });
  };
  let firstSaved: string | undefined;
  let secrets: SecretService | undefined;

  before(async () => {
    run = await startDesktopRun("session", {
      account: { email: EMAIL, password: PASSWORD, name: "Desk Top" },
      beforeProgram: async (started) => {
        const auth = authServiceFor(started.router);
        assert.ok(auth, "the stand-in has no auth routes");
        const issue = auth.data.issueSession.bind(auth.data);
        auth.data.issueSession = (user) => {
          const session = issue(user);
          issued.push(session);
          return session;
        };
        const keyring = await startSecretService();
        secrets = keyring;
        // The harness hands its own environment to the driver, and the driver to the program.
        const busBefore = process.env.DBUS_SESSION_BUS_ADDRESS;
        process.env.DBUS_SESSION_BUS_ADDRESS = keyring.address;
        return async () => {
          await keyring.stop();
          if (busBefore === undefined) delete process.env.DBUS_SESSION_BUS_ADDRESS;
          else process.env.DBUS_SESSION_BUS_ADDRESS = busBefore;
        };
      },
    });
    ({ desktop, standin } = run);
  });

  after(() => run?.stop());

  test("signs in through the form; session.json holds the session with both tokens protected", async () => {
    const session = desktop.session as Session;
    await signInThroughForm(session, EMAIL, PASSWORD);
    const [signedIn] = issued;
    assert.ok(signedIn, "the stand-in issued no session");
    assert.equal(issued.length, 1);

    const { text, saved } = await savedSession();
    firstSaved = String(saved["zuvo:accessToken"]);
    assert.match(String(saved["zuvo:accessToken"]), PROTECTED);
    assert.match(String(saved["zuvo:refreshToken"]), PROTECTED);
    assert.notEqual(saved["zuvo:accessToken"], saved["zuvo:refreshToken"]);
    assert.equal(JSON.parse(String(saved["zuvo:user"])).email, EMAIL);
    for (const token of [signedIn.accessToken, signedIn.refreshToken]) {
      assert.ok(!text.includes(token), "a token is in session.json in the clear");
    }
    // Every request the page sent names the desktop client, the sign-in request too. The update
    // feed is read by the shell's updater, which speaks the feed's protocol and no client's; the
    // session ping carries only its type and the bearer.
    const sent = standin
      .log()
      .filter(
        (r) => r.method !== "OPTIONS" && !r.path.startsWith("/updater/") && r.path !== "/sessions/ping",
      );
    assert.ok(sent.some((r) => r.path === "/auth/login"));
    assert.deepEqual(
      sent.filter((r) => r.headers["x-client"] !== "zuvo-desktop").map((r) => `${r.method} ${r.path}`),
      [],
    );
  });

  // The restored session checks itself with the service, using the token read back from the file.
  test("a restart on the same folders is still signed in, and its reads go through the native client", async () => {
    const [signedIn] = issued;
    assert.ok(signedIn);
    standin.reset();
    const session = await restartProgram(desktop);
    await element(session, "[data-testid='workspace-frame']");
    assert.equal(issued.length, 1, "the restart signed in or refreshed again");

    const me = await waitFor("the session check", async () =>
      authRequests().find((r) => r.method === "GET" && r.path === "/auth/me"),
    );
    assert.equal(me.headers.authorization, `Bearer ${signedIn.accessToken}`);
    // A request of the page's own fetch carries the page's origin and the web view's user agent;
    // the native client sends neither. The control below shows the page's fetch would.
    assert.equal(me.headers.origin, undefined);
    assert.doesNotMatch(me.headers["user-agent"] ?? "", /AppleWebKit/);

    const control = await session.executeAsync<{ ok: boolean; detail: string }>(
      `const [url, done] = arguments;
       fetch(url, { headers: { "X-Client": "page-fetch-control" } })
         .then((r) => done({ ok: true, detail: String(r.status) }), (e) => done({ ok: false, detail: String(e) }));`,
      [`https://localhost:${STANDIN_PORT}/api-probe/echo`],
    );
    assert.ok(control.ok, control.detail);
    const seen = standin.log().filter((r) => r.headers["x-client"] === "page-fetch-control");
    assert.equal(seen.length, 1);
    assert.equal(seen[0]?.headers.origin, SHELL_ORIGIN);
    assert.match(seen[0]?.headers["user-agent"] ?? "", /AppleWebKit/);
    await session.screenshot("session-restored");
  });

  test("a request refused for an expired token is refreshed once and replayed with the new token", async () => {
    const session = desktop.session as Session;
    const current = issued.at(-1);
    assert.ok(current);
    const count = issued.length;
    authServiceFor(standin.router)?.data.expireAccessTokens();
    standin.reset();
    // The stand-in refuses the expired token itself: the first request of the question (creating its
    // conversation) is answered 401.
    await askInChat(session, "How is MSFT doing today?");
    await element(session, "[data-testid='chat-panel'] [data-testid='answer'][data-streaming='false']");
    assert.equal(issued.length, count + 1, "not refreshed exactly once");
    const rotated = issued.at(-1) as IssuedSession;
    const exchange = standin
      .log()
      .filter((r) => r.method === "POST" && /^\/(chat\/stream|auth\/|conversations$)/.test(r.path));
    // The question's first request may meet the expired token (refused, then sent again the same
    // after the one refresh), or a dashboard read may have met it first, so the refresh came before.
    const old = `Bearer ${current.accessToken}`;
    const refusedAsk = exchange.filter((r) => r.headers.authorization === old);
    assert.deepEqual(
      exchange
        .filter((r) => !refusedAsk.includes(r))
        .map((r) => [r.method, r.path, r.headers.authorization ?? null]),
      [
        ["POST", "/auth/refresh", null],
        ["POST", "/conversations", `Bearer ${rotated.accessToken}`],
        ["POST", "/chat/stream", `Bearer ${rotated.accessToken}`],
      ],
    );
    const replay = exchange.find((r) => r.path === "/conversations" && r.headers.authorization !== old);
    for (const r of refusedAsk) {
      assert.equal(r.path, "/conversations");
      assert.equal(replay?.body, r.body, "the replay is not the same request");
    }
    const refreshAt = standin.log().findIndex((r) => r.path === "/auth/refresh");
    assert.ok(
      standin
        .log()
        .slice(0, refreshAt)
        .some((r) => r.headers.authorization === old),
      "refreshed before any request met the expired token",
    );
    const refreshBody = exchange.find((r) => r.path === "/auth/refresh")?.body;
    assert.equal(JSON.parse(refreshBody ?? "{}").refreshToken, current.refreshToken);
    const { text, saved } = await savedSession(firstSaved, rotated);
    assert.ok(!text.includes(rotated.accessToken) && !text.includes(rotated.refreshToken));
    firstSaved = String(saved["zuvo:accessToken"]);
  });
  test("an access token that expired while the program was off is refreshed once at start", async () => {
    const signedIn = issued.at(-1);
    assert.ok(signedIn);
    const count = issued.length;
    // Not before the old copy has ended: still running, it would meet the expired token itself and
    // spend the refresh token while the driver closes it.
    const session = await restartProgram(desktop, {
      whileOff: () => {
        authServiceFor(standin.router)?.data.expireAccessTokens();
        standin.reset();
      },
    });
    await element(session, "[data-testid='workspace-frame']");
    const rotated = await waitFor("the refreshed session", async () => issued[count]);
    const { text, saved } = await savedSession(firstSaved, rotated);
    // The start's first requests go out together: the refresh answers whichever of them met the 401
    // first, and a check of the user that met the refresh on its way is asked again with the new token.
    const auth = authRequests();
    assert.deepEqual([...new Set(auth.map((r) => `${r.method} ${r.path}`))].sort(), [
      "GET /auth/me",
      "POST /auth/refresh",
    ]);
    const refreshes = auth.filter((r) => r.path === "/auth/refresh");
    assert.equal(refreshes.length, 1);
    assert.equal(refreshes[0]?.headers.authorization, undefined);
    assert.equal(JSON.parse(refreshes[0]?.body ?? "{}").refreshToken, signedIn.refreshToken);
    const checks = auth.filter((r) => r.path === "/auth/me").map((r) => r.headers.authorization);
    assert.equal(checks[0], `Bearer ${signedIn.accessToken}`);
    assert.ok(checks.slice(1).every((check) => check === `Bearer ${rotated.accessToken}`));
    assert.equal(issued.length, count + 1, "refreshed more than once");
    assert.ok(
      await session.execute<boolean>("return !document.querySelector(arguments[0]);", [SIGNED_OUT_SCREEN]),
    );

    // The rotated pair replaces the old one in the file, still protected.
    assert.match(String(saved["zuvo:accessToken"]), PROTECTED);
    assert.match(String(saved["zuvo:refreshToken"]), PROTECTED);
    for (const token of [
      signedIn.accessToken,
      signedIn.refreshToken,
      rotated.accessToken,
      rotated.refreshToken,
    ]) {
      assert.ok(!text.includes(token), "a token is in session.json in the clear");
    }
    firstSaved = String(saved["zuvo:accessToken"]);
  });

  // The keyring sits on an unlock prompt: the page does not wait for it, and the session arrives
  // when the keyring answers, without signing in again.
  test("a keyring that answers late delays nothing and costs no session", async () => {
    assert.ok(secrets);
    standin.reset();
    await secrets.freeze();
    let session: Session;
    try {
      session = await restartProgram(desktop);
      await element(session, SIGNED_OUT_SCREEN);
      assert.equal(authRequests().length, 0, "the session was checked before the keyring answered");
    } finally {
      secrets.thaw();
    }
    await element(session, "[data-testid='workspace-frame']");
    const me = await waitFor("the session check", async () =>
      authRequests().find((r) => r.method === "GET" && r.path === "/auth/me"),
    );
    assert.equal(me.headers.authorization, `Bearer ${issued.at(-1)?.accessToken}`);
    // Still both tokens in the file, sealed (each save seals afresh), none in the clear.
    const text = readFileSync(sessionFile(), "utf8");
    const saved = JSON.parse(text) as Record<string, unknown>;
    assert.match(String(saved["zuvo:accessToken"]), PROTECTED);
    assert.match(String(saved["zuvo:refreshToken"]), PROTECTED);
    const current = issued.at(-1) as IssuedSession;
    assert.ok(!text.includes(current.accessToken) && !text.includes(current.refreshToken));
    await session.screenshot("session-after-late-keyring");
  });
});
