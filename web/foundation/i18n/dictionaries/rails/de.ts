import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  shell: {
    chat: "Chat",
    showExplorer: "Explorer anzeigen",
    showChat: "Chat anzeigen",
    showActivity: "KI-Aktivität anzeigen",
    closePanel: "Bereich schließen",
    openTabs: "Offene Tabs",
  },
  g8: {
    moreTabs: "Weitere Tabs",
  },
  browser: {
    loading: "Explorer wird geladen…",
  },
};
