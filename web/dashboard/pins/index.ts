// The page's dashboard pins, wired to local storage, the toasts, sign-out and the workspaces, and
// the view of them the chat's chart cards use.
import type { ChartPins } from "../../chat/charts/pins";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { translate } from "../../foundation/i18n";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import { createDashboardPinsStore, type DashboardPinsState } from "./store";

const pins = createDashboardPinsStore({
  storage: () => (typeof window === "undefined" ? null : window.localStorage),
  now: Date.now,
  refused: (refusal) =>
    emitAppEvent("zuvo:toast", {
      kind: "error",
      message:
        refusal.reason === "unserializable"
          ? translate("dashboard.pinned.notSerializable")
          : translate("dashboard.pinned.tooLarge", { size: String(refusal.limitKiB) }),
    }),
  onLogout: (listener) => onAppEvent("zuvo:auth-logout", listener),
  workspace: {
    get: () => useWorkspaceStore.getState().getActive()?.snapshot.pinnedWidgetIds,
    set: (ids) => {
      const id = useWorkspaceStore.getState().activeWorkspaceId;
      if (id !== null) useWorkspaceStore.getState().updateSnapshot(id, { pinnedWidgetIds: ids });
    },
  },
});

/** The dashboard pins of the page. */
export const useDashboardPinsStore = pins.useDashboardPinsStore;

const matching = (state: DashboardPinsState, messageId: string, toolName: string | null) =>
  state.pins.filter((pin) => pin.sourceMessageId === messageId && (pin.sourceToolName ?? null) === toolName);

/** The pins as the chat's pin buttons see them. */
export const chartPins: ChartPins = {
  match: (messageId, toolName) => matching(useDashboardPinsStore.getState(), messageId, toolName).length > 0,
  add: (draft) =>
    useDashboardPinsStore.getState().addPin({
      title: draft.title,
      kind: draft.kind,
      payload: draft.payload,
      sourceMessageId: draft.sourceMessageId,
      ...(draft.sourceToolName === null ? {} : { sourceToolName: draft.sourceToolName }),
    }),
  remove: (messageId, toolName) => {
    const state = useDashboardPinsStore.getState();
    for (const pin of matching(state, messageId, toolName)) state.removePin(pin.id);
  },
  subscribe: (listener) => useDashboardPinsStore.subscribe(listener),
};

export {
  activePins,
  type DashboardPin,
  type DashboardPinKind,
  type NewDashboardPin,
  PIN_PAYLOAD_LIMIT_BYTES,
  PINS_STORAGE_KEY,
  pinCell,
  pinWidgetId,
} from "./store";
