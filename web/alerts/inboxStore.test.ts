// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { SESSION_CHANGED_ERROR } from "../session/api";
import { deferred } from "../test/deferred";
import { createNotificationInboxStore, type InboxHttp } from "./inboxStore";
import type { InboxNotification } from "./types";

const item = (id: string, readAt: string | null): InboxNotification => ({
  id,
  category: "news",
  title: `t ${id}`,
  body: "b",
  readAt,
});

function setup(answer: unknown) {
  let generation = 0;
  const http = { get: vi.fn(async () => answer), post: vi.fn(async () => ({ updated: 1 })) };
  const store = createNotificationInboxStore({
    http: http as unknown as InboxHttp,
    captureSessionGuard: () => {
      const at = generation;
      return () => {
        if (generation !== at) throw SESSION_CHANGED_ERROR;
      };
    },
    now: () => Date.parse("2026-03-01T12:00:00.000Z"),
  });
  const changeSession = () => {
    generation += 1;
  };
  return { http, store, changeSession };
}

describe("useNotificationInboxStore", () => {
  it("loads the items and the service's unread count", async () => {
    const { http, store } = setup({
      items: [item("a", null), item("b", "2026-02-01T00:00:00.000Z")],
      unreadCount: 7,
    });
    await store.getState().load();
    expect(http.get).toHaveBeenCalledWith("/notifications/inbox");
    expect(store.getState()).toMatchObject({ unreadCount: 7, loaded: true });
    expect(store.getState().items.map((i) => i.id)).toEqual(["a", "b"]);
  });

  it("keeps a failed load's error, still raised, until a load succeeds", async () => {
    const { http, store } = setup({ items: [], unreadCount: 0 });
    http.get.mockRejectedValueOnce(new Error("down"));
    await expect(store.getState().load()).rejects.toThrow("down");
    expect(store.getState()).toMatchObject({ loaded: false, error: new Error("down") });
    await store.getState().load();
    expect(store.getState()).toMatchObject({ loaded: true, error: null });
  });

  it("marks all read once, keeping the earlier read times", async () => {
    const { http, store } = setup({
      items: [item("a", null), item("b", "2026-02-01T00:00:00.000Z")],
      unreadCount: 1,
    });
    await store.getState().load();
    await store.getState().markAllRead();
    expect(http.post.mock.calls).toEqual([["/notifications/inbox/read", { all: true }]]);
    expect(store.getState().items.map((i) => i.readAt)).toEqual([
      "2026-03-01T12:00:00.000Z",
      "2026-02-01T00:00:00.000Z",
    ]);
    expect(store.getState().unreadCount).toBe(0);
  });

  it("an answer for a session that changed leaves the store untouched and raises", async () => {
    const { http, store, changeSession } = setup(null);
    const answer = deferred<unknown>();
    http.get.mockReturnValueOnce(answer.promise as never);
    const load = store.getState().load();
    changeSession();
    answer.resolve({ items: [item("a", null)], unreadCount: 1 });
    await expect(load).rejects.toBe(SESSION_CHANGED_ERROR);
    expect(store.getState()).toMatchObject({ items: [], unreadCount: 0, loaded: false });
  });

  it("a failure reaches the caller; reset empties the store", async () => {
    const { http, store } = setup({ items: [item("a", null)], unreadCount: 1 });
    await store.getState().load();
    http.post.mockRejectedValueOnce(new Error("down"));
    await expect(store.getState().markAllRead()).rejects.toThrow("down");
    expect(store.getState().unreadCount).toBe(1);
    store.getState().reset();
    expect(store.getState()).toMatchObject({ items: [], unreadCount: 0, loaded: false });
  });
});
