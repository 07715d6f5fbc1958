// Texts of the screens before the workspace (welcome, sign-in preview, first desk) and of the
// guided tours' card chrome. The introduction's and the tours' own texts live with them.
export const en = {
  onboarding: {
    desk: {
      title: "Desk · Macro",
      auditTrail: "AI Desk · audit trail",
      toolStepStream: "tool_step stream",
      ask: "Ask about any ticker, filing, or macro event…",
      open: "Open",
      high: "High",
      low: "Low",
      assets: "{count} assets",
      disclaimer: "Educational analysis only. Not personalized investment advice.",
      sameEngine: "Same engine you saw in onboarding — now behind your account.",
    },
    pickDeskHeading: "Pick your desk",
    pickDeskSubheading: "Choose a starting layout. You can always change it later.",
    widgets: "widgets",
    continue: "Continue",
    tour: {
      step: "Step {current} of {total}",
      skip: "Skip tour",
    },
  },
  welcome: {
    heading: "Your AI investing terminal.",
    bullets: {
      research: "Live AI research across stocks, crypto, and FX",
      filings: "SEC filings, insider activity, and Congress trades",
      briefs: "Deep Research, Morning Brief, and smart alerts",
    },
    getStarted: "Get started",
    disclaimer:
      "Market research and educational analysis only. Not investment advice. AI output can be incomplete or wrong; verify before acting.",
    haveAccount: "Already have an account? Sign in",
  },
  ticker: {
    gold: "GOLD",
    oil: "OIL",
    silver: "SILVER",
    natgas: "NATGAS",
  },
};
