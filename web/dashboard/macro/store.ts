// The page's macro data and its poller. The poller is held by every widget that shows macro data
// (the macro overview, the ticker tape's 10-year rate); it runs while anyone holds it, skips ticks
// while the page is hidden, and catches up on showing only when its data has gone old.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { MacroDashboard } from "./normalize";

export const MACRO_INTERVAL_MS = 60_000;

export interface MacroState {
  data: MacroDashboard | null;
  loading: boolean;
  error: string | null;
  fetchedAt: number | null;
  refresh: () => Promise<void>;
}

export type MacroStore = UseBoundStore<StoreApi<MacroState>>;

export function createMacroStore(deps: {
  fetchMacroDashboard: () => Promise<MacroDashboard>;
  now: () => number;
}): MacroStore {
  return create<MacroState>()((set) => ({
    data: null,
    loading: true,
    error: null,
    fetchedAt: null,
    async refresh() {
      try {
        const data = await deps.fetchMacroDashboard();
        set({ data, error: null, loading: false, fetchedAt: deps.now() });
      } catch (error) {
        set({
          error: error instanceof Error && error.message !== "" ? error.message : "Failed to load",
          loading: false,
        });
      }
    },
  }));
}

export interface MacroPollerDeps {
  store: MacroStore;
  now: () => number;
  isHidden: () => boolean;
  onVisibilityChange: (listener: () => void) => () => void;
  setInterval: (callback: () => void, ms: number) => unknown;
  clearInterval: (handle: unknown) => void;
}

export interface MacroPoller {
  /** One more holder; returns the function that lets go of exactly this hold. */
  acquire: () => () => void;
}

export function createMacroPoller(deps: MacroPollerDeps): MacroPoller {
  let holders = 0;
  let timer: unknown = null;
  let stopListening: (() => void) | null = null;

  const fresh = () => {
    const { data, fetchedAt } = deps.store.getState();
    return data !== null && fetchedAt !== null && deps.now() - fetchedAt < MACRO_INTERVAL_MS;
  };
  const refresh = () => void deps.store.getState().refresh();

  const start = () => {
    if (!deps.isHidden() && !fresh()) refresh();
    timer = deps.setInterval(() => {
      if (!deps.isHidden()) refresh();
    }, MACRO_INTERVAL_MS);
    stopListening = deps.onVisibilityChange(() => {
      if (!deps.isHidden() && !fresh()) refresh();
    });
  };

  const stop = () => {
    deps.clearInterval(timer);
    timer = null;
    stopListening?.();
    stopListening = null;
  };

  return {
    acquire() {
      holders += 1;
      if (holders === 1) start();
      let held = true;
      return () => {
        if (!held) return;
        held = false;
        holders -= 1;
        if (holders === 0) stop();
      };
    },
  };
}
