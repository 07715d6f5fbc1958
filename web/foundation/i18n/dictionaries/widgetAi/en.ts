// Texts of the widgets' AI menu and the morning brief card.
export const en = {
  dashboard: {
    widgetAi: {
      badge: "AI",
      menuTitle: "AI analyses for {title}",
    },
  },
  morningBrief: {
    refresh: "Refresh",
    yourNames: "Your names",
    keyPoints: "Key points",
    whatToWatch: "What to watch",
    discuss: "Discuss in Zuvo AI",
    enable: "Enable",
    generateNow: "Generate now",
    configure: "Configure",
    emptyWatchlist: "Add assets to your watchlist to get a Morning Brief.",
    enabledAt: "Enabled. It will generate automatically at {time} {zone}.",
    notEnabled: "Morning Brief is not enabled yet.",
    noContent: "The brief was generated, but it has no renderable content.",
    discussIntro: "Here is my Morning Brief for today:",
    discussAsk: "What are the practical implications and what should I watch this session?",
    error: {
      sessionExpired: "Your session expired. Please sign in again.",
      needWatchlist: "Add at least one asset to your watchlist to generate Morning Brief.",
      notAvailable: "Morning Brief is not available for this account.",
    },
  },
};
