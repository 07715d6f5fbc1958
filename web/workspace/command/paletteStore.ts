// The palette's open state, query and selection, and the last five commands run (kept across starts).
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { CommandKind } from "./language";

export const RECENTS_STORAGE_KEY = "zuvo:command-recents-v1";
export const MAX_RECENTS = 5;

export interface PaletteRecent {
  id: string;
  kind: CommandKind;
  /** The query that produced the command; the label is resolved from it again when shown. */
  query: string;
  executedAt: number;
}

export interface CommandPaletteState {
  open: boolean;
  query: string;
  selectedIndex: number;
  recents: PaletteRecent[];
  openPalette: (query?: string) => void;
  closePalette: () => void;
  setQuery: (text: string) => void;
  setSelectedIndex: (index: number) => void;
  toggle: () => void;
  pushRecent: (entry: { id: string; kind: CommandKind; query: string; executedAt?: number }) => void;
  clearRecents: () => void;
}

export type CommandPaletteStore = UseBoundStore<StoreApi<CommandPaletteState>>;

export interface RecentsStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export interface CommandPaletteDeps {
  /** The page's local storage, or nothing; its errors are ignored (recents then live in memory). */
  storage: () => RecentsStorage | null;
  now?: () => number;
}

const KINDS: readonly CommandKind[] = ["asset", "global", "slash"];

/** The stored recents: non-null entries with a text id and a numeric time, the first five; else none. */
export function parseRecents(raw: string | null): PaletteRecent[] {
  if (raw === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return [];
  }
  if (!Array.isArray(value)) return [];
  const out: PaletteRecent[] = [];
  for (const item of value) {
    if (typeof item !== "object" || item === null) continue;
    const { id, kind, query, executedAt } = item as Record<string, unknown>;
    if (typeof id !== "string" || typeof executedAt !== "number") continue;
    out.push({
      id,
      kind: KINDS.find((k) => k === kind) ?? "global",
      query: typeof query === "string" ? query : "",
      executedAt,
    });
    if (out.length === MAX_RECENTS) break;
  }
  return out;
}

export function createCommandPaletteStore(deps: CommandPaletteDeps): CommandPaletteStore {
  const now = deps.now ?? Date.now;
  const load = (): PaletteRecent[] => {
    try {
      return parseRecents(deps.storage()?.getItem(RECENTS_STORAGE_KEY) ?? null);
    } catch {
      return [];
    }
  };
  const save = (recents: PaletteRecent[]) => {
    try {
      deps.storage()?.setItem(RECENTS_STORAGE_KEY, JSON.stringify(recents));
    } catch {
      // Storage full or refused: the recents stay for this page only.
    }
  };

  return create<CommandPaletteState>()((set, get) => ({
    open: false,
    query: "",
    selectedIndex: 0,
    recents: load(),
    openPalette: (query = "") => set({ open: true, query, selectedIndex: 0 }),
    closePalette: () => set({ open: false, query: "", selectedIndex: 0 }),
    setQuery: (text) => set({ query: text, selectedIndex: 0 }),
    setSelectedIndex: (index) => set({ selectedIndex: index }),
    toggle: () => (get().open ? get().closePalette() : get().openPalette()),
    pushRecent: ({ id, kind, query, executedAt }) => {
      const entry: PaletteRecent = { id, kind, query, executedAt: executedAt ?? now() };
      const recents = [entry, ...get().recents.filter((recent) => recent.id !== id)].slice(0, MAX_RECENTS);
      set({ recents });
      save(recents);
    },
    clearRecents: () => {
      set({ recents: [] });
      save([]);
    },
  }));
}

export const useCommandPaletteStore = createCommandPaletteStore({
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
});
