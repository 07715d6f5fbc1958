// The window's one key handler for the shortcut table, mounted by the application root.
import { useEffect } from "react";
import { useChatStore } from "../../chat";
import { emitAppEvent } from "../../foundation/events";
import { IS_APPLE_PLATFORM } from "../../foundation/platform";
import { openDialogCount } from "../../foundation/ui/dialogStack";
import { useCommandPaletteStore } from "../command/paletteStore";
import { handleShortcut, type ShortcutHost } from "../command/shortcuts";
import { useLayoutStore } from "../layout/useLayoutStore";
import { useShortcutSheetStore } from "./sheetStore";

/** The chat unfolds first; its composer takes the focus once it is there. */
export const FOCUS_CHAT_DELAY_MS = 30;

export function useGlobalShortcuts(): void {
  useEffect(() => {
    let focusTimer: ReturnType<typeof setTimeout> | null = null;
    let dialogWasOpen = false;
    const layout = () => useLayoutStore.getState();
    const host: ShortcutHost = {
      apple: IS_APPLE_PLATFORM,
      dialogWasOpen: () => dialogWasOpen,
      sheetOpen: () => useShortcutSheetStore.getState().open,
      toggleSheet: () => useShortcutSheetStore.getState().toggle(),
      closeSheet: () => useShortcutSheetStore.getState().close(),
      paletteOpen: () => useCommandPaletteStore.getState().open,
      togglePalette: () => useCommandPaletteStore.getState().toggle(),
      closePalette: () => useCommandPaletteStore.getState().closePalette(),
      focusSearch: () => emitAppEvent("zuvo:focus-search", {}),
      stopStreaming: () => useChatStore.getState().stopStreaming(),
      panels: () => {
        const api = layout().dockviewApi;
        if (!api) return [];
        return api.panels.map((panel) => ({
          active: api.activePanel === panel,
          activate: () => panel.api.setActive(),
        }));
      },
      toggleSidebar: () => layout().toggleSidebar(),
      toggleChat: () => layout().toggleChat(),
      chatFolded: () => layout().chatCollapsed,
      newChatTab: () => useChatStore.getState().newTab(),
      focusChatSoon: (newTab) => {
        if (focusTimer !== null) clearTimeout(focusTimer);
        focusTimer = setTimeout(() => {
          focusTimer = null;
          emitAppEvent("zuvo:focus-chat", { newTab });
        }, FOCUS_CHAT_DELAY_MS);
      },
      openDashboard: () => layout().openDashboardTab(),
      openPortfolio: () => layout().openPortfolioTab(),
      closeActivePanel: () => layout().closeActiveTab(),
    };
    // Capture phase: the decision about Escape is taken on the dialogs open before the key reached
    // any of them (a dialog closing itself would otherwise look like no dialog at all).
    const onKeyDown = (event: KeyboardEvent) => {
      dialogWasOpen = openDialogCount() > 0;
      handleShortcut(event, host);
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => {
      window.removeEventListener("keydown", onKeyDown, true);
      if (focusTimer !== null) clearTimeout(focusTimer);
    };
  }, []);
}
