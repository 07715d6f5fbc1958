// The root's posture effects: the rails fold and unfold when the phone overlay starts or ends and
// when a dual-screen device changes posture; clicks on the rails' own hide and show controls are
// remembered; and the hooks a native dual-screen host calls are installed on the window.
import { useEffect, useRef } from "react";
import { isAndroidDevice, railsAfterOverlayExit } from "../../foundation/device";
import {
  CHAT_USER_FOLDED_KEY,
  EXPLORER_USER_FOLDED_KEY,
  readKey,
  removeKey,
  writeKey,
} from "../layout/storage";
import { mergeGroups, type SidebarStates, useLayoutStore } from "../layout/useLayoutStore";
import {
  afterDualScreenChange,
  dualScreenReopen,
  FOLD_MARK_ATTRIBUTE,
  type FoldMarks,
  foldMarkOf,
  onEnterPhoneOverlay,
  setPanelsRequest,
} from "./postureRules";
import type { RailPosture } from "./useRailPosture";

/** After entering the phone overlay the dock is merged again once the layout has settled. */
export const OVERLAY_MERGE_DELAYS_MS = [200, 800] as const;
/** `__zuvoForceExplorer` runs at mount and again after these delays. */
export const FORCE_EXPLORER_DELAYS_MS = [800, 2_000] as const;

declare global {
  interface Window {
    __zuvoStorePanels?: number;
    __zuvoCollapseExplorer?: () => void;
    __zuvoNativeOpenExplorer?: () => void;
    __zuvoForceExplorer?: () => void;
    __zuvoSetPanels?: (explorerOpen: boolean, chatOpen?: boolean) => void;
  }
}

const marked = (key: string) => {
  const read = readKey(key, "session");
  return read.ok && read.value !== null;
};

export function foldMarks(): FoldMarks {
  return { explorer: marked(EXPLORER_USER_FOLDED_KEY), chat: marked(CHAT_USER_FOLDED_KEY) };
}

const layout = () => useLayoutStore.getState();
const states = (): SidebarStates => layout().getSidebarStates();
const apply = (next: SidebarStates | null) => {
  if (next) layout().setSidebarStates(next);
};
const noReopen = () => window.__zuvoNoReopen === 1;
const trailingStrip = () => document.documentElement.hasAttribute("data-zuvo-strip");

function mergeDock(): void {
  const api = layout().dockviewApi;
  if (api) mergeGroups(api);
}

export function usePostureRules(posture: RailPosture): void {
  const { phoneOverlay, dualScreen, compactWeb } = posture;
  const previous = useRef<{ phoneOverlay: boolean; dualScreen: boolean } | null>(null);

  // Posture changes: entering or leaving the phone overlay, a dual-screen device turning.
  useEffect(() => {
    const before = previous.current;
    previous.current = { phoneOverlay, dualScreen };
    if (phoneOverlay && !before?.phoneOverlay) {
      apply(onEnterPhoneOverlay(states()));
      mergeDock();
      const timers = OVERLAY_MERGE_DELAYS_MS.map((ms) => setTimeout(mergeDock, ms));
      return () => {
        for (const timer of timers) clearTimeout(timer);
      };
    }
    if (before === null) return;
    const exit = railsAfterOverlayExit({
      isAndroid: isAndroidDevice(),
      wasOverlay: before.phoneOverlay,
      isOverlay: phoneOverlay,
      userFoldedChat: foldMarks().chat,
      chatCollapsed: states().chatCollapsed,
    });
    if (exit) {
      apply({ sidebarCollapsed: false, chatCollapsed: exit.chatCollapsed, activityRailCollapsed: true });
    } else if (dualScreen) {
      apply(afterDualScreenChange(states(), foldMarks()));
    }
    return undefined;
  }, [phoneOverlay, dualScreen]);

  // Dual-screen re-opening, checked after every render and every rail change.
  const reopenCheck = useRef<() => void>(() => {});
  const reopening = useRef(false);
  reopenCheck.current = () => {
    // The store may refuse the restore (rails overlaying the dock keep one closed): ask once per change.
    if (reopening.current || noReopen() || phoneOverlay || !(dualScreen || trailingStrip())) return;
    reopening.current = true;
    try {
      apply(dualScreenReopen(states(), foldMarks()));
    } finally {
      reopening.current = false;
    }
  };
  useEffect(() => reopenCheck.current());
  useEffect(() => useLayoutStore.subscribe(() => reopenCheck.current()), []);

  // The hide and show controls' clicks, outside the compact web layout.
  useEffect(() => {
    if (compactWeb) return;
    const onClick = (event: MouseEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      const mark = foldMarkOf(
        target?.closest(`[${FOLD_MARK_ATTRIBUTE}]`)?.getAttribute(FOLD_MARK_ATTRIBUTE) ?? null,
      );
      if (mark === "explorer-folded") {
        window.__zuvoNoReopen = 1;
        writeKey(EXPLORER_USER_FOLDED_KEY, "1", "session");
      } else if (mark === "chat-folded") writeKey(CHAT_USER_FOLDED_KEY, "1", "session");
      else if (mark === "chat-shown") removeKey(CHAT_USER_FOLDED_KEY, "session");
    };
    document.addEventListener("click", onClick, true);
    return () => document.removeEventListener("click", onClick, true);
  }, [compactWeb]);

  // The native host's hooks read the posture at the time of the call.
  const phoneRef = useRef(phoneOverlay);
  const dualRef = useRef(dualScreen);
  phoneRef.current = phoneOverlay;
  dualRef.current = dualScreen;
  useEffect(() => {
    const openExplorer = () => {
      const s = states();
      apply({ ...s, sidebarCollapsed: false, activityRailCollapsed: true });
    };
    const force = () => {
      if (noReopen() || phoneRef.current || !(dualRef.current || trailingStrip())) return;
      openExplorer();
    };
    window.__zuvoStorePanels = 1;
    window.__zuvoCollapseExplorer = () => {
      window.__zuvoNoReopen = 1;
      apply({ ...states(), sidebarCollapsed: true, activityRailCollapsed: true });
    };
    window.__zuvoNativeOpenExplorer = () => {
      window.__zuvoNoReopen = 0;
      openExplorer();
    };
    window.__zuvoForceExplorer = force;
    window.__zuvoSetPanels = (explorerOpen, chatOpen) => {
      const marks = foldMarks();
      if (chatOpen !== undefined) {
        if (chatOpen) removeKey(CHAT_USER_FOLDED_KEY, "session");
        else writeKey(CHAT_USER_FOLDED_KEY, "1", "session");
      }
      apply(
        setPanelsRequest({
          explorerOpen,
          chatOpen,
          states: states(),
          marks,
          noReopen: noReopen(),
          phoneOverlay: phoneRef.current,
        }),
      );
    };
    force();
    const timers = FORCE_EXPLORER_DELAYS_MS.map((ms) => setTimeout(force, ms));
    return () => {
      for (const timer of timers) clearTimeout(timer);
      delete window.__zuvoStorePanels;
      delete window.__zuvoCollapseExplorer;
      delete window.__zuvoNativeOpenExplorer;
      delete window.__zuvoForceExplorer;
      delete window.__zuvoSetPanels;
    };
  }, []);
}
