// The activity detail sheet's state: the item shown, or the one being fetched by id.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { ActivityApi } from "./api";
import type { ActivityItem } from "./types";

export type ActivityDetailView =
  | { kind: "closed" }
  | { kind: "loading"; id: string }
  | { kind: "shown"; item: ActivityItem }
  | { kind: "empty" };

export interface ActivityDetailState {
  view: ActivityDetailView;
  /** Shows a live item at once, or fetches a service item by id. */
  open: (request: { activity: ActivityItem } | { activityId: string }) => void;
  close: () => void;
}

export type ActivityDetailStore = UseBoundStore<StoreApi<ActivityDetailState>>;

export function createActivityDetailStore(api: Pick<ActivityApi, "getActivity">): ActivityDetailStore {
  // Only the answer of the latest request is shown.
  let request = 0;
  return create<ActivityDetailState>()((set) => ({
    view: { kind: "closed" },
    open: (what) => {
      const mine = ++request;
      if ("activity" in what) {
        set({ view: { kind: "shown", item: what.activity } });
        return;
      }
      const id = what.activityId;
      set({ view: { kind: "loading", id } });
      api.getActivity(id).then(
        (item) => {
          if (mine !== request) return;
          const valid = item && typeof item === "object" && typeof item.id === "string";
          set({ view: valid ? { kind: "shown", item } : { kind: "empty" } });
        },
        () => {
          if (mine === request) set({ view: { kind: "empty" } });
        },
      );
    },
    close: () => {
      request++;
      set({ view: { kind: "closed" } });
    },
  }));
}
