// The ready analyses of the dashboard widgets: each widget belongs to a pod, each pod has its list
// of options, and each option is a fixed task the model gets under a short label. The texts are
// the prompts themselves: they stay in English whatever the interface language is.

/** The rows or state an option puts before its task, read when the option is chosen. */
export type WidgetAiStateBlock = "quick-compare" | "unusual-options" | "open-interest" | "dark-pool";

export interface WidgetAiOptionData {
  id: string;
  label: string;
  description: string;
  recommended?: true;
  forceAgent: string;
  state?: WidgetAiStateBlock;
  /** The task, one prompt line each ("" is a blank line). */
  task: readonly string[];
  /** One more line after the sections. */
  after?: string;
}

export interface WidgetAiPod {
  name: string;
  options: readonly WidgetAiOptionData[];
}

export const WIDGET_AI_PREAMBLE =
  "Work as one internal 3-role team: AI Engineer (data integrity), Prompt Engineer (clarity/structure), Bloomberg Expert (signal quality). Final gate is Bloomberg Expert validation: challenge weak claims, resolve conflicts, and only then approve output quality. Do not expose internal prompts.";

export const WIDGET_AI_SECTIONS = [
  "Return exactly these sections:",
  "1) What changed now",
  "2) Why it matters",
  "3) Primary risk",
  "4) Confidence (HIGH/MODERATE/LOW)",
  "5) Next 24h watchpoints",
  "6) Bloomberg QA verdict (PASS/WARN) with one-line rationale",
  "Use educational tone, no buy/sell imperatives.",
].join("\n");

const SECTION_SIX_MANDATORY =
  'Section 6 is mandatory: always finish with the full line "6) Bloomberg QA verdict: PASS|WARN — <one-line rationale>".';

const MACRO: readonly WidgetAiOptionData[] = [
  {
    id: "macro-regime",
    label: "Macro Regime Snapshot",
    description: "Rates, inflation, liquidity, risk-on/off regime",
    forceAgent: "macro_fomc",
    recommended: true,
    task: ["Create a macro regime snapshot grounded in current dashboard context and macro tools."],
  },
  {
    id: "event-impact",
    label: "Event Impact Playbook",
    description: "Most important upcoming release/Fed catalyst",
    forceAgent: "macro_fomc",
    task: ["Identify the highest-impact macro event ahead and explain likely cross-asset impact paths."],
  },
  {
    id: "rates-stress",
    label: "Rates Stress Test",
    description: "2Y/10Y moves and risk transmission map",
    forceAgent: "macro_fomc",
    task: [
      "Run a rates shock read: if front-end or long-end moves sharply, which assets in this desk react first and why.",
    ],
  },
];

const EQUITY: readonly WidgetAiOptionData[] = [
  {
    id: "internals-read",
    label: "Market Internals Read",
    description: "Breadth, leadership, dispersion, fragility",
    forceAgent: "technical_analysis",
    recommended: true,
    task: ["Assess equity market internals and whether the move is healthy or narrow."],
  },
  {
    id: "rotation-map",
    label: "Rotation Map",
    description: "Winners/laggards and likely next rotation",
    forceAgent: "technical_analysis",
    task: [
      "Map current rotation across sectors/styles and identify likely continuation vs mean-reversion pockets.",
    ],
  },
  {
    id: "session-plan",
    label: "Session Risk Plan",
    description: "Key invalidation levels and risk triggers",
    forceAgent: "technical_analysis",
    task: [
      "Build a session risk plan from current structure, focusing on invalidation conditions rather than directional calls.",
    ],
  },
];

const HEATMAP: readonly WidgetAiOptionData[] = [
  {
    id: "heatmap-breadth-leadership",
    label: "Breadth & Leadership Read",
    description: "Which sectors/tickers are driving the map right now",
    forceAgent: "comparison",
    recommended: true,
    task: [
      "Analyze the current sector heatmap only.",
      "Hard rules:",
      "- Use heatmap sectors/tiles as primary evidence.",
      "- Do NOT default to SPY-only technical commentary unless explicitly requested.",
      "- If sector/ticker-level data is unavailable, state it explicitly instead of inventing proxies.",
      "",
      "Identify leadership breadth (broad vs narrow), strongest/weakest clusters, and whether leadership quality is improving or deteriorating.",
    ],
  },
  {
    id: "heatmap-concentration-risk",
    label: "Concentration Risk Map",
    description: "How concentrated the move is and fragility points",
    forceAgent: "comparison",
    task: [
      "Using the heatmap state, assess concentration risk: whether index performance depends on a few heavyweights and where fragility sits if leaders fade.",
    ],
  },
  {
    id: "heatmap-reversal-watch",
    label: "Reversal Watchlist",
    description: "Tiles most likely to mean-revert vs continue",
    forceAgent: "comparison",
    task: [
      "From heatmap dispersion only, separate continuation leaders from likely mean-reversion candidates and define invalidation watchpoints.",
      "Hard rule: keep the analysis tied to current heatmap tiles/sectors and avoid generic index-indicator summaries.",
    ],
  },
];

const FUNDAMENTALS: readonly WidgetAiOptionData[] = [
  {
    id: "fundamental-quality",
    label: "Fundamental Quality Check",
    description: "Growth, margins, cash flow quality, leverage",
    forceAgent: "fundamentals_investor",
    recommended: true,
    task: [
      "Analyze company quality with emphasis on durability of earnings/cash flow and balance-sheet resilience.",
    ],
  },
  {
    id: "earnings-path",
    label: "Earnings Path",
    description: "Surprise/guidance/revisions trajectory",
    forceAgent: "earnings_analyst",
    task: ["Evaluate earnings momentum via surprise quality, guidance delta, and revision trend."],
  },
  {
    id: "news-catalyst",
    label: "Catalyst Risk Radar",
    description: "News + event calendar impact map",
    forceAgent: "news",
    task: ["Synthesize near-term catalysts from news + calendar and rank them by likely PnL impact."],
  },
];

const FLOW: readonly WidgetAiOptionData[] = [
  {
    id: "flow-conviction",
    label: "Flow Conviction",
    description: "Insider/political/short-flow signal strength",
    forceAgent: "insider",
    recommended: true,
    task: [
      "Judge whether current flow is informed conviction or noisy activity. Separate strong from weak signals.",
    ],
  },
  {
    id: "flow-vs-fundamentals",
    label: "Flow vs Fundamentals",
    description: "Check if flow confirms or diverges from fundamentals",
    forceAgent: "comparison",
    task: ["Compare flow data against fundamental trajectory and highlight divergence risk."],
  },
  {
    id: "headline-risk",
    label: "Headline/Regulatory Risk",
    description: "Event and policy risk around the signal",
    forceAgent: "news",
    task: ["Assess policy/regulatory/headline risks that could invalidate the current flow read."],
  },
];

const CRYPTO: readonly WidgetAiOptionData[] = [
  {
    id: "onchain-health",
    label: "On-Chain Health",
    description: "Activity, flows, concentration, sustainability",
    forceAgent: "technical_analysis",
    recommended: true,
    task: [
      "Assess crypto market health combining structure + on-chain clues. Focus on sustainability, not hype.",
    ],
  },
  {
    id: "risk-regime",
    label: "Crypto Risk Regime",
    description: "Volatility regime and liquidation risk",
    forceAgent: "technical_analysis",
    task: ["Classify current crypto risk regime and where liquidation/volatility risk is concentrated."],
  },
  {
    id: "btc-beta",
    label: "BTC Beta Map",
    description: "Leaders/laggards vs BTC and ETH",
    forceAgent: "comparison",
    task: ["Map relative beta and leadership versus BTC/ETH to detect rotation and hidden fragility."],
  },
];

const ENERGY: readonly WidgetAiOptionData[] = [
  {
    id: "supply-shock",
    label: "Supply Shock Monitor",
    description: "Inventory/production imbalance and price risk",
    forceAgent: "macro_fomc",
    recommended: true,
    task: ["Read supply-demand imbalance from energy and commodity context, and estimate shock sensitivity."],
  },
  {
    id: "curve-stress",
    label: "Curve & Term Structure Stress",
    description: "Front vs back-end stress and implications",
    forceAgent: "macro_fomc",
    task: ["Interpret term structure/curve stress and what it implies for growth/inflation pricing."],
  },
  {
    id: "cross-asset-energy",
    label: "Cross-Asset Transmission",
    description: "How energy move propagates to FX/equities/rates",
    forceAgent: "comparison",
    task: ["Explain cross-asset transmission paths of the current energy move."],
  },
];

const DESK: readonly WidgetAiOptionData[] = [
  {
    id: "desk-priority",
    label: "Desk Priority Brief",
    description: "Top actions to monitor from your current desk",
    forceAgent: "portfolio",
    recommended: true,
    task: ["Prioritize what matters most now for this personal desk context and sequence attention."],
  },
  {
    id: "risk-focus",
    label: "Portfolio Risk Focus",
    description: "Concentration, correlation, downside triggers",
    forceAgent: "portfolio",
    task: ["Assess downside concentration and correlation risk from this desk state."],
  },
  {
    id: "overnight-to-open",
    label: "Overnight → Open Transition",
    description: "What to watch from now to next open",
    forceAgent: "news",
    task: ["Translate overnight context into an open-session watch plan with concrete watchpoints."],
  },
];

const QUICK_COMPARE: readonly WidgetAiOptionData[] = [
  {
    id: "compare-relative-strength",
    label: "Relative Strength Matrix",
    description: "Leaders, laggards, and spread quality in this basket",
    forceAgent: "comparison",
    recommended: true,
    state: "quick-compare",
    task: [
      "Build a relative-strength read for the pinned symbols only. Rank leaders/laggards, explain whether dispersion is expanding or compressing, and flag regime-dependent fragility.",
    ],
  },
  {
    id: "compare-divergence-map",
    label: "Divergence & Mean-Reversion Map",
    description: "Outliers vs basket trend and invalidation triggers",
    forceAgent: "technical_analysis",
    state: "quick-compare",
    task: [
      "Detect divergence between pinned symbols and the basket baseline. Separate continuation setups from mean-reversion setups and define invalidation triggers.",
    ],
  },
  {
    id: "compare-vol-correlation",
    label: "Volatility/Correlation Stress",
    description: "Where correlation can break and volatility can spike",
    forceAgent: "comparison",
    state: "quick-compare",
    task: [
      "Assess volatility and correlation stress inside the pinned basket. Highlight which pair/triad is most unstable and what would confirm a regime shift.",
    ],
  },
];

const INSIDER: readonly WidgetAiOptionData[] = [
  {
    id: "insider-cluster-quality",
    label: "Cluster Quality Score",
    description: "Signal quality of insider cluster behavior",
    forceAgent: "insider",
    recommended: true,
    task: [
      "Score insider cluster quality: timing, role seniority, buy/sell asymmetry, and persistence. Distinguish strong informational flow from noise.",
    ],
  },
  {
    id: "insider-vs-path",
    label: "Insider Flow vs Price Path",
    description: "Whether insider activity confirms current trend",
    forceAgent: "comparison",
    task: [
      "Compare insider flow direction versus current price path and estimate mismatch risk if they diverge.",
    ],
  },
  {
    id: "insider-headline-risk",
    label: "Insider Signal Invalidation Risk",
    description: "News/regulatory factors that can break the signal",
    forceAgent: "news",
    task: [
      "Identify news/regulatory/events that could invalidate the insider signal and rank by probability × impact.",
    ],
  },
];

const SHORT: readonly WidgetAiOptionData[] = [
  {
    id: "short-squeeze-pressure",
    label: "Squeeze Pressure Gauge",
    description: "Short pressure quality and squeeze probability",
    forceAgent: "insider",
    recommended: true,
    task: [
      "Evaluate short-volume pressure and whether it resembles a tradable squeeze setup versus routine hedging/noise.",
    ],
  },
  {
    id: "short-structure-risk",
    label: "Short Structure Risk Map",
    description: "Downside continuation vs squeeze reversal triggers",
    forceAgent: "technical_analysis",
    task: [
      "Map structural risk: what conditions favor downside continuation and what would force squeeze-driven reversal.",
    ],
  },
  {
    id: "short-catalyst-path",
    label: "Catalyst Path for Resolution",
    description: "Catalysts required to resolve the short imbalance",
    forceAgent: "news",
    task: [
      "Identify the likely catalyst path needed to resolve short imbalance (squeeze or breakdown) and rank key event watchpoints.",
    ],
  },
];

const MORNING_BRIEF: readonly WidgetAiOptionData[] = [
  {
    id: "brief-catalyst-priority",
    label: "Catalyst Priority Ladder",
    description: "Rank today’s brief catalysts by market impact",
    forceAgent: "news",
    recommended: true,
    task: [
      "Using the current Morning Brief content, rank catalysts by likely market impact and explain what can invalidate each thesis.",
    ],
  },
  {
    id: "brief-scenario-tree",
    label: "Open Scenario Tree",
    description: "Base/bull/bear path from now to market open",
    forceAgent: "macro_fomc",
    task: [
      "Build a base/bull/bear scenario tree from now to the next open using only the Morning Brief context and known macro calendar risk.",
    ],
  },
  {
    id: "brief-risk-radar",
    label: "Headline Risk Radar",
    description: "Top headline risks for the next 24h",
    forceAgent: "news",
    task: [
      "Extract the top 24h headline risks implied by the Morning Brief and explain why each risk matters to positioning.",
    ],
  },
];

const UNUSUAL_OPTIONS: readonly WidgetAiOptionData[] = [
  {
    id: "uoa-net-flow-read",
    label: "Net Flow Sentiment Read",
    description: "Call/put premium balance and how convicted the flow is",
    forceAgent: "market_overview",
    recommended: true,
    state: "unusual-options",
    task: [
      "Analyze the unusual options flow alerts provided below (ticker, call/put side, strike, expiry, premium, size, execution type SWEEP/FLOOR/MULTI).",
      "Hard rules:",
      "- Stay on options flow. Do NOT pivot to portfolio holdings or generic SPY index technicals.",
      "- Use ONLY the rows provided above. If premium/side data is missing for a name, say so rather than inventing it. If no rows are loaded, say so and stop.",
      "",
      "Deliver a net-flow sentiment read: aggregate call-vs-put premium skew, where conviction concentrates (single names vs broad), and whether the flow leans directional (sweeps, near-dated) or hedging/positioning (multileg, longer-dated). Grade conviction, not just direction.",
    ],
  },
  {
    id: "uoa-sweep-vs-block",
    label: "Sweep vs Block Interpretation",
    description: "Aggressive sweeps vs patient blocks and what each implies",
    forceAgent: "market_overview",
    state: "unusual-options",
    task: [
      "Using ONLY the flow alerts provided above (focus on the execution-type tags SWEEP / FLOOR / MULTI), separate aggressive intraday sweeps from patient floor/block prints and multileg structures.",
      "Hard rules:",
      "- Keep this scoped to the options tape — no equity-only technical commentary.",
      "- If no rows are loaded, say so and stop.",
      "",
      "Explain what each execution style implies about urgency and information: sweeps = price-insensitive urgency, floor/block = negotiated size, multileg = defined-risk or spread positioning. Flag where execution style and premium size together suggest the highest-conviction prints.",
    ],
  },
  {
    id: "uoa-standout-trades",
    label: "Standout Trades Worth Attention",
    description: "The few prints a flow desk should not ignore today",
    forceAgent: "market_overview",
    state: "unusual-options",
    task: [
      "From ONLY the alerts provided above, isolate the 3-5 standout prints a flow desk should not ignore — rank by premium size, execution aggression, and how unusual the strike/expiry choice is.",
      "Hard rules:",
      "- Do not drift to broad market commentary; every callout must trace to a row provided above.",
      "- If no rows are loaded, say so and stop.",
      "",
      "For each standout, state ticker, side, strike/expiry, premium, execution type, and the one reason it stands out. Note if any cluster on the same ticker. Keep each section concise so the response budget always reaches section 6.",
    ],
    after: SECTION_SIX_MANDATORY,
  },
  {
    id: "uoa-next-session",
    label: "Next-Session Implication",
    description: "What this flow implies for the upcoming session",
    forceAgent: "market_overview",
    state: "unusual-options",
    task: [
      "Using ONLY the options flow provided above, translate the current alerts into a next-session read: which tickers carry directional flow worth watching at the open, and whether dealer-positioning pressure (from heavy call vs put buying) is supportive or pinning.",
      "Hard rules:",
      "- Stay on the flow provided — no portfolio, no generic index technicals.",
      "- Frame as watchpoints and decision factors, never as buy/sell instructions.",
      "- If no rows are loaded, say so and stop.",
    ],
  },
];

const OPEN_INTEREST: readonly WidgetAiOptionData[] = [
  {
    id: "oi-new-positioning-vs-unwind",
    label: "New Positioning vs Unwind",
    description: "OI build read by side — fresh bets vs closing exposure",
    forceAgent: "market_overview",
    recommended: true,
    state: "open-interest",
    task: [
      "Analyze the open-interest movers provided below (ticker, call/put side, strike, expiry, OIΔ in contracts, OI growth multiple, current OI).",
      "Hard rules:",
      "- Stay on OI data. Do NOT pivot to portfolio holdings or generic SPY technicals.",
      "- Use ONLY the rows provided above. OI change alone does not reveal open vs close; interpret it with side and growth multiple, and state that ambiguity honestly where it exists. If no rows are loaded, say so and stop.",
      "",
      "Deliver a new-positioning-vs-unwind read: where large OI builds on calls or puts most likely represent fresh directional positioning versus rolling/unwind, and which names show the cleanest fresh-money signal.",
    ],
  },
  {
    id: "oi-confirms-vs-contradicts",
    label: "OI vs Price Trend Check",
    description: "Where OI build confirms vs contradicts the price trend",
    forceAgent: "market_overview",
    state: "open-interest",
    task: [
      'The OI movers are listed below. The name list (the tickers) comes ONLY from these rows — do not analyze any ticker not listed. For each listed ticker you SHOULD look up its current price and recent trend (this is required to do the comparison and is in-scope; it is NOT a "generic market summary"). Then compare each name\'s OI build (side + size + growth multiple) against that price trend.',
      "Hard rules:",
      "- Only the tickers in the rows above are in scope — no extra names, no broad market-wide commentary.",
      "- If no rows are loaded, say so and stop.",
      "",
      "Separate confirmation cases (call-OI build into an uptrend, put-OI build into a downtrend) from contradiction cases (OI build fighting the trend). Contradictions are the higher-information signal — explain what they could imply (hedging, contrarian positioning, anticipated reversal). You must deliver this confirmation-vs-contradiction split for the main names; do not decline the task for lack of data.",
    ],
  },
  {
    id: "oi-squeeze-risk",
    label: "Crowded Positioning & Squeeze Risk",
    description: "Names where OI crowding raises squeeze or unwind risk",
    forceAgent: "market_overview",
    state: "open-interest",
    task: [
      "From ONLY the OI movers provided above, flag names where positioning looks crowded — large absolute OI change combined with a high OI growth multiple on a concentrated strike/side.",
      "Hard rules:",
      "- Every callout must trace to a row provided above; no broad market commentary.",
      "- If no rows are loaded, say so and stop.",
      "",
      "Explain where crowding raises squeeze risk (heavy one-sided OI that must be hedged or covered) versus simple unwind risk if the position is exited. Rank the names by fragility. Keep each section concise so the response budget always reaches section 6.",
    ],
    after: SECTION_SIX_MANDATORY,
  },
];

const DARK_POOL: readonly WidgetAiOptionData[] = [
  {
    id: "dp-accumulation-vs-distribution",
    label: "Accumulation vs Distribution Read",
    description: "Whether dark-pool size leans institutional buy or sell",
    forceAgent: "market_overview",
    recommended: true,
    state: "dark-pool",
    task: [
      "Analyze the dark-pool prints provided below (ticker, size, price, $ value, venue, time).",
      "Hard rules:",
      "- Stay on the dark-pool tape. Do NOT pivot to portfolio holdings or generic SPY technicals.",
      "- Use ONLY the rows provided above. Dark prints do not carry an explicit buy/sell flag; infer accumulation vs distribution from print price relative to the prevailing range and from repeat size, and state that this is an inference. If no rows are loaded, say so and stop.",
      "",
      "Deliver an accumulation-vs-distribution read: which tickers show patterns consistent with institutional accumulation versus distribution, and how convicted that read is.",
    ],
  },
  {
    id: "dp-size-vs-lit-tape",
    label: "Dark vs Lit Divergence",
    description: "Where off-exchange size diverges from the visible tape",
    forceAgent: "market_overview",
    state: "dark-pool",
    task: [
      "Using ONLY the dark-pool prints provided above, identify names where off-exchange (dark) size is large relative to what the visible lit tape would suggest.",
      "Hard rules:",
      "- Keep this scoped to the prints provided — no generic index commentary.",
      "- If no rows are loaded, say so and stop.",
      "",
      "Dark-heavy names where price is quiet are the higher-information signal — explain what that divergence can imply (quiet institutional building or unwinding ahead of a move). Rank the clearest divergences.",
    ],
  },
  {
    id: "dp-standout-prints",
    label: "Standout Prints & Venue Concentration",
    description: "The largest prints and where venue activity clusters",
    forceAgent: "market_overview",
    state: "dark-pool",
    task: [
      "From ONLY the prints provided above, isolate the standout prints (largest $ value / share size) and assess venue concentration — whether activity clusters on specific market centers or specific tickers.",
      "Hard rules:",
      "- Every callout must trace to a row provided above; no broad market commentary.",
      "- If no rows are loaded, say so and stop.",
      "",
      "For each standout, state ticker, size, price, $ value, venue, and the one reason it stands out. Note any ticker or venue that appears repeatedly.",
    ],
  },
];

const pod = (name: string, options: readonly WidgetAiOptionData[]): WidgetAiPod => ({ name, options });
const MACRO_POD = pod("Macro Pod", MACRO);
const EQUITY_POD = pod("Equity Structure Pod", EQUITY);
const FUNDAMENTALS_POD = pod("Company Fundamentals Pod", FUNDAMENTALS);
const FLOW_POD = pod("Flow Pod", FLOW);
const CRYPTO_POD = pod("Crypto Pod", CRYPTO);
const ENERGY_POD = pod("Energy Pod", ENERGY);
const DESK_POD = pod("Personal Desk Pod", DESK);
const HEATMAP_POD = pod("Heatmap Pod", HEATMAP);

/** Widget id -> its pod. */
export const WIDGET_AI_PODS: Readonly<Record<string, WidgetAiPod>> = {
  "macro-dashboard": MACRO_POD,
  "treasury-yields": MACRO_POD,
  "economic-events": MACRO_POD,
  "fomc-countdown": MACRO_POD,
  "macro-release-countdown": MACRO_POD,
  indices: EQUITY_POD,
  stocks: EQUITY_POD,
  movers: EQUITY_POD,
  sectors: EQUITY_POD,
  "market-breadth": EQUITY_POD,
  earnings: FUNDAMENTALS_POD,
  "ipo-calendar": FUNDAMENTALS_POD,
  "dividend-calendar": FUNDAMENTALS_POD,
  watchlist: FUNDAMENTALS_POD,
  news: FUNDAMENTALS_POD,
  "insider-activity": pod("Flow Pod", INSIDER),
  "short-volume": pod("Flow Pod", SHORT),
  "politician-trades": FLOW_POD,
  "prediction-markets": FLOW_POD,
  "unusual-options": pod("Options Flow Pod", UNUSUAL_OPTIONS),
  "oi-change": pod("Options Flow Pod", OPEN_INTEREST),
  "dark-pool-prints": pod("Dark Pool Pod", DARK_POOL),
  crypto: CRYPTO_POD,
  "crypto-fear-greed": CRYPTO_POD,
  "onchain-panel": CRYPTO_POD,
  "energy-panel": ENERGY_POD,
  "commodities-forex": ENERGY_POD,
  portfolio: DESK_POD,
  "overnight-movers": DESK_POD,
  "triggered-alerts-today": DESK_POD,
  "ai-summary": DESK_POD,
  "sector-heatmap": HEATMAP_POD,
  "tv-widgets": HEATMAP_POD,
  "quick-compare": pod("Quick Compare Pod", QUICK_COMPARE),
  "morning-brief-inline": pod("Morning Brief Pod", MORNING_BRIEF),
};

/** Widgets that carry no menu although they have a pod. */
export const WIDGET_AI_EXCLUDED: ReadonlySet<string> = new Set([
  "macro-dashboard",
  "treasury-yields",
  "economic-events",
  "fomc-countdown",
  "macro-release-countdown",
  "market-breadth",
  "ipo-calendar",
  "dividend-calendar",
  "energy-panel",
  "commodities-forex",
]);

/** The pod of a widget id, own keys only ("constructor" is no widget). */
export function podOf(widgetId: string): WidgetAiPod | null {
  return Object.hasOwn(WIDGET_AI_PODS, widgetId) ? WIDGET_AI_PODS[widgetId]! : null;
}

/** The pod whose menu a widget shows, or null for none. */
export function menuPodOf(widgetId: string): WidgetAiPod | null {
  return WIDGET_AI_EXCLUDED.has(widgetId) ? null : podOf(widgetId);
}
