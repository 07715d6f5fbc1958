// The notification inbox: the service's messages for the user, loaded when the alerts drawer opens
// and marked read from its inbox tab. An answer for a session that has gone never reaches the store.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { SessionGuard } from "../session/api";
import type { InboxAnswer, InboxNotification } from "./types";

export interface InboxHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
}

export interface NotificationInboxState {
  items: readonly InboxNotification[];
  unreadCount: number;
  loaded: boolean;
  /** The last load's failure, until a load succeeds. */
  error: unknown;
  /** Raises a failure to the caller (and keeps it in `error`). */
  load(): Promise<void>;
  markAllRead(): Promise<void>;
  reset(): void;
}

export type NotificationInboxStore = UseBoundStore<StoreApi<NotificationInboxState>>;

export interface NotificationInboxDeps {
  http: InboxHttp;
  captureSessionGuard: () => SessionGuard;
  now?: () => number;
}

const EMPTY = { items: [], unreadCount: 0, loaded: false, error: null };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function answerOf(value: unknown): InboxAnswer {
  const items = isRecord(value) && Array.isArray(value.items) ? value.items : [];
  const unreadCount = isRecord(value) && typeof value.unreadCount === "number" ? value.unreadCount : 0;
  return {
    items: items.filter((item): item is InboxNotification => isRecord(item) && typeof item.id === "string"),
    unreadCount,
  };
}

export function createNotificationInboxStore(deps: NotificationInboxDeps): NotificationInboxStore {
  const now = deps.now ?? Date.now;
  return create<NotificationInboxState>()((set) => ({
    ...EMPTY,
    load: async () => {
      const guard = deps.captureSessionGuard();
      let answer: InboxAnswer;
      try {
        answer = answerOf(await deps.http.get<unknown>("/notifications/inbox"));
      } catch (error) {
        guard();
        set({ error });
        throw error;
      }
      guard();
      set({ items: answer.items, unreadCount: answer.unreadCount, loaded: true, error: null });
    },
    markAllRead: async () => {
      const guard = deps.captureSessionGuard();
      await deps.http.post<unknown>("/notifications/inbox/read", { all: true });
      guard();
      const readAt = new Date(now()).toISOString();
      set((state) => ({
        items: state.items.map((item) => (item.readAt ? item : { ...item, readAt })),
        unreadCount: 0,
      }));
    },
    reset: () => set({ ...EMPTY }),
  }));
}
