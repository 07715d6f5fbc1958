// The AI activity feed of the page: its store, the detail sheet's state and what the chat uses.
import { onAppEvent } from "../../foundation/events";
import { activityApi } from "./api";
import { createActivityDetailStore } from "./detailStore";
import { createActivityStore, isActivityItem } from "./store";

export const useActivityStore = createActivityStore(activityApi);
export const useActivityDetailStore = createActivityDetailStore(activityApi);

onAppEvent("zuvo:auth-logout", () => {
  useActivityStore.getState().reset();
  useActivityDetailStore.getState().close();
});

onAppEvent("zuvo:open-activity-detail", (detail) => {
  const d = (detail ?? {}) as { activity?: unknown; activityId?: unknown };
  if (isActivityItem(d.activity)) useActivityDetailStore.getState().open({ activity: d.activity });
  else if (typeof d.activityId === "string" && d.activityId !== "") {
    useActivityDetailStore.getState().open({ activityId: d.activityId });
  }
});

export { TOOL_CATALOGUE, toolKind, toolStepToActivity } from "./catalogue";
export { mergeActivity } from "./merge";
export type { ActivityState } from "./store";
export * from "./types";
