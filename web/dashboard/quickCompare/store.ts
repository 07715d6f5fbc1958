// useQuickCompareStore: the pinned assets, mode and window of quick compare, kept in local storage
// and reset on sign-out.
import { create } from "zustand";
import { addAccountLocalKeys } from "../../foundation/accountKeys";
import { onAppEvent } from "../../foundation/events";
import {
  COMPARE_WINDOWS,
  type CompareMode,
  type CompareWindow,
  DEFAULT_COMPARE,
  loadCompareState,
  normalizePins,
  QUICK_COMPARE_KEY,
  type QuickCompareData,
} from "./logic";

export interface QuickCompareState extends QuickCompareData {
  pin(symbol: string, assetType?: string): void;
  unpin(symbol: string): void;
  setMode(mode: CompareMode): void;
  setWindow(window: CompareWindow): void;
  pinMany(entries: readonly unknown[]): void;
  reset(): void;
}

type StorageLike = Pick<Storage, "getItem" | "setItem">;

export function createQuickCompareStore(storage: () => StorageLike | null) {
  const read = () => {
    try {
      return loadCompareState(storage()?.getItem(QUICK_COMPARE_KEY) ?? null);
    } catch {
      return { ...DEFAULT_COMPARE };
    }
  };
  return create<QuickCompareState>()((set, get) => {
    const write = (next: QuickCompareData) => {
      set(next);
      const { pinnedSymbols, mode, window } = get();
      try {
        storage()?.setItem(QUICK_COMPARE_KEY, JSON.stringify({ pinnedSymbols, mode, window }));
      } catch {
        // The state stays in memory when storage refuses it.
      }
    };
    const current = (): QuickCompareData => {
      const { pinnedSymbols, mode, window } = get();
      return { pinnedSymbols, mode, window };
    };
    return {
      ...read(),
      pin: (symbol, assetType = "STOCK") =>
        write({
          ...current(),
          pinnedSymbols: normalizePins([...get().pinnedSymbols, { symbol, assetType }]),
        }),
      unpin(symbol) {
        const upper = symbol.trim().toUpperCase();
        if (upper === "" || !get().pinnedSymbols.some((p) => p.symbol === upper)) return;
        write({ ...current(), pinnedSymbols: get().pinnedSymbols.filter((p) => p.symbol !== upper) });
      },
      setMode(mode) {
        if (mode === "price" || mode === "return") write({ ...current(), mode });
      },
      setWindow(window) {
        if ((COMPARE_WINDOWS as readonly string[]).includes(window)) write({ ...current(), window });
      },
      pinMany: (entries) => write({ ...current(), pinnedSymbols: normalizePins(entries) }),
      reset: () => write({ ...DEFAULT_COMPARE, pinnedSymbols: [] }),
    };
  });
}

export const useQuickCompareStore = createQuickCompareStore(() =>
  typeof window === "undefined" ? null : window.localStorage,
);

addAccountLocalKeys(QUICK_COMPARE_KEY);
onAppEvent("zuvo:auth-logout", () => useQuickCompareStore.getState().reset());
