// The page's asset notes: one list per upper-cased symbol, changed at once and put back exactly when
// the service refuses, never reloaded after a failure. A sign-out empties it, and an answer to a
// request begun before the sign-out changes nothing.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { AssetNote, AssetNotesApi } from "./api";

export const NOTES_LOAD_LIMIT = 100;
export const LOCAL_NOTE_PREFIX = "local-";

export interface AssetNotesState {
  /** Upper-cased symbol → its notes; absent = never loaded. */
  bySymbol: Record<string, AssetNote[]>;
  loadingSymbol: Record<string, boolean>;
  errorBySymbol: Record<string, string | null>;
  loadForSymbol(symbol: string): Promise<void>;
  createNote(input: { symbol: string; content: string; pinned?: boolean }): Promise<AssetNote>;
  updateNote(id: string, change: { content?: string; pinned?: boolean }): Promise<AssetNote>;
  togglePin(id: string): Promise<AssetNote>;
  deleteNote(id: string): Promise<void>;
  reset(): void;
}

export interface AssetNotesDeps {
  api: AssetNotesApi;
  now?: () => number;
  /** Eight base-36 characters for a temporary id. */
  localSuffix?: () => string;
  onLogout?: (handler: () => void) => () => void;
}

export type AssetNotesStore = UseBoundStore<StoreApi<AssetNotesState>>;

export interface AssetNotesHandle {
  useAssetNotesStore: AssetNotesStore;
  dispose(): void;
}

export const isLocalNote = (note: AssetNote): boolean => note.id.startsWith(LOCAL_NOTE_PREFIX);

function randomSuffix(): string {
  let out = "";
  while (out.length < 8) out += Math.floor(Math.random() * 36).toString(36);
  return out;
}

const EMPTY = { bySymbol: {}, loadingSymbol: {}, errorBySymbol: {} };

type Lists = Record<string, AssetNote[]>;

function findNote(lists: Lists, id: string): AssetNote | undefined {
  for (const list of Object.values(lists)) {
    const found = list.find((note) => note.id === id);
    if (found) return found;
  }
  return undefined;
}

/** Every list with the note of `id` replaced by `next`. */
function replaceNote(lists: Lists, id: string, next: AssetNote): Lists {
  const out: Lists = {};
  for (const [symbol, list] of Object.entries(lists)) {
    out[symbol] = list.some((note) => note.id === id)
      ? list.map((note) => (note.id === id ? next : note))
      : list;
  }
  return out;
}

function removeNote(lists: Lists, id: string): Lists {
  const out: Lists = {};
  for (const [symbol, list] of Object.entries(lists)) {
    out[symbol] = list.some((note) => note.id === id) ? list.filter((note) => note.id !== id) : list;
  }
  return out;
}

const messageOf = (error: unknown): string | null =>
  error instanceof Error && error.message ? error.message : null;

export function createAssetNotesStore(deps: AssetNotesDeps): AssetNotesHandle {
  const { api } = deps;
  const now = deps.now ?? Date.now;
  const localSuffix = deps.localSuffix ?? randomSuffix;
  // Raised by every reset: work begun under an older epoch leaves the store alone.
  let epoch = 0;

  const useAssetNotesStore: AssetNotesStore = create<AssetNotesState>()((set, get) => {
    /** Applies `change` to the lists unless a reset happened since `started`. */
    const patch = (started: number, change: (lists: Lists) => Lists) => {
      if (started === epoch) set((s) => ({ bySymbol: change(s.bySymbol) }));
    };

    /** The optimistic change of one note, the request, and the old note back on refusal. */
    async function changeNote(
      id: string,
      optimistic: (note: AssetNote) => AssetNote,
      request: () => Promise<AssetNote>,
    ): Promise<AssetNote> {
      const before = findNote(get().bySymbol, id);
      if (!before) return request();
      const started = epoch;
      patch(started, (lists) => replaceNote(lists, id, optimistic(before)));
      try {
        const answer = await request();
        patch(started, (lists) => replaceNote(lists, id, answer));
        return answer;
      } catch (error) {
        patch(started, (lists) => replaceNote(lists, id, before));
        throw error;
      }
    }

    const stamp = () => new Date(now()).toISOString();

    return {
      ...EMPTY,

      async loadForSymbol(raw) {
        const symbol = raw.toUpperCase();
        const started = epoch;
        set((s) => ({
          loadingSymbol: { ...s.loadingSymbol, [symbol]: true },
          errorBySymbol: { ...s.errorBySymbol, [symbol]: null },
        }));
        try {
          const { items } = await api.listAssetNotes({ symbol, limit: NOTES_LOAD_LIMIT });
          if (started !== epoch) return;
          set((s) => ({
            bySymbol: { ...s.bySymbol, [symbol]: items },
            loadingSymbol: { ...s.loadingSymbol, [symbol]: false },
          }));
        } catch (error) {
          if (started !== epoch) return;
          // A failed load keeps nothing for the symbol but the error.
          set((s) => {
            const { [symbol]: _dropped, ...rest } = s.bySymbol;
            return {
              bySymbol: rest,
              loadingSymbol: { ...s.loadingSymbol, [symbol]: false },
              errorBySymbol: { ...s.errorBySymbol, [symbol]: messageOf(error) ?? "Failed to load notes" },
            };
          });
        }
      },

      async createNote({ symbol: raw, content, pinned }) {
        const symbol = raw.toUpperCase();
        const at = stamp();
        const temporary: AssetNote = {
          id: `${LOCAL_NOTE_PREFIX}${localSuffix()}`,
          symbol,
          content,
          pinned: pinned ?? false,
          createdAt: at,
          updatedAt: at,
        };
        const started = epoch;
        patch(started, (lists) => ({ ...lists, [symbol]: [temporary, ...(lists[symbol] ?? [])] }));
        try {
          const created = await api.createAssetNote(
            pinned === undefined ? { symbol, content } : { symbol, content, pinned },
          );
          patch(started, (lists) => replaceNote(lists, temporary.id, created));
          return created;
        } catch (error) {
          patch(started, (lists) => removeNote(lists, temporary.id));
          throw error;
        }
      },

      updateNote: (id, change) =>
        changeNote(
          id,
          (note) => ({
            ...note,
            ...(change.content !== undefined ? { content: change.content } : {}),
            ...(change.pinned !== undefined ? { pinned: change.pinned } : {}),
            updatedAt: stamp(),
          }),
          () => api.updateAssetNote(id, change),
        ),

      togglePin: (id) =>
        changeNote(
          id,
          (note) => ({ ...note, pinned: !note.pinned, updatedAt: stamp() }),
          () => api.togglePinAssetNote(id),
        ),

      async deleteNote(id) {
        const before = findNote(get().bySymbol, id);
        const started = epoch;
        patch(started, (lists) => removeNote(lists, id));
        try {
          await api.deleteAssetNote(id);
        } catch (error) {
          if (before) {
            const symbol = before.symbol.toUpperCase();
            patch(started, (lists) => ({ ...lists, [symbol]: [before, ...(lists[symbol] ?? [])] }));
          }
          throw error;
        }
      },

      reset() {
        epoch += 1;
        set(EMPTY);
      },
    };
  });

  const off = deps.onLogout?.(() => useAssetNotesStore.getState().reset());
  return {
    useAssetNotesStore,
    dispose: () => off?.(),
  };
}
