// Texts of the workspace shell: dock tabs, the empty dock, layout-save notices, toasts.
export const en = {
  tabs: {
    dashboard: "Dashboard",
    settings: "Settings",
    status: "Status",
    portfolio: "Portfolio",
    research: "Research",
    earnings: "Earnings",
    loading: {
      asset: "Loading asset…",
      settings: "Loading settings…",
      status: "Loading status…",
      portfolio: "Loading portfolio…",
      botPortfolio: "Loading AI portfolio…",
      earnings: "Loading earnings calendar…",
      research: "Loading research…",
    },
  },
  botPortfolio: {
    tab: {
      title: "Zuvo AI Portfolio",
    },
  },
  g8: {
    closeTab: "Close tab",
    selectAsset: "Select an asset to open",
    symbols: "108K+ symbols",
    realTime: "Real-time data",
    aiPowered: "AI-powered",
  },
  layoutSave: {
    kept: "Your saved tab layout could not be read or restored, so it was kept unchanged. Tabs work normally in this session but will not be saved. Reload to try restoring it.",
    partial:
      "Your tab layout could not be fully saved. It may be partly saved. Tabs keep working, and Zuvo will try again on your next change.",
  },
  shell: {
    dismissToast: "Dismiss",
  },
};
