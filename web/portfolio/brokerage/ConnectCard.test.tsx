// The connect card and the web return in the DOM: busy texts, the connected state pill, the
// once-per-card sync, the banner's 8 s, a refused sync, and the return page's hand-over.
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { BrokerageApi } from "./api";
import { BANNER_MS, ConnectCard } from "./ConnectCard";
import { CALLBACK_EVENT, createBrokerageStore, JUST_CONNECTED_KEY } from "./store";
import { EMPTY_HOLDINGS } from "./types";
import { completeBrokerageReturn, listenBrokerageMessages } from "./webReturn";

const NOW = Date.parse("2026-01-07T16:00:00Z");

function setup(api: Partial<BrokerageApi> = {}) {
  const full: BrokerageApi = {
    getFeatureEnabled: vi.fn(async () => true),
    getStatus: vi.fn(async () => ({ connected: false })),
    register: vi.fn(async () => {}),
    getConnectUrl: vi.fn(async () => ({ redirectURI: "https://consent.example/x" })),
    listAccounts: vi.fn(async () => ({ accounts: [] })),
    getBrokerages: vi.fn(async () => ({ brokerages: [] })),
    getHoldings: vi.fn(async () => EMPTY_HOLDINGS),
    sync: vi.fn(async () => {}),
    disconnect: vi.fn(async () => {}),
    ...api,
  };
  const { useBrokerageStore: store } = createBrokerageStore({
    api: full,
    isWebBuild: false,
    navigate: vi.fn(),
    openExternal: vi.fn(async () => {}),
    emit: vi.fn(),
    text: (key) => (key === "syncFailed" ? "Sync failed" : key),
    window: null,
  });
  render(<ConnectCard store={store} now={() => Date.now()} confirm={() => true} />);
  return { store, api: full };
}

const settle = () => act(async () => {});

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(NOW);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe("connect card", () => {
  it("not connected: connecting shows the waiting text and a second click starts nothing", async () => {
    const { api } = setup();
    await settle();
    fireEvent.click(screen.getByTestId("connect-broker"));
    await settle();
    expect(screen.getByTestId("connect-broker")).toHaveTextContent("Waiting for your broker…");
    expect(screen.getByTestId("connect-broker")).toBeDisabled();
    fireEvent.click(screen.getByRole("button", { name: "20+ brokers & exchanges" }));
    await settle();
    expect(api.register).toHaveBeenCalledTimes(1);
  });

  it.each([
    [31, "Needs refresh"],
    [29, "Up to date"],
  ])("connected with money, last sync %s min ago: %s", async (minutes, pill) => {
    setup({
      getStatus: vi.fn(async () => ({
        connected: true,
        connectionId: "c",
        lastSyncedAt: new Date(NOW - minutes * 60_000).toISOString(),
      })),
      listAccounts: vi.fn(async () => ({
        accounts: [
          {
            id: "a",
            brokerName: "Robinhood",
            accountType: "roth ira",
            accountNumberMasked: "77",
            totalValue: 10,
            currency: "USD",
          },
          { id: "b", brokerName: "Robinhood", accountType: "cash", totalValue: 5, currency: "USD" },
          { id: "c", brokerName: "Schwab", accountType: "margin", accountNumberMasked: "11", totalValue: 1 },
        ],
      })),
    });
    await settle();
    expect(screen.getByTestId("link-pill")).toHaveTextContent(pill);
    expect(screen.getByTestId("broker-group-Robinhood")).toHaveTextContent("Roth IRA · 2 accounts");
    expect(screen.getByTestId("broker-group-Schwab")).toHaveTextContent("Margin · 11");
    expect(screen.getByRole("heading")).toHaveTextContent("Connected accounts");
  });

  it("connected without accounts syncs once; a refused sync shows Sync failed", async () => {
    const { api } = setup({
      getStatus: vi.fn(async () => ({ connected: true, connectionId: "c" })),
      sync: vi.fn(async () => Promise.reject({})),
    });
    await settle();
    await settle();
    expect(api.sync).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId("brokerage-error")).toHaveTextContent("Sync failed");
    fireEvent.click(screen.getByTestId("brokerage-sync"));
    await settle();
    expect(api.sync).toHaveBeenCalledTimes(2);
  });

  it("the connected banner shows for 8 s after a return", async () => {
    const { store } = setup();
    await settle();
    act(() => store.setState({ justConnectedAt: Date.now() }));
    expect(screen.getByTestId("connect-banner")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(BANNER_MS - 1));
    expect(screen.queryByTestId("connect-banner")).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByTestId("connect-banner")).toBeNull();
  });
});

describe("web return", () => {
  afterEach(() => window.history.replaceState(null, "", "/"));

  it("stores the status, announces the outcome and puts the address back to /", () => {
    window.history.replaceState(null, "", "/#brokerage-callback?status=error&error_code=X9");
    const heard = vi.fn();
    window.addEventListener(CALLBACK_EVENT, heard);
    expect(completeBrokerageReturn(window)).toBe(true);
    window.removeEventListener(CALLBACK_EVENT, heard);
    expect(sessionStorage.getItem(JUST_CONNECTED_KEY)).toBe("ERROR");
    expect((heard.mock.calls[0]![0] as CustomEvent).detail).toEqual({ status: "ERROR", errorCode: "X9" });
    expect(window.location.pathname + window.location.hash).toBe("/");
    sessionStorage.clear();
  });

  it("an address without the marker is left alone", () => {
    window.history.replaceState(null, "", "/#somewhere");
    expect(completeBrokerageReturn(window)).toBe(false);
    expect(window.location.hash).toBe("#somewhere");
  });

  it("only same-origin messages of the return type become the event", () => {
    const heard = vi.fn();
    window.addEventListener(CALLBACK_EVENT, heard);
    const stop = listenBrokerageMessages(window);
    const post = (origin: string, data: unknown) =>
      window.dispatchEvent(new MessageEvent("message", { origin, data }));
    post("https://evil.example", { type: "brokerage-connected" });
    post(window.location.origin, { type: "other" });
    post(window.location.origin, { type: "brokerage-connected" });
    stop();
    post(window.location.origin, { type: "brokerage-connected" });
    window.removeEventListener(CALLBACK_EVENT, heard);
    expect(heard).toHaveBeenCalledTimes(1);
    expect((heard.mock.calls[0]![0] as CustomEvent).detail).toEqual({ status: "SUCCESS" });
  });
});
