// The ready-made AI analyses of an asset: their keys, the menus per asset type, the related
// analyses of a section button, and the prompt each one sends.
import type { AssetType } from "../types";

export const ANALYSIS_SECTIONS = [
  "overview",
  "technical",
  "market-structure",
  "fundamentals",
  "valuation",
  "trading-setup",
  "risk",
  "earnings",
  "analyst-consensus",
  "market-context",
  "performance",
  "crypto-market",
  "order-flow",
  "forex-macro",
  "supply-demand",
] as const;
export type AnalysisSection = (typeof ANALYSIS_SECTIONS)[number];

export function isAnalysisSection(value: unknown): value is AnalysisSection {
  return typeof value === "string" && (ANALYSIS_SECTIONS as readonly string[]).includes(value);
}

// The keys are listed with the stock menu first, the analyses of one other asset type after it.
const STOCK_MENU: readonly AnalysisSection[] = ANALYSIS_SECTIONS.slice(
  0,
  ANALYSIS_SECTIONS.indexOf("crypto-market"),
);

const MENUS: Readonly<Record<AssetType, readonly AnalysisSection[]>> = {
  STOCK: STOCK_MENU,
  CRYPTO: [
    "overview",
    "technical",
    "market-structure",
    "crypto-market",
    "order-flow",
    "trading-setup",
    "risk",
    "performance",
  ],
  FOREX: ["overview", "technical", "market-structure", "forex-macro", "trading-setup", "risk", "performance"],
  COMMODITY: [
    "overview",
    "technical",
    "market-structure",
    "supply-demand",
    "trading-setup",
    "risk",
    "market-context",
    "performance",
  ],
};

/** The analyses the header chip lists for an asset type; an unknown type gets the stock list. */
export function analysesFor(type: string): readonly AnalysisSection[] {
  return Object.hasOwn(MENUS, type) ? MENUS[type as AssetType] : STOCK_MENU;
}

const RELATED: Readonly<Partial<Record<AnalysisSection, readonly AnalysisSection[]>>> = {
  "trading-setup": ["trading-setup", "technical", "risk", "market-context", "overview"],
  valuation: ["valuation", "fundamentals", "risk", "overview"],
  fundamentals: ["fundamentals", "valuation", "earnings", "overview"],
  earnings: ["earnings", "analyst-consensus", "fundamentals", "overview"],
  "analyst-consensus": ["analyst-consensus", "earnings", "valuation", "overview"],
  "market-structure": ["market-structure", "technical", "trading-setup", "risk", "overview"],
  technical: ["technical", "trading-setup", "risk", "overview"],
  performance: ["performance", "technical", "risk", "overview"],
  "crypto-market": ["crypto-market", "technical", "risk", "trading-setup", "overview"],
  "order-flow": ["order-flow", "trading-setup", "risk", "overview"],
  "forex-macro": ["forex-macro", "technical", "trading-setup", "risk", "overview"],
  "supply-demand": ["supply-demand", "trading-setup", "risk", "technical", "overview"],
};

/** The analyses a section button offers, the recommended one first; "overview" may repeat. */
export function relatedAnalyses(section: AnalysisSection): readonly AnalysisSection[] {
  return RELATED[section] ?? [section, "overview"];
}

/** A paragraph of a template: one line, or several lines kept together. */
type Paragraph = string | readonly string[];

interface Template {
  /** The type the context line always names, for analyses of one asset type; null for the asset's own. */
  type: AssetType | null;
  body: (s: string) => readonly Paragraph[];
}

const TEMPLATES: Readonly<Record<AnalysisSection, Template>> = {
  overview: {
    type: null,
    body: (s) => [
      `Using all available market data and tools, provide a comprehensive overview analysis for ${s}.`,
      [
        "Cover the most critical aspects:",
        "1. **Price Action** — Current trend, key levels, recent breakouts or breakdowns",
        "2. **Momentum** — Is momentum with or against the trend? Any divergences?",
        "3. **Fundamentals** — The single most important fundamental factor right now",
        "4. **Catalysts** — Upcoming events that could move the price (earnings, data releases, regulatory)",
        "5. **Risk/Reward** — Where is the asymmetry? What is the upside vs downside from current levels?",
      ],
      "Conclude with a clear **Bullish / Bearish / Neutral** stance and a one-line thesis for the next 2-4 weeks.",
    ],
  },
  technical: {
    type: null,
    body: (s) => [
      `Using current market data and technical indicators, provide a professional technical analysis for ${s}.`,
      [
        "Cover these areas:",
        "1. **Trend Structure** — Primary trend (weekly), secondary trend (daily), whether price is trending or range-bound",
        "2. **Key Levels** — Exact support/resistance prices, with reasoning (prior pivots, Fibonacci, volume profile)",
        "3. **Momentum** — RSI(14) reading and divergence status, MACD crossover state and histogram momentum",
        "4. **Moving Averages** — 20/50/200 SMA positioning, golden/death cross status, price distance from key MAs",
        "5. **Volume** — Volume trend relative to 20-day average, any volume climax or divergence",
        "6. **Bollinger Band** — Squeeze/expansion state, %B position",
      ],
      "End with: **Directional Bias** (Bullish/Bearish/Neutral), **Key Level to Watch** (the single most important price), and **Invalidation Level** (where the thesis breaks).",
    ],
  },
  "market-structure": {
    type: null,
    body: (s) => [
      `Analyze the market structure for ${s} using price action and structural analysis.`,
      [
        "Cover these areas:",
        "1. **Trend Structure** — Current swing highs/lows sequence, is it making higher highs/higher lows (bullish) or lower highs/lower lows (bearish)?",
        "2. **Structure Breaks** — Any recent Break of Structure (trend continuation) or Change of Character (trend reversal)? At what price level?",
        "3. **Fair Value Gaps** — Any unfilled price imbalances (gaps between candle wicks)? Are they above or below current price?",
        "4. **Key Levels** — Previous day/week highs and lows as support/resistance, proximity to current price",
        "5. **Structural Bias** — Based on the above, what is the overall structural bias: bullish, bearish, or neutral?",
      ],
      "Combine market structure observations with traditional indicators (RSI, moving averages) for confirmation. Present structure breaks and FVGs as analytical observations, not trading signals.",
    ],
  },
  fundamentals: {
    type: "STOCK",
    body: (s) => [
      `Provide a fundamental analysis for ${s} using available financial data (or on-screen context if tool data is limited).`,
      [
        "If financial data is available:",
        "1. **Growth** — Revenue growth (YoY, QoQ), earnings growth trajectory, organic vs acquisition-driven",
        "2. **Profitability** — Gross/operating/net margin trends over 4+ quarters, margin expansion or compression drivers",
        "3. **Cash Flow** — Free cash flow generation, FCF yield, capex intensity, cash conversion quality",
        "4. **Balance Sheet** — Net debt/EBITDA, interest coverage, current ratio, cash position vs near-term maturities",
        "5. **Capital Allocation** — Buyback activity, dividend coverage, M&A strategy, reinvestment rate",
        "6. **Quality Signals** — Accruals ratio, revenue quality (recurring vs one-time), working capital trends",
      ],
      "Use the on-screen Revenue/Net Income trend chart, EPS surprise visualization, margin trend lines, and valuation multiples strip (P/E, Fwd P/E, EV/EBITDA) where present. Reference the exact period values and direction shown in the visible charts.",
      [
        "If limited data:",
        "- Note limited coverage.",
        "- Use visible on-screen valuation multiples and price action context for qualitative view.",
      ],
      "Highlight any red flags or positive catalysts based on available information.",
    ],
  },
  valuation: {
    type: "STOCK",
    body: (s) => [
      `Provide a valuation assessment for ${s} using available financial data and ratios (or on-screen context if tool data is limited).`,
      [
        "If financial data is available:",
        "1. **Relative Valuation** — P/E (trailing + forward), EV/EBITDA, P/S, P/FCF, PEG ratio vs:",
        "   - Sector median",
        "   - 5-year historical average",
        "   - Direct peer group (name 2-3 peers)",
        "2. **Growth-Adjusted View** — PEG ratio, EV/EBITDA-to-growth, whether premium/discount is justified by growth",
        "3. **Fair Value Estimate** — Provide an estimated fair value range using multiple methodologies",
        "4. **Margin of Safety** — Current discount/premium to your fair value estimate",
      ],
      "Use the on-screen Revenue/Net Income trend chart, EPS surprise visualization, margin trend lines, and valuation multiples strip (P/E, Fwd P/E, EV/EBITDA) where present. Reference the exact period values and direction shown in the visible charts.",
      [
        "If limited or no financial data:",
        "- State that coverage is limited.",
        "- Use on-screen price, technical levels, and any visible multiples to give a qualitative view (cheap / rich relative to recent range or structure).",
      ],
      'Conclude with a clear verdict: **Overvalued / Fairly Valued / Undervalued** (or "data limited – monitor structure") with the key observation driving it.',
    ],
  },
  "trading-setup": {
    type: null,
    body: (s) => [
      `Using current price data and technical levels, provide an actionable trading setup for ${s}.`,
      [
        "Structure the setup as follows:",
        "1. **Trade Type** — Day trade / Swing trade (2-10 days) / Position trade (weeks-months)",
        "2. **Directional Bias** — Long or Short, with the thesis in one sentence",
        "3. **Entry Zone** — Specific price range for entry, and the trigger/confirmation signal",
        "4. **Stop-Loss** — Exact price level, percentage risk, and why this level invalidates the trade",
        "5. **Targets** — T1 (conservative), T2 (base case), T3 (stretch), with percentage upside for each",
        "6. **Risk/Reward** — Calculated R:R ratio for each target",
        "7. **Position Sizing** — Suggested allocation as % of portfolio (1-5%) based on conviction and volatility",
        '8. **Key Conditions** — What must happen for the setup to remain valid (e.g., "holds above 50 SMA", "volume above average")',
      ],
      "If the current price action does not present a clean setup, say so clearly rather than forcing a trade.",
    ],
  },
  risk: {
    type: null,
    body: (s) => [
      `Using current market data and recent news, provide a risk assessment for ${s}.`,
      [
        "Cover these areas:",
        "1. **Downside Scenarios** — Bear case price target with rationale, worst-case scenario, percentage drawdown risk",
        "2. **Volatility Profile** — Historical volatility (30d/90d), implied volatility if available, beta vs benchmark",
        "3. **Event Risk Calendar** — Upcoming earnings, Fed meetings, regulatory dates, ex-dividend, index rebalancing",
        "4. **Sector/Macro Headwinds** — Interest rate sensitivity, currency exposure, commodity input costs, regulatory risk",
        "5. **Concentration Risk** — Revenue concentration (customer/geography), single-product dependency",
        "6. **Liquidity Risk** — Average daily volume, bid/ask spread, ability to exit position under stress",
      ],
      "Overall Risk Rating: **Low / Medium / High / Elevated** with a one-line justification.",
    ],
  },
  earnings: {
    type: "STOCK",
    body: (s) => [
      `Analyze the earnings picture for ${s} using available earnings data and financials.`,
      [
        "If earnings data is available:",
        "1. **Recent Results** — Last 4 quarters EPS beat/miss (actual vs estimate), revenue beat/miss track record",
        "2. **Guidance** — Management guidance trajectory (raised/lowered/maintained), credibility of guidance",
        "3. **Estimate Revisions** — Direction of consensus EPS revisions over 30/60/90 days (the single best predictor of stock performance)",
        "4. **Margin Trajectory** — Are margins expanding or contracting? What is driving the change?",
        "5. **Quality of Beat** — Was the beat driven by revenue upside (good) or cost cuts/one-time items (less sustainable)?",
        "6. **Next Quarter Preview** — Key metrics to watch, consensus expectations, potential surprise factors",
      ],
      "Use the on-screen Revenue/Net Income trend chart, EPS surprise visualization, margin trend lines, and valuation multiples strip (P/E, Fwd P/E, EV/EBITDA) where present. Reference the exact period values and direction shown in the visible charts.",
      [
        "If no earnings history or coverage is available:",
        "- Clearly state that limited or no earnings data is available for this ticker.",
        "- Provide analysis based on available on-screen fundamentals, valuation multiples, and price action context.",
      ],
      "Rate the earnings momentum (or equivalent fundamental momentum) as: **Accelerating / Stable / Decelerating / Deteriorating**.",
    ],
  },
  "analyst-consensus": {
    type: "STOCK",
    body: (s) => [
      `Analyze the analyst consensus (or market-implied view) for ${s}.`,
      [
        "If analyst ratings data is available from tools:",
        "1. **Rating Distribution** — Number of Buy/Overweight, Hold/Neutral, Sell/Underweight ratings and what the skew implies",
        "2. **Price Target Range** — Mean, median, high, and low price targets, implied upside/downside from current price",
        "3. **Recent Changes** — Notable rating upgrades/downgrades in last 30-60 days, which firms, and their rationale",
        "4. **Consensus Reliability** — Has analyst consensus been accurate historically for this stock? Any contrarian signal?",
        "5. **Estimate Spread** — How tight or wide is the EPS estimate range? Wide spread = high uncertainty",
      ],
      [
        "If no analyst ratings data is available (common for smaller/foreign/low-coverage names):",
        '- Clearly state "No analyst coverage available for this ticker."',
        '- Provide a synthetic "market-implied view" using on-screen technicals (RSI, MACD, structure, moving averages), fundamentals (P/E, MCAP if shown), and recent price action.',
        "- Conclude whether the stock appears to be in a favorable setup despite lack of analyst attention.",
      ],
      "Always end with a clear stance on whether consensus (or the lack thereof) is a useful signal or a contrarian opportunity.",
    ],
  },
  "market-context": {
    type: null,
    body: (s) => [
      `Using current market data, correlations, and recent news, analyze the broader market context for ${s}.`,
      [
        "Cover these areas:",
        "1. **Macro Regime** — Current market regime (risk-on/risk-off, growth/value rotation, sector leadership)",
        "2. **Correlation Analysis** — Correlation with S&P 500, sector ETF, and any notable decorrelation",
        "3. **Relative Strength** — Performance vs sector peers and broad market over 1M/3M/6M, RS ranking",
        "4. **Institutional Flow** — Any signals of institutional accumulation/distribution, fund flow data",
        "5. **Macro Sensitivity** — How this asset reacts to: interest rates, USD strength, oil prices, VIX spikes",
        "6. **Divergences** — Any notable divergence between price action and sector/market behavior",
      ],
      "Conclude with whether the macro backdrop is a **tailwind or headwind** for this position.",
    ],
  },
  performance: {
    type: null,
    body: (s) => [
      `Using historical price data and benchmarks, analyze the performance metrics for ${s}.`,
      [
        "Cover these areas:",
        "1. **Returns** — 1 week, 1 month, 3 months, 6 months, YTD, 1 year total return",
        "2. **Drawdown** — Current drawdown from all-time/52-week high, max drawdown over last year",
        "3. **Volatility** — Annualized volatility (30-day and 90-day), comparison to asset class average",
        "4. **Risk-Adjusted** — Sharpe ratio estimate, Sortino ratio if possible, Calmar ratio",
        "5. **Benchmark Comparison** — Performance vs relevant benchmark (SPY/BTC/DXY/commodity index) over same periods",
        "6. **Momentum Score** — Is performance accelerating or decelerating across timeframes?",
      ],
      "Provide a clear read on whether the trend is intact or showing signs of exhaustion.",
    ],
  },
  "crypto-market": {
    type: "CRYPTO",
    body: (s) => [
      `Using current crypto market data and on-chain metrics, analyze the market dynamics for ${s}.`,
      [
        "Cover these areas:",
        "1. **Market Position** — Market cap ranking, dominance percentage, and trend in dominance",
        "2. **Supply Dynamics** — Circulating vs total vs max supply, inflation/emission schedule, upcoming unlocks or halving",
        "3. **Exchange Flows** — Net exchange inflow/outflow trend (outflow = accumulation signal, inflow = distribution)",
        "4. **Whale Activity** — Large holder concentration, recent large transactions, wallet distribution changes",
        "5. **Correlation** — Current correlation to BTC and ETH, and whether it is leading or lagging the broad crypto market",
        "6. **Network Metrics** — Active addresses, transaction volume, TVL (if DeFi), developer activity if relevant",
      ],
      "Conclude with whether the on-chain and market structure data supports the current price level.",
    ],
  },
  "order-flow": {
    type: "CRYPTO",
    body: (s) => [
      `Using the current order book data, analyze the order flow for ${s}.`,
      [
        "Cover these areas:",
        "1. **Depth Analysis** — Bid vs ask depth imbalance, which side has more liquidity, and what that implies",
        "2. **Liquidity Zones** — Where the major buy/sell walls are positioned, key liquidation levels",
        "3. **Spread Quality** — Current spread in bps vs historical average, what it says about market maker confidence",
        "4. **Price Impact** — Estimated slippage for a meaningful order size, thin book risks",
        "5. **Spoofing/Layering** — Any signs of order manipulation (walls that appear and disappear)",
      ],
      "Conclude with the near-term directional signal from order flow: **Buying Pressure / Selling Pressure / Balanced**.",
    ],
  },
  "forex-macro": {
    type: "FOREX",
    body: (s) => [
      `Using current exchange rates and macro data, provide a macro analysis for the ${s} currency pair.`,
      [
        "Cover these areas:",
        "1. **Rate Differential** — Current policy rates for both currencies, rate differential, and expected trajectory",
        "2. **Central Bank Stance** — Hawkish/dovish positioning for each central bank, forward guidance signals",
        "3. **Economic Data** — Key upcoming releases (NFP, CPI, GDP, PMI) that could move this pair, with dates if known",
        "4. **Carry Trade** — Current carry return (annualized), whether carry is attracting/repelling flows",
        "5. **Positioning** — COT data or sentiment indicators, whether the market is crowded on one side",
        "6. **Geopolitical** — Trade policy, sanctions, political risk affecting either currency",
      ],
      "Conclude with: **Bullish / Bearish / Neutral** on the pair, and the primary driver for the next 1-3 months.",
    ],
  },
  "supply-demand": {
    type: "COMMODITY",
    body: (s) => [
      `Using current commodity prices and market data, analyze supply and demand dynamics for ${s}.`,
      [
        "Cover these areas:",
        "1. **Inventory** — Current inventory levels vs 5-year average, recent draws/builds trend",
        "2. **Production** — Major producer output trends, OPEC+ decisions (if oil), mine supply (if metals), crop conditions (if ags)",
        "3. **Demand Drivers** — Industrial demand, China demand signals, seasonal demand patterns, substitution effects",
        "4. **Seasonality** — Where we are in the typical seasonal cycle, historical performance for this time of year",
        "5. **Geopolitical Supply Risk** — Sanctions, trade restrictions, weather events, transportation disruptions",
        "6. **Forward Curve** — Contango vs backwardation structure and what it signals about near-term supply/demand balance",
        "7. **Speculative Positioning** — COT data: are speculators net long or short, and is positioning extreme?",
      ],
      "Conclude with whether the fundamental balance favors **higher or lower prices** over the next 1-3 months.",
    ],
  },
};

/** The prompt of an analysis for the asset; an unknown key gives the overview. */
export function analysisPrompt(section: string, symbol: string, type: AssetType): string {
  const template = TEMPLATES[isAnalysisSection(section) ? section : "overview"];
  const paragraphs = [`[Context: ${symbol} (${template.type ?? type})]`, ...template.body(symbol)];
  return paragraphs.map((p) => (typeof p === "string" ? p : p.join("\n"))).join("\n\n");
}
