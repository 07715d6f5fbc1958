// The explorer's movers sections (stocks by exchange, crypto by liquidity tier): one small store per
// section with its entries, their cached rows, and the timers and focus listener it owns.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { type KeyValueStorage, readJson } from "../storage";
import type { AssetQuote } from "../types";

export const STOCK_MOVERS_REFRESH_MS = 180_000;
export const WATCHLIST_PRICE_REFRESH_MS = 30_000;

export interface MoversEntry {
  items: AssetQuote[];
  loading: boolean;
  error: boolean;
  expanded: boolean;
  /** An answer or a failure happened, or a cached list existed. */
  loaded: boolean;
  lastLoaded: number | null;
}

export interface MoversSectionConfig {
  /** Exchanges or tiers, in table order. */
  keys: readonly string[];
  /** Loaded at mount (and refreshed) even when its own row is closed. */
  primaryKey: string;
  storageKeys: { expanded: string; open: string; data: string };
  load(key: string): Promise<AssetQuote[]>;
  stagger: { firstMs: number; stepMs: number };
  /** Periodic reload while the section is open, and reload when the window gains focus. */
  refresh?: { everyMs: number; onFocus: boolean };
}

export interface MoversSectionState {
  open: boolean;
  entries: Record<string, MoversEntry>;
}

export interface MoversSection {
  useSection: UseBoundStore<StoreApi<MoversSectionState>>;
  /** Mount: staggered first loads, timers and listeners. */
  start(): void;
  toggleSection(): void;
  toggleEntry(key: string): void;
  load(key: string): Promise<void>;
  /** Unmount: every timer and listener ends. */
  dispose(): void;
}

const isRecord = (v: unknown): v is Record<string, unknown> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

export interface MoversDeps {
  storage: KeyValueStorage;
  now?: () => number;
  /** Where focus events come from (the window). */
  focusTarget?: Pick<Window, "addEventListener" | "removeEventListener">;
}

export function createMoversSection(config: MoversSectionConfig, deps: MoversDeps): MoversSection {
  const { storage } = deps;
  const now = deps.now ?? Date.now;
  const openStored = readJson(storage, config.storageKeys.open);
  const openSet = isRecord(openStored) ? openStored : { [config.primaryKey]: true };
  const cache = readJson(storage, config.storageKeys.data);
  const cached = isRecord(cache) ? cache : {};

  const entries: Record<string, MoversEntry> = {};
  for (const key of config.keys) {
    const hit = cached[key];
    const items = isRecord(hit) && Array.isArray(hit.items) ? (hit.items as AssetQuote[]) : null;
    entries[key] = {
      items: items ?? [],
      loading: false,
      error: false,
      expanded: openSet[key] === true,
      loaded: items !== null,
      lastLoaded: items && isRecord(hit) && typeof hit.ts === "number" ? hit.ts : null,
    };
  }
  const useSection = create<MoversSectionState>()(() => ({
    open: storage.read(config.storageKeys.expanded) !== "0",
    entries,
  }));

  let timers: ReturnType<typeof setTimeout>[] = [];
  let interval: ReturnType<typeof setInterval> | null = null;
  let live = false;

  const patch = (key: string, p: Partial<MoversEntry>) =>
    useSection.setState((s) => ({ entries: { ...s.entries, [key]: { ...s.entries[key]!, ...p } } }));
  const entry = (key: string) => useSection.getState().entries[key]!;

  const writeCache = (key: string, items: AssetQuote[], ts: number) => {
    const current = readJson(storage, config.storageKeys.data);
    const next = { ...(isRecord(current) ? current : {}), [key]: { items, ts } };
    storage.write(config.storageKeys.data, JSON.stringify(next));
  };

  async function load(key: string) {
    patch(key, { loading: true, error: false });
    try {
      const items = await config.load(key);
      if (!live) return;
      const ts = now();
      patch(key, { items, loading: false, loaded: true, lastLoaded: ts });
      writeCache(key, items, ts);
    } catch {
      if (live) patch(key, { loading: false, error: true, loaded: true });
    }
  }

  const needsLoad = (e: MoversEntry) => !e.loading && (!e.loaded || e.error || e.items.length === 0);

  const loadOpenThatNeedIt = () => {
    for (const key of config.keys) {
      const e = entry(key);
      if (e.expanded && needsLoad(e)) void load(key);
    }
  };

  const onFocus = () => {
    if (!useSection.getState().open) return;
    for (const key of config.keys) {
      const e = entry(key);
      if ((e.expanded || key === config.primaryKey || e.error) && e.loaded && !e.loading) void load(key);
    }
  };

  const stopTimers = () => {
    for (const t of timers) clearTimeout(t);
    timers = [];
    if (interval !== null) clearInterval(interval);
    interval = null;
    deps.focusTarget?.removeEventListener("focus", onFocus);
  };

  const startRefresh = () => {
    if (!config.refresh || interval !== null) return;
    interval = setInterval(() => {
      if (!useSection.getState().open) return;
      for (const key of config.keys) {
        const e = entry(key);
        if ((e.expanded || key === config.primaryKey) && !e.loading && (e.error || e.items.length > 0))
          void load(key);
      }
    }, config.refresh.everyMs);
  };

  return {
    useSection,
    start() {
      stopTimers();
      live = true;
      const first = config.keys.filter((k) => k === config.primaryKey || entry(k).expanded);
      first.forEach((key, n) => {
        timers.push(setTimeout(() => void load(key), config.stagger.firstMs + config.stagger.stepMs * n));
      });
      if (useSection.getState().open) startRefresh();
      if (config.refresh?.onFocus) deps.focusTarget?.addEventListener("focus", onFocus);
    },
    toggleSection() {
      const open = !useSection.getState().open;
      useSection.setState({ open });
      storage.write(config.storageKeys.expanded, open ? "1" : "0");
      if (!open) {
        if (interval !== null) clearInterval(interval);
        interval = null;
        return;
      }
      if (live) startRefresh();
      loadOpenThatNeedIt();
    },
    toggleEntry(key) {
      const expanded = !entry(key).expanded;
      patch(key, { expanded });
      const open: Record<string, true> = {};
      for (const k of config.keys) if (entry(k).expanded) open[k] = true;
      storage.write(config.storageKeys.open, JSON.stringify(open));
      if (expanded && needsLoad(entry(key))) void load(key);
    },
    load,
    dispose() {
      live = false;
      stopTimers();
    },
  };
}
