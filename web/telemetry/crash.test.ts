import type { ErrorEvent } from "@sentry/browser";
import * as Sentry from "@sentry/browser";
import { HttpResponse, http } from "msw";
import { setupServer } from "msw/node";
import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError } from "../session/api/errors";
import { deferred } from "../test/deferred";
import {
  type CrashConfig,
  type CrashReportingDeps,
  type CrashSdk,
  crashOptions,
  createCrashReporting,
  filterCrashEvent,
  NO_DSN_WARNING,
  WAITING_REPORTS_KEPT,
} from "./crash";
import { sentrySdk } from "./crashSdk";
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

  /** Crash reporting with the real SDK, loaded at once; settles once the SDK has started. */
  async function started(over: Partial<CrashConfig> = {}, deps: CrashReportingDeps = {}) {
    const crash = createCrashReporting({
      config: () => config(over),
      loadSdk: async () => sentrySdk,
      whenToLoad: async () => {},
      ...deps,
    });
    crash.init();
    await crash.ready();
    return crash;
  }

  async function reportWithUser(target: CrashConfig["target"]) {
    // jsdom's page is on localhost, which is never reported: this page claims another host.
    await started({ target });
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
    await started();
    await fetch("https://api.test/ping");
    expect(seenHeaders).toHaveLength(1);
    expect(seenHeaders[0]?.has("sentry-trace")).toBe(false);
    expect(seenHeaders[0]?.has("baggage")).toBe(false);
  });

  it("starts once, and without a DSN warns once, loads nothing and reports nothing", async () => {
    const init = vi.fn(sentrySdk.init);
    const loadSdk = vi.fn(async (): Promise<CrashSdk> => ({ ...sentrySdk, init }));
    const crash = await started({}, { loadSdk });
    crash.init();
    await crash.ready();
    expect(init).toHaveBeenCalledTimes(1);
    expect(loadSdk).toHaveBeenCalledTimes(1);

    setErrorReporter(null);
    const warn = vi.fn();
    const silent = await started({ target: "web", dsn: "" }, { loadSdk, warn });
    silent.init();
    expect(warn).toHaveBeenCalledExactlyOnceWith(NO_DSN_WARNING);
    expect(silent.isStarted()).toBe(false);
    expect(await silent.ready()).toBe(false);
    expect(loadSdk).toHaveBeenCalledTimes(1);
  });

  /** Crash reporting started on a page of its own, whose SDK loads once `load` is resolved. */
  function loadingLater(sdk: CrashSdk) {
    const load = deferred();
    const page = new EventTarget();
    const crash = createCrashReporting({
      config: () => config(),
      loadSdk: async () => sdk,
      whenToLoad: () => load.promise,
      page,
    });
    crash.init();
    return { crash, load, page };
  }

  it("sends what was reported or thrown before the SDK had loaded, once it has", async () => {
    const { crash, load, page } = loadingLater(sentrySdk);
    Sentry.getCurrentScope().addEventProcessor((e) => ({ ...e, request: { url: "https://app.zuvo.test/" } }));
    expect(crash.isStarted()).toBe(true);
    crashBreadcrumbs.record({ category: "boot", message: "before the SDK", level: "info" });
    reportError(notFound(), { feature: "watchlists" });
    page.dispatchEvent(new ErrorEvent("error", { error: new Error("early boom"), message: "early boom" }));
    // An uncaught client error of the API stays unsent, as it would with the SDK listening.
    page.dispatchEvent(Object.assign(new Event("unhandledrejection"), { reason: notFound() }));
    expect(envelopes).toHaveLength(0);

    load.resolve();
    expect(await crash.ready()).toBe(true);
    await Sentry.flush(2_000);
    const sent = eventsOf() as { exception: { values: { value: string; mechanism: unknown }[] } }[];
    expect(sent.map((e) => e.exception.values[0]?.value)).toEqual([
      "GET /watchlists: 404 Not found",
      "early boom",
    ]);
    expect(sent[0]).toMatchObject({ tags: { feature: "watchlists" } });
    expect(sent[0]).toHaveProperty(
      "breadcrumbs",
      expect.arrayContaining([expect.objectContaining({ message: "before the SDK", category: "boot" })]),
    );
    expect(sent[1]?.exception.values[0]?.mechanism).toMatchObject({ handled: false });
  });

  it("keeps a bounded number of reports while it loads, stops listening once loaded, and runs on without a loadable SDK", async () => {
    const captured: unknown[] = [];
    const sdk: CrashSdk = {
      init: () => {},
      setUser: () => {},
      withScope: (callback) => callback(new Sentry.Scope()),
      captureException: (error) => captured.push(error),
      addBreadcrumb: () => {},
    };
    const { crash, load, page } = loadingLater(sdk);
    for (let i = 0; i < 1_000; i++) reportError(new Error(`loop ${i}`));
    load.resolve();
    await crash.ready();
    expect(captured).toHaveLength(WAITING_REPORTS_KEPT);
    expect(captured[0]).toMatchObject({ message: "loop 0" });
    page.dispatchEvent(new ErrorEvent("error", { error: new Error("heard by the SDK") }));
    reportError(new Error("after"));
    expect(captured).toHaveLength(WAITING_REPORTS_KEPT + 1);

    setErrorReporter(null);
    const failing = createCrashReporting({
      config: () => config(),
      loadSdk: () => Promise.reject(new Error("chunk not found")),
      whenToLoad: async () => {},
      page,
    });
    failing.init();
    expect(await failing.ready()).toBe(false);
    expect(failing.isStarted()).toBe(false);
    expect(() => reportError(new Error("nowhere"))).not.toThrow();
    page.dispatchEvent(new ErrorEvent("error", { error: new Error("nobody listens") }));
    failing.clearUser();
  });

  it("clears the user at sign-out once started", async () => {
    const crash = await started();
    Sentry.setUser({ id: "u1" });
    crash.clearUser();
    expect(Sentry.getIsolationScope().getUser()).toEqual({});
    expect(Sentry.getCurrentScope().getUser()).toEqual({});
  });
});
