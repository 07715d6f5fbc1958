// Texts of the frame around the dock: the rails' buttons, drawers and the list of hidden tabs.
export const en = {
  shell: {
    chat: "Chat",
    showExplorer: "Show Explorer",
    showChat: "Show Chat",
    showActivity: "Show AI Activity",
    closePanel: "Close panel",
    openTabs: "Open tabs",
  },
  g8: {
    moreTabs: "More tabs",
  },
  browser: {
    loading: "Loading explorer…",
  },
};
