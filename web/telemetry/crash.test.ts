import type { ErrorEvent } from "@sentry/browser";
import * as Sentry from "@sentry/browser";
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError } from "../session/api/errors";
import {
  type CrashConfig,
  type CrashSdk,
  crashOptions,
  createCrashReporting,
  filterCrashEvent,
  NO_DSN_WARNING,
} from "./crash";
import { reportError, setErrorReporter } from "./errorReports";
import { crashBreadcrumbs } from "./recorders";

const DSN = "https://0123456789abcdef0123456789abcdef@ingest.test/7";
const ENVELOPE_URL = "https://ingest.test/api/7/envelope/";

const config = (over: Partial<CrashConfig> = {}): CrashConfig => ({
  target: "desktop",
  dsn: DSN,
  builtInDsn: "https://fedcba9876543210fedcba9876543210@builtin.test/9",
  environment: "production",
  release: "zuvo-terminal@1.1.23",
  appVersion: "1.1.23",
  commitId: "",
  isDev: false,
  channel: undefined,
  ...over,
});

const event = (over: Partial<ErrorEvent> & { handled?: boolean; value?: string; file?: string } = {}) => {
  const { handled = true, value = "boom", file = "app://localhost/assets/index.js", ...rest } = over;
  return {
    type: undefined,
    exception: {
      values: [
        {
          type: "Error",
          value,
          mechanism: { type: "generic", handled },
          stacktrace: { frames: [{ filename: file }] },
        },
      ],
    },
    request: { url: "zuvo://localhost/" },
    ...rest,
  } as ErrorEvent;
};

const notFound = () => new ApiError(404, "/watchlists", "GET", "Not found");
const OPTIONS = { environment: "production", isDev: false };

describe("filterCrashEvent", () => {
  it.each([
    ["an unhandled client error of the API", event({ handled: false }), notFound(), null],
    [
      "an unhandled server error of the API",
      event({ handled: false, value: "x" }),
      new ApiError(500, "/a", "POST"),
      "POST /a: 500",
    ],
    [
      "a handled 404 of the API, renamed from its fields",
      event(),
      notFound(),
      "GET /watchlists: 404 Not found",
    ],
    ["a missing content window", event({ value: "ContentWindow IS NOT available" }), undefined, null],
    [
      "a frame of an embedded chart widget",
      event({ file: "https://w.test/embed-widget-ticker-tape.js" }),
      undefined,
      null,
    ],
    ["a page on localhost", event({ request: { url: "http://localhost:47480/x" } }), undefined, null],
    ["a page on 127.0.0.1", event({ request: { url: "https://127.0.0.1/" } }), undefined, null],
    ["a page on 0.0.0.0", event({ request: { url: "http://0.0.0.0:80" } }), undefined, null],
    ["a page on 127.0.0.2", event({ request: { url: "http://127.0.0.2:47480/" } }), undefined, "boom"],
    [
      "a page on a host that starts like localhost",
      event({ request: { url: "https://localhost.test/" } }),
      undefined,
      "boom",
    ],
  ])("%s", (_name, input, original, value) => {
    const kept = filterCrashEvent(input, { originalException: original }, OPTIONS);
    expect(kept?.exception?.values?.[0]?.value ?? null).toBe(value);
  });

  it("drops everything in development", () => {
    expect(filterCrashEvent(event(), {}, { environment: "development", isDev: false })).toBeNull();
    expect(filterCrashEvent(event(), {}, { environment: "production", isDev: true })).toBeNull();
  });
});

describe("crashOptions", () => {
  it("gives each target its release, tags, sampling and personal-data switch", () => {
    const desktop = crashOptions(config({ release: "" }));
    expect(desktop).toMatchObject({
      release: "zuvo-terminal@1.1.23",
      tracesSampleRate: 0.1,
      dataCollection: { userInfo: true },
      tracePropagationTargets: [],
      initialScope: { tags: { distribution_channel: "direct" } },
    });
    const web = crashOptions(config({ target: "web", commitId: "abc123" }));
    expect(web).toMatchObject({
      release: "abc123",
      tracesSampleRate: 0,
      dataCollection: { userInfo: false },
      initialScope: { tags: { distribution_channel: "web", platform: "web" } },
    });
  });

  it("falls back to the built-in DSN on the desktop only", () => {
    expect(crashOptions(config({ dsn: "" })).dsn).toBe(config().builtInDsn);
    expect(crashOptions(config({ dsn: "", target: "web" })).dsn).toBe("");
  });

  it.each([
    ["Error: GET /watchlists 404", true],
    ["Error: DELETE /a/b 449", true],
    ["Error: GET /watchlists 450", false],
    ["Error: GET /watchlists 500", false],
    ["TypeError: Cannot read properties of undefined (reading 'transformCallback')", true],
    ["ReferenceError: __ZUVO_INTERNALS__ is not defined", true],
    ["Error: Error Sending Request For URL (https://api.test/x)", true],
    ["Error: something else", false],
  ])("ignores %s: %s", (message, ignored) => {
    const patterns = crashOptions(config()).ignoreErrors ?? [];
    expect(patterns.some((p) => (typeof p === "string" ? message.includes(p) : p.test(message)))).toBe(
      ignored,
    );
  });
});

describe("crash reporting through the SDK", () => {
  const envelopes: string[] = [];
  const seenHeaders: Headers[] = [];
  const server = setupServer(
    http.post(ENVELOPE_URL, async ({ request }) => {
      envelopes.push(await request.text());
      return HttpResponse.json({});
    }),
    http.get("https://api.test/ping", ({ request }) => {
      seenHeaders.push(request.headers);
      return HttpResponse.json({});
    }),
  );
  beforeAll(() => server.listen({ onUnhandledRequest: "bypass" }));
  afterEach(async () => {
    await Sentry.getClient()?.close(2_000);
    setErrorReporter(null);
    crashBreadcrumbs.forwardTo(null);
    envelopes.length = 0;
    seenHeaders.length = 0;
  });
  afterAll(() => server.close());

  const eventsOf = () =>
    envelopes.flatMap((body) =>
      body
        .split("\n")
        .filter((line) => line.startsWith("{"))
        .map((line) => JSON.parse(line) as Record<string, unknown>)
        .filter((item) => "exception" in item),
    );

  async function reportWithUser(target: CrashConfig["target"]) {
    // jsdom's page is on localhost, which is never reported: this page claims another host.
    const crash = createCrashReporting(() => config({ target }));
    crash.init();
    Sentry.setUser({ id: "u1", email: "ann@example.test", ip_address: "10.1.2.3", username: "ann" });
    Sentry.getCurrentScope().addEventProcessor((e) => ({ ...e, request: { url: "https://app.zuvo.test/" } }));
    // A fresh error each time: the SDK marks an error it has captured and never sends it again.
    reportError(notFound(), { feature: "watchlists", op: "load", skipped: undefined });
    await Sentry.flush(2_000);
    return eventsOf();
  }

  it("sends a handled API failure with its tags and rebuilt message, with the user on the desktop", async () => {
    const [sent] = await reportWithUser("desktop");
    expect(sent).toMatchObject({
      release: "zuvo-terminal@1.1.23",
      tags: { feature: "watchlists", op: "load", distribution_channel: "direct" },
      exception: { values: [{ value: "GET /watchlists: 404 Not found" }] },
      user: { id: "u1", email: "ann@example.test", username: "ann" },
    });
    expect(sent?.tags).not.toHaveProperty("skipped");
  });

  it("sends no e-mail, IP address or user name from the web build", async () => {
    const [sent] = await reportWithUser("web");
    expect(sent?.user).toEqual({ id: "u1" });
    expect(sent?.tags).toMatchObject({ platform: "web", distribution_channel: "web" });
  });

  it("adds no trace header to the page's requests", async () => {
    createCrashReporting(() => config()).init();
    await fetch("https://api.test/ping");
    expect(seenHeaders).toHaveLength(1);
    expect(seenHeaders[0]?.has("sentry-trace")).toBe(false);
    expect(seenHeaders[0]?.has("baggage")).toBe(false);
  });

  it("starts once, and without a DSN warns once and reports nothing", () => {
    const init = vi.fn(Sentry.init);
    const sdk: CrashSdk = { ...Sentry, init };
    const crash = createCrashReporting(() => config(), sdk);
    crash.init();
    crash.init();
    expect(init).toHaveBeenCalledTimes(1);

    setErrorReporter(null);
    const warn = vi.fn();
    const silent = createCrashReporting(() => config({ target: "web", dsn: "" }), sdk, warn);
    silent.init();
    silent.init();
    expect(warn).toHaveBeenCalledExactlyOnceWith(NO_DSN_WARNING);
    expect(silent.isStarted()).toBe(false);
    expect(init).toHaveBeenCalledTimes(1);
  });

  it("clears the user at sign-out once started", async () => {
    const crash = createCrashReporting(() => config());
    crash.init();
    Sentry.setUser({ id: "u1" });
    crash.clearUser();
    expect(Sentry.getIsolationScope().getUser()).toEqual({});
    expect(Sentry.getCurrentScope().getUser()).toEqual({});
  });
});
