// The brokerage store on fake timers: one connect attempt at a time, the focus grace, the return
// timeout, one feature check and one set of listeners for many callers, outcomes and reset.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deferred } from "../../test/deferred";
import { type BrokerageApi, createBrokerageApi, FEATURE_TIMEOUT_MS } from "./api";
import {
  CALLBACK_EVENT,
  createBrokerageStore,
  FOCUS_GRACE_MS,
  JUST_CONNECTED_KEY,
  RETURN_TIMEOUT_MS,
} from "./store";
import { EMPTY_HOLDINGS } from "./types";

function fakeApi(overrides: Partial<BrokerageApi> = {}): BrokerageApi {
  return {
    getFeatureEnabled: vi.fn(async () => true),
    getStatus: vi.fn(async () => ({ connected: false })),
    register: vi.fn(async () => {}),
    getConnectUrl: vi.fn(async () => ({ redirectURI: "https://consent.example/start" })),
    listAccounts: vi.fn(async () => ({ accounts: [] })),
    getBrokerages: vi.fn(async () => ({
      brokerages: [{ slug: "robin-hood", squareLogoUrl: "https://l/rh.png" }],
    })),
    getHoldings: vi.fn(async () => EMPTY_HOLDINGS),
    sync: vi.fn(async () => {}),
    disconnect: vi.fn(async () => {}),
    ...overrides,
  };
}

function setup(options: { api?: Partial<BrokerageApi>; web?: boolean; stored?: string } = {}) {
  const api = fakeApi(options.api);
  const target = new EventTarget();
  const storage = new Map<string, string>(options.stored ? [[JUST_CONNECTED_KEY, options.stored]] : []);
  const win = {
    addEventListener: vi.fn((type: string, listener: (e: Event) => void) =>
      target.addEventListener(type, listener),
    ),
    removeEventListener: vi.fn((type: string, listener: (e: Event) => void) =>
      target.removeEventListener(type, listener),
    ),
    sessionStorage: {
      getItem: (key: string) => storage.get(key) ?? null,
      removeItem: (key: string) => void storage.delete(key),
    },
  };
  const emit = vi.fn();
  const openExternal = vi.fn(async () => {});
  const navigate = vi.fn();
  let logout: () => void = () => {};
  const handle = createBrokerageStore({
    api,
    isWebBuild: options.web ?? false,
    navigate,
    openExternal,
    emit,
    text: (key, params) => (params?.code ? `${key}:${params.code}` : key),
    window: win,
    onLogout: (handler) => {
      logout = handler;
      return () => {};
    },
    now: () => Date.now(),
  });
  const store = handle.useBrokerageStore;
  const fire = (type: string, detail?: unknown) =>
    target.dispatchEvent(detail === undefined ? new Event(type) : new CustomEvent(type, { detail }));
  return { api, store, win, emit, openExternal, navigate, storage, fire, logout: () => logout(), handle };
}

const flush = async () => {
  for (let i = 0; i < 10; i++) await Promise.resolve();
};

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(Date.parse("2026-01-07T16:00:00Z"));
});
afterEach(() => vi.useRealTimers());

describe("connect", () => {
  it("idle -> connecting -> awaiting return; a second connect while awaiting does nothing", async () => {
    const { store, api, openExternal, emit } = setup();
    const pending = store.getState().connect("ROBINHOOD");
    expect(store.getState().connecting).toBe(true);
    await pending;
    expect(store.getState()).toMatchObject({ connecting: false, awaitingReturn: true });
    expect(api.getConnectUrl).toHaveBeenCalledWith({ broker: "ROBINHOOD" });
    expect(openExternal).toHaveBeenCalledWith("https://consent.example/start");
    expect(emit).toHaveBeenCalledWith("broker_connect_started", { brokerSlug: "ROBINHOOD" });

    await store.getState().connect();
    expect(api.register).toHaveBeenCalledTimes(1);
    expect(openExternal).toHaveBeenCalledTimes(1);
  });

  it("with no return at all, waiting ends after 300 s", async () => {
    const { store } = setup();
    await store.getState().connect();
    vi.advanceTimersByTime(RETURN_TIMEOUT_MS - 1);
    expect(store.getState().awaitingReturn).toBe(true);
    vi.advanceTimersByTime(1);
    expect(store.getState().awaitingReturn).toBe(false);
  });

  it.each([
    ["javascript:alert(1)"],
    ["http://consent.example/start"],
    ["zuvo://brokerage/callback"],
    ["not a url"],
  ])("a connection address %s is never followed and shows the connect error", async (redirectURI) => {
    const { store, openExternal, navigate } = setup({
      api: { getConnectUrl: vi.fn(async () => ({ redirectURI })) },
    });
    await store.getState().connect();
    expect(openExternal).not.toHaveBeenCalled();
    expect(navigate).not.toHaveBeenCalled();
    expect(store.getState()).toMatchObject({
      connecting: false,
      awaitingReturn: false,
      error: "connectFailed",
    });
  });

  it("a failed request stops the attempt with the service's message", async () => {
    const { store } = setup({
      api: { register: vi.fn(async () => Promise.reject(new Error("Register refused"))) },
    });
    await store.getState().connect();
    expect(store.getState()).toMatchObject({
      connecting: false,
      awaitingReturn: false,
      error: "Register refused",
    });
    vi.advanceTimersByTime(RETURN_TIMEOUT_MS);
    expect(store.getState().awaitingReturn).toBe(false);
  });

  it("the web build navigates to the address and starts no timer", async () => {
    const { store, navigate, openExternal } = setup({ web: true });
    await store.getState().connect();
    expect(navigate).toHaveBeenCalledWith("https://consent.example/start");
    expect(openExternal).not.toHaveBeenCalled();
    expect(store.getState().awaitingReturn).toBe(false);
  });
});

describe("the user's return", () => {
  it.each([
    [4_000, true],
    [9_900, true],
    [FOCUS_GRACE_MS, false],
    [12_000, false],
  ])("a focus %s ms after the browser opened keeps waiting: %s", async (after, waiting) => {
    const { store, fire, api } = setup();
    store.getState().init();
    await store.getState().connect();
    vi.advanceTimersByTime(after);
    fire("focus");
    expect(store.getState().awaitingReturn).toBe(waiting);
    await flush();
    expect(api.getStatus).toHaveBeenCalledTimes(waiting ? 0 : 1);
    expect(api.getHoldings).toHaveBeenCalledTimes(waiting ? 0 : 1);
  });

  it("a focus while not awaiting does nothing", async () => {
    const { store, fire, api } = setup();
    store.getState().init();
    fire("focus");
    await flush();
    expect(api.getStatus).not.toHaveBeenCalled();
  });

  it("the callback event ends waiting; a success sends broker_connected once per attempt", async () => {
    const accounts = [
      { id: "a1", brokerName: "Robinhood", brokerSlug: "ROBINHOOD", totalValue: 1000 },
      { id: "a2", brokerName: "Robinhood", brokerSlug: "ROBINHOOD", totalValue: 500 },
    ];
    const holdings = {
      ...EMPTY_HOLDINGS,
      connected: { accounts, positions: [{ accountId: "a1", symbol: "AAPL" }], valueBase: 1_000 },
    };
    const { store, fire, emit } = setup({
      api: {
        getStatus: vi.fn(async () => ({ connected: true, connectionId: "c1" })),
        listAccounts: vi.fn(async () => ({ accounts })),
        getHoldings: vi.fn(async () => holdings),
      },
    });
    store.getState().init();
    await store.getState().connect();
    fire(CALLBACK_EVENT);
    expect(store.getState().awaitingReturn).toBe(false);
    await flush();
    expect(store.getState().justConnectedAt).toBe(Date.now());
    fire(CALLBACK_EVENT, { status: "SUCCESS" });
    await flush();
    const connected = emit.mock.calls.filter(([action]) => action === "broker_connected");
    expect(connected).toEqual([
      [
        "broker_connected",
        { brokerSlug: "ROBINHOOD", source: "snaptrade", holdingsImported: 1, navBucket: "1k-10k" },
      ],
    ]);
    expect(emit).toHaveBeenCalledWith("broker_connect_returned", {
      outcome: "SUCCESS",
      errorCode: null,
      statusCode: null,
    });
    vi.advanceTimersByTime(RETURN_TIMEOUT_MS);
    expect(store.getState().awaitingReturn).toBe(false);
  });

  it.each([
    [{ status: "ERROR", errorCode: "X9" }, "outcomeFailedCode:X9"],
    [{ status: "ERROR" }, "outcomeFailed"],
    [{ status: "ABANDONED" }, null],
  ])("outcome %j leaves the error %s", async (detail, error) => {
    const { store, fire } = setup();
    store.getState().init();
    fire(CALLBACK_EVENT, detail);
    await flush();
    expect(store.getState().error).toBe(error);
    expect(store.getState().justConnectedAt).toBeNull();
  });

  it("connected without accounts yet: the outcome syncs instead of only reading holdings", async () => {
    const { store, fire, api } = setup({ api: { getStatus: vi.fn(async () => ({ connected: true })) } });
    store.getState().init();
    fire(CALLBACK_EVENT);
    await flush();
    expect(api.sync).toHaveBeenCalledTimes(1);
  });
});

describe("init and the feature check", () => {
  it("three callers send one feature request and listen once", async () => {
    const { store, api, win } = setup();
    store.getState().init();
    store.getState().init();
    store.getState().init();
    await flush();
    expect(api.getFeatureEnabled).toHaveBeenCalledTimes(1);
    expect(win.addEventListener.mock.calls.map(([type]) => type).sort()).toEqual([CALLBACK_EVENT, "focus"]);
    expect(store.getState()).toMatchObject({ featureEnabled: true, featureChecked: true });
    expect(store.getState().brokerLogos.get("ROBINHOOD")).toBe("https://l/rh.png");
  });

  it("the return page's stored status is handled once and removed", async () => {
    const { store, storage, emit } = setup({ stored: "ERROR" });
    store.getState().init();
    store.getState().init();
    await flush();
    expect(storage.has(JUST_CONNECTED_KEY)).toBe(false);
    expect(emit.mock.calls.filter(([a]) => a === "broker_connect_returned")).toHaveLength(1);
    expect(store.getState().error).toBe("outcomeFailed");
  });

  it("a feature answer slower than 8 s counts as off", async () => {
    const late = deferred<{ enabled: boolean }>();
    const http = { get: vi.fn(() => late.promise), post: vi.fn(), delete: vi.fn() };
    const api = createBrokerageApi(http as never, "desktop");
    const answer = api.getFeatureEnabled();
    vi.advanceTimersByTime(FEATURE_TIMEOUT_MS);
    await expect(answer).resolves.toBe(false);
    const signal = (http.get.mock.calls[0] as unknown[])[1] as { signal: AbortSignal };
    expect(signal.signal.aborted).toBe(true);
    late.resolve({ enabled: true });
  });

  it("reset keeps the logos, forgets the attempt and runs on sign-out", async () => {
    const { store, logout } = setup();
    store.getState().init();
    await flush();
    await store.getState().connect();
    logout();
    expect(store.getState()).toMatchObject({
      awaitingReturn: false,
      featureEnabled: false,
      featureChecked: false,
      status: null,
    });
    expect(store.getState().brokerLogos.size).toBe(1);
    await store.getState().connect();
    expect(store.getState().awaitingReturn).toBe(true);
  });
});

describe("status, sync and disconnect", () => {
  it("a refused sync shows its fallback text; loading is off at the end", async () => {
    const { store } = setup({ api: { sync: vi.fn(async () => Promise.reject({})) } });
    await store.getState().sync();
    expect(store.getState()).toMatchObject({ error: "syncFailed", loading: false });
  });

  it("disconnect clears the link and stops waiting", async () => {
    const { store, api } = setup({
      api: { getStatus: vi.fn(async () => ({ connected: true, connectionId: "c 1" })) },
    });
    await store.getState().refreshStatus();
    await store.getState().connect();
    await store.getState().disconnect();
    expect(api.disconnect).toHaveBeenCalledWith("c 1");
    expect(store.getState()).toMatchObject({
      status: { connected: false },
      accounts: [],
      holdings: null,
      awaitingReturn: false,
    });
  });
});

describe("api", () => {
  const notFound = Object.assign(new Error("nf"), { status: 404 });

  it.each([
    ["getStatus", { connected: false }],
    ["listAccounts", { accounts: [] }],
    ["getHoldings", EMPTY_HOLDINGS],
  ] as const)("a 404 of %s means nothing is linked", async (op, expected) => {
    const http = { get: vi.fn(async () => Promise.reject(notFound)), post: vi.fn(), delete: vi.fn() };
    await expect(createBrokerageApi(http as never, "web")[op]()).resolves.toEqual(expected);
  });

  it("other failures reach the caller; the logo list fails quietly; connect-url names the platform", async () => {
    const boom = Object.assign(new Error("boom"), { status: 500 });
    const http = {
      get: vi.fn(async () => Promise.reject(boom)),
      post: vi.fn(async () => ({ redirectURI: "https://x" })),
      delete: vi.fn(),
    };
    const api = createBrokerageApi(http as never, "web");
    await expect(api.getStatus()).rejects.toBe(boom);
    await expect(api.getBrokerages()).resolves.toEqual({ brokerages: [] });
    await api.getConnectUrl({ broker: "SCHWAB" });
    expect(http.post).toHaveBeenCalledWith("/brokerage/connect-url", { platform: "web", broker: "SCHWAB" });
  });
});
