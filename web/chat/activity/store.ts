// The AI activity feed: the service's history paged in, merged with the data reads of running
// answers as they happen.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { ActivityApi } from "./api";
import { mergeActivity } from "./merge";
import { ACTIVITY_MAX_ITEMS, ACTIVITY_PAGE_SIZE, type ActivityItem, isLiveActivity } from "./types";

export interface ActivityState {
  items: ActivityItem[];
  hydrated: boolean;
  loading: boolean;
  hasMore: boolean;
  nextCursor: string | null;
  unseenCount: number;
  hydrate: () => Promise<void>;
  loadMore: () => Promise<void>;
  pushLive: (item: ActivityItem) => void;
  markSeen: (id: string) => void;
  refreshUnseen: () => Promise<void>;
  reset: () => void;
}

export type ActivityStore = UseBoundStore<StoreApi<ActivityState>>;

export const isActivityItem = (value: unknown): value is ActivityItem => {
  if (!value || typeof value !== "object") return false;
  const v = value as Record<string, unknown>;
  return (
    typeof v.id === "string" && v.id !== "" && typeof v.occurredAt === "string" && typeof v.verb === "string"
  );
};

/** The items and cursor of a page; anything else in the answer is left out. */
function pageOf(answer: unknown): { items: ActivityItem[]; nextCursor: string | null } {
  const a = (answer && typeof answer === "object" ? answer : {}) as { items?: unknown; nextCursor?: unknown };
  const items = Array.isArray(a.items) ? a.items.filter(isActivityItem) : [];
  const nextCursor = typeof a.nextCursor === "string" && a.nextCursor !== "" ? a.nextCursor : null;
  return { items, nextCursor };
}

const INITIAL = {
  items: [] as ActivityItem[],
  hydrated: false,
  loading: false,
  hasMore: true,
  nextCursor: null as string | null,
  unseenCount: 0,
};

export function createActivityStore(api: ActivityApi): ActivityStore {
  // Answers that arrive after a reset belong to the previous session and change nothing.
  let generation = 0;

  return create<ActivityState>()((set, get) => ({
    ...INITIAL,

    hydrate: async () => {
      if (get().loading || get().hydrated) return;
      const at = generation;
      set({ loading: true });
      try {
        const page = pageOf(await api.listActivity({ limit: ACTIVITY_PAGE_SIZE }));
        if (at !== generation) return;
        set((s) => ({
          items: mergeActivity(s.items, page.items),
          nextCursor: page.nextCursor,
          hasMore: page.nextCursor !== null,
          hydrated: true,
          loading: false,
        }));
      } catch {
        if (at !== generation) return;
        set({ hydrated: true, loading: false });
        return;
      }
      await get().refreshUnseen();
    },

    loadMore: async () => {
      const { loading, hasMore, nextCursor, items } = get();
      if (loading || !hasMore || nextCursor === null) return;
      if (items.length >= ACTIVITY_MAX_ITEMS) {
        set({ hasMore: false });
        return;
      }
      const at = generation;
      set({ loading: true });
      try {
        const page = pageOf(await api.listActivity({ before: nextCursor, limit: ACTIVITY_PAGE_SIZE }));
        if (at !== generation) return;
        set((s) => ({
          items: mergeActivity(s.items, page.items),
          nextCursor: page.nextCursor,
          hasMore: page.nextCursor !== null,
          loading: false,
        }));
      } catch {
        if (at !== generation) return;
        set({ loading: false });
      }
    },

    pushLive: (item) => set((s) => ({ items: mergeActivity(s.items, [item]) })),

    markSeen: (id) => {
      const item = get().items.find((i) => i.id === id);
      set((s) => ({
        items: s.items.map((i) => (i.id === id && !i.seen ? { ...i, seen: true } : i)),
        unseenCount: Math.max(0, s.unseenCount - 1),
      }));
      if (item && !isLiveActivity(item)) void api.markActivitySeen(id).catch(() => {});
    },

    refreshUnseen: async () => {
      const at = generation;
      try {
        const answer = await api.getUnseenActivityCount();
        if (at !== generation) return;
        const count = (answer as { count?: unknown } | null)?.count;
        if (typeof count === "number" && Number.isFinite(count) && count >= 0) set({ unseenCount: count });
      } catch {
        // The count stays as it was.
      }
    },

    reset: () => {
      generation++;
      set({ ...INITIAL });
    },
  }));
}
