// The brokerage link's store: feature check, status, accounts and holdings, the logo map, and the
// connect attempt (idle -> connecting -> awaiting the user's return -> idle). The attempt's timer,
// start time, running feature check and "connected" event flag live in this closure, and `reset`
// and `dispose` clear them.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { BROKERAGE_CALLBACK_EVENT } from "../../session/deepLinks";
import type { BrokerConnectOutcome, BrokerConnectStatus } from "../brokerageCallback";
import type { BrokerageApi } from "./api";
import { logoMapOf, navBucket } from "./catalog";
import type { BrokerageAccount, BrokerageHoldings, BrokerageStatus } from "./types";

export const RETURN_TIMEOUT_MS = 300_000;
export const FOCUS_GRACE_MS = 10_000;
export const JUST_CONNECTED_KEY = "zuvo:brokerage-just-connected";
// The desktop deep link and the web return page both announce the broker's return under this one name.
export const CALLBACK_EVENT = BROKERAGE_CALLBACK_EVENT;

export interface BrokerageData {
  featureEnabled: boolean;
  featureChecked: boolean;
  status: BrokerageStatus | null;
  accounts: BrokerageAccount[];
  holdings: BrokerageHoldings | null;
  brokerLogos: ReadonlyMap<string, string>;
  loading: boolean;
  connecting: boolean;
  awaitingReturn: boolean;
  justConnectedAt: number | null;
  error: string | null;
}

export interface BrokerageActions {
  checkFeature(): Promise<void>;
  refreshStatus(): Promise<void>;
  refreshHoldings(): Promise<void>;
  connect(broker?: string): Promise<void>;
  disconnect(): Promise<void>;
  sync(): Promise<void>;
  init(): void;
  reset(): void;
}

export type BrokerageState = BrokerageData & BrokerageActions;
export type BrokerageStore = UseBoundStore<StoreApi<BrokerageState>>;

export type BrokerageText =
  | "statusFailed"
  | "holdingsFailed"
  | "disconnectFailed"
  | "syncFailed"
  | "connectFailed"
  | "outcomeFailed"
  | "outcomeFailedCode";

/** The window the store listens on and the session storage it reads; both replaced in tests. */
export interface BrokerageWindow {
  addEventListener(type: string, listener: (event: Event) => void): void;
  removeEventListener(type: string, listener: (event: Event) => void): void;
  sessionStorage: Pick<Storage, "getItem" | "removeItem"> | null;
}

export interface BrokerageStoreDeps {
  api: BrokerageApi;
  /** The web build leaves the page for the connection address instead of opening a browser. */
  isWebBuild: boolean;
  navigate(url: string): void;
  openExternal(url: string): Promise<void>;
  emit(action: string, meta: Record<string, unknown>): void;
  text(key: BrokerageText, params?: Record<string, string>): string;
  window: BrokerageWindow | null;
  /** Adds a listener for the sign-out event; returns its remover. */
  onLogout?: (handler: () => void) => () => void;
  now?: () => number;
}

export interface BrokerageStoreHandle {
  useBrokerageStore: BrokerageStore;
  dispose(): void;
}

const INITIAL: Omit<BrokerageData, "brokerLogos"> = {
  featureEnabled: false,
  featureChecked: false,
  status: null,
  accounts: [],
  holdings: null,
  loading: false,
  connecting: false,
  awaitingReturn: false,
  justConnectedAt: null,
  error: null,
};

const messageOr = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message ? error.message : fallback;

/** Only an https address is followed; anything else is no address at all. */
export function httpsOnly(url: unknown): string | null {
  if (typeof url !== "string") return null;
  try {
    const parsed = new URL(url.trim());
    return parsed.protocol === "https:" ? parsed.href : null;
  } catch {
    return null;
  }
}

const toStatus = (value: unknown): BrokerConnectStatus =>
  value === "ERROR" || value === "ABANDONED" ? value : "SUCCESS";

/** The outcome of a callback event's detail; a missing or unreadable detail is a success. */
export function outcomeOf(detail: unknown): BrokerConnectOutcome {
  if (typeof detail !== "object" || detail === null) return { status: "SUCCESS" };
  const d = detail as Record<string, unknown>;
  const outcome: BrokerConnectOutcome = { status: toStatus(d.status) };
  if (typeof d.errorCode === "string" && d.errorCode) outcome.errorCode = d.errorCode;
  if (typeof d.statusCode === "string" && d.statusCode) outcome.statusCode = d.statusCode;
  return outcome;
}

export function createBrokerageStore(deps: BrokerageStoreDeps): BrokerageStoreHandle {
  const { api } = deps;
  const now = deps.now ?? Date.now;
  let returnTimer: ReturnType<typeof setTimeout> | null = null;
  let startedAt: number | null = null;
  let featureCheck: Promise<void> | null = null;
  let connectedSent = false;
  let detach: (() => void) | null = null;
  let epoch = 0;

  const stopTimer = () => {
    if (returnTimer !== null) clearTimeout(returnTimer);
    returnTimer = null;
  };
  const stopWaiting = () => {
    stopTimer();
    startedAt = null;
    set({ awaitingReturn: false });
  };

  const useBrokerageStore: BrokerageStore = create<BrokerageState>()(() => ({
    ...INITIAL,
    brokerLogos: new Map(),
    checkFeature,
    refreshStatus,
    refreshHoldings,
    connect,
    disconnect,
    sync,
    init,
    reset,
  }));
  const set = useBrokerageStore.setState;
  const get = useBrokerageStore.getState;

  async function loadLogosIfEmpty(): Promise<void> {
    if (get().brokerLogos.size > 0) return;
    const { brokerages } = await api.getBrokerages();
    const map = logoMapOf(brokerages);
    if (map.size > 0 && get().brokerLogos.size === 0) set({ brokerLogos: map });
  }

  function checkFeature(): Promise<void> {
    if (featureCheck) return featureCheck;
    const at = epoch;
    const running = (async () => {
      const enabled = await api.getFeatureEnabled();
      if (at !== epoch) return;
      set({ featureEnabled: enabled, featureChecked: true });
      await loadLogosIfEmpty();
    })().finally(() => {
      if (featureCheck === running) featureCheck = null;
    });
    featureCheck = running;
    return running;
  }

  async function refreshStatus(): Promise<void> {
    const at = epoch;
    set({ loading: true, error: null });
    try {
      const [status, { accounts }] = await Promise.all([api.getStatus(), api.listAccounts()]);
      if (at === epoch) set({ status, accounts, loading: false });
    } catch (error) {
      if (at === epoch) set({ loading: false, error: messageOr(error, deps.text("statusFailed")) });
    }
  }

  async function refreshHoldings(): Promise<void> {
    const at = epoch;
    try {
      const holdings = await api.getHoldings();
      if (at === epoch) set({ holdings });
    } catch (error) {
      if (at === epoch) set({ error: messageOr(error, deps.text("holdingsFailed")) });
    }
  }

  async function connect(broker?: string): Promise<void> {
    const state = get();
    if (state.connecting || state.awaitingReturn) return;
    set({ connecting: true, error: null });
    connectedSent = false;
    deps.emit("broker_connect_started", { brokerSlug: broker ?? null });
    const at = epoch;
    try {
      await api.register();
      const { redirectURI } = await api.getConnectUrl(broker ? { broker } : {});
      if (at !== epoch) return;
      const target = httpsOnly(redirectURI);
      if (target === null) throw new Error(deps.text("connectFailed"));
      if (deps.isWebBuild) {
        deps.navigate(target);
        return;
      }
      set({ connecting: false, awaitingReturn: true });
      startedAt = now();
      stopTimer();
      returnTimer = setTimeout(() => {
        returnTimer = null;
        set({ awaitingReturn: false });
      }, RETURN_TIMEOUT_MS);
      await deps.openExternal(target);
    } catch (error) {
      if (at !== epoch) return;
      stopTimer();
      set({ connecting: false, awaitingReturn: false, error: messageOr(error, deps.text("connectFailed")) });
    }
  }

  async function disconnect(): Promise<void> {
    const connectionId = get().status?.connectionId;
    if (!connectionId) return;
    set({ error: null });
    try {
      await api.disconnect(connectionId);
      stopTimer();
      startedAt = null;
      set({
        status: { connected: false },
        accounts: [],
        holdings: null,
        awaitingReturn: false,
        justConnectedAt: null,
      });
    } catch (error) {
      set({ error: messageOr(error, deps.text("disconnectFailed")) });
    }
  }

  async function sync(): Promise<void> {
    set({ loading: true, error: null });
    try {
      await api.sync();
      await Promise.all([refreshStatus(), refreshHoldings()]);
    } catch (error) {
      set({ error: messageOr(error, deps.text("syncFailed")) });
    } finally {
      set({ loading: false });
    }
  }

  async function handleOutcome(outcome: BrokerConnectOutcome): Promise<void> {
    const at = epoch;
    set({ justConnectedAt: outcome.status === "SUCCESS" ? now() : null });
    deps.emit("broker_connect_returned", {
      outcome: outcome.status,
      errorCode: outcome.errorCode ?? null,
      statusCode: outcome.statusCode ?? null,
    });
    await refreshStatus();
    if (get().featureEnabled) await loadLogosIfEmpty();
    const after = get();
    if (after.status?.connected && after.accounts.length === 0) await sync();
    else await refreshHoldings();
    if (at !== epoch) return;
    if (outcome.status === "SUCCESS" && !connectedSent) {
      connectedSent = true;
      const { accounts, holdings } = get();
      const positions = holdings?.connected.positions.length ?? 0;
      deps.emit("broker_connected", {
        brokerSlug: accounts[0]?.brokerSlug ?? null,
        source: "snaptrade",
        holdingsImported: positions > 0 ? positions : accounts.length,
        navBucket: navBucket(holdings?.connected.valueBase ?? 0),
      });
    } else if (outcome.status === "ERROR" && !get().error) {
      set({
        error: outcome.errorCode
          ? deps.text("outcomeFailedCode", { code: outcome.errorCode })
          : deps.text("outcomeFailed"),
      });
    }
  }

  function init(): void {
    void checkFeature();
    const win = deps.window;
    if (!win) return;
    const stored = win.sessionStorage?.getItem(JUST_CONNECTED_KEY) ?? null;
    if (stored !== null) {
      win.sessionStorage?.removeItem(JUST_CONNECTED_KEY);
      void handleOutcome({ status: toStatus(stored) });
    }
    if (detach) return;
    const onCallback = (event: Event) => {
      stopWaiting();
      void handleOutcome(outcomeOf((event as CustomEvent).detail));
    };
    const onFocus = () => {
      if (!get().awaitingReturn) return;
      if (startedAt !== null && now() - startedAt < FOCUS_GRACE_MS) return;
      stopWaiting();
      void refreshStatus();
      void refreshHoldings();
    };
    win.addEventListener(CALLBACK_EVENT, onCallback);
    win.addEventListener("focus", onFocus);
    detach = () => {
      win.removeEventListener(CALLBACK_EVENT, onCallback);
      win.removeEventListener("focus", onFocus);
    };
  }

  function reset(): void {
    epoch += 1;
    stopTimer();
    startedAt = null;
    featureCheck = null;
    connectedSent = false;
    set({ ...INITIAL });
  }

  const stopLogout = deps.onLogout?.(reset);

  return {
    useBrokerageStore,
    dispose() {
      reset();
      detach?.();
      detach = null;
      stopLogout?.();
    },
  };
}

export const selectConnected = (s: BrokerageState) => s.status?.connected === true;
export const selectBusy = (s: BrokerageState) => s.connecting || s.awaitingReturn;
