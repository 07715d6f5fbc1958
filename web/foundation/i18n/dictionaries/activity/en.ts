// Texts of the AI activity rail and its detail sheet.
export const en = {
  activity: {
    title: "AI Activity",
    working: "working…",
    onDemand: "on demand",
    hide: "Hide AI Activity",
    emptyTitle: "No AI activity yet.",
    emptyHint: "Ask Zuvo anything — every source it reads shows up here.",
    loading: "Loading…",
    footer: "AI-generated analysis, not investment advice.",
    fallbackTitle: "AI activity",
    signals: "Signals cited",
    risks: "Risk factors weighed",
    guards: "Rejected by validation",
    read: "What the AI read",
    noDetail: "No further detail for this step.",
    sheetFooter:
      "AI-generated analysis for informational purposes only — not investment advice. Zuvo is not a registered investment adviser.",
  },
};
