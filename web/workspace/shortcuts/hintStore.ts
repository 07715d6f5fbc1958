// The cheat-sheet hint's memory: how many starts have shown it and whether the user dismissed it.
import { create, type StoreApi, type UseBoundStore } from "zustand";

export const HINT_SESSIONS_KEY = "zuvo:cheat-sheet-hint-sessions-v1";
export const HINT_DISMISSED_KEY = "zuvo:cheat-sheet-hint-dismissed-v1";
/** The hint shows in the first three starts at most. */
export const HINT_MAX_SESSIONS = 3;

export interface HintState {
  /** This start's number, once counted; null before. */
  sessions: number | null;
  dismissed: boolean;
  /** Counts this start; later calls in the same page load count nothing. */
  countStart: () => void;
  dismiss: () => void;
}

interface HintStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

/** A stored count: a non-negative whole number, else 0. */
export function parseSessionCount(raw: string | null): number {
  if (raw === null || !/^\d+$/.test(raw.trim())) return 0;
  const value = Number(raw.trim());
  return Number.isSafeInteger(value) ? value : 0;
}

export function createHintStore(storage: () => HintStorage | null): UseBoundStore<StoreApi<HintState>> {
  const read = (key: string): string | null => {
    try {
      return storage()?.getItem(key) ?? null;
    } catch {
      return null;
    }
  };
  const write = (key: string, value: string) => {
    try {
      storage()?.setItem(key, value);
    } catch {
      // Not stored: the hint may show again next start, nothing else depends on it.
    }
  };
  return create<HintState>()((set, get) => ({
    sessions: null,
    dismissed: read(HINT_DISMISSED_KEY) === "true",
    countStart: () => {
      if (get().sessions !== null) return;
      const sessions = parseSessionCount(read(HINT_SESSIONS_KEY)) + 1;
      write(HINT_SESSIONS_KEY, String(sessions));
      set({ sessions });
    },
    dismiss: () => {
      write(HINT_DISMISSED_KEY, "true");
      set({ dismissed: true });
    },
  }));
}

export const useShortcutHintStore = createHintStore(() =>
  typeof window === "undefined" ? null : window.localStorage,
);
