// Texts of the asset view's AI launcher: the header chip, its menu and the section buttons.
export const en = {
  asset: {
    ai: {
      chip: "Zuvo AI",
      menuTitle: "Zuvo AI - {symbol}",
      select: "Select an analysis type",
      title: "Zuvo AI Analysis",
      recommended: "Recommended",
      more: "More analyses",
      run: "Run {label} on {symbol}",
      option: {
        overview: { label: "Full Overview", description: "Comprehensive analysis across all key dimensions" },
        technical: {
          label: "Technical Analysis",
          description: "Trend structure, RSI, MACD, S/R levels, moving averages",
        },
        "market-structure": {
          label: "Market Structure",
          description: "Swing levels, trend breaks, Fair Value Gaps, key levels",
        },
        fundamentals: {
          label: "Fundamental Analysis",
          description: "Revenue, margins, cash flow, balance sheet quality",
        },
        valuation: {
          label: "Valuation Analysis",
          description: "P/E, EV/EBITDA, DCF, peer comparison, fair value",
        },
        "trading-setup": { label: "Trading Setup", description: "Entry/exit zones, stop-loss, R:R ratio" },
        risk: { label: "Risk Assessment", description: "Downside scenarios, VaR, max drawdown, catalysts" },
        earnings: { label: "Earnings Analysis", description: "EPS beat/miss, guidance, estimate revisions" },
        "analyst-consensus": {
          label: "Analyst Consensus",
          description: "Buy/sell distribution, price targets, rating changes",
        },
        "market-context": {
          label: "Market Context",
          description: "Sector rotation, macro regime, relative strength",
        },
        performance: {
          label: "Performance Review",
          description: "Multi-timeframe returns, drawdown, Sharpe, benchmark comparison",
        },
        "crypto-market": {
          label: "Market Dynamics",
          description: "On-chain supply, dominance, exchange flows, whale activity",
        },
        "order-flow": {
          label: "Order Flow Analysis",
          description: "Depth, liquidity zones, bid/ask imbalance, spoofing signals",
        },
        "forex-macro": {
          label: "Macro Analysis",
          description: "Rate differentials, central bank policy, carry trade",
        },
        "supply-demand": {
          label: "Supply & Demand",
          description: "Inventory levels, production, seasonal patterns, forward curve",
        },
      },
      primary: {
        overview: "Analyze Overview",
        technical: "Analyze Technicals",
        "market-structure": "Analyze Structure",
        fundamentals: "Analyze Fundamentals",
        valuation: "Analyze Valuation",
        "trading-setup": "Analyze Trade Plan",
        risk: "Analyze Risk",
        earnings: "Analyze Earnings",
        "analyst-consensus": "Analyze Consensus",
        "market-context": "Analyze Context",
        performance: "Analyze Performance",
        "crypto-market": "Analyze On-Chain",
        "order-flow": "Analyze Order Flow",
        "forex-macro": "Analyze Macro",
        "supply-demand": "Analyze Supply/Demand",
      },
    },
    header: {
      menuNoRoom: "Not enough room to open the Zuvo AI menu here. Make the panel taller.",
    },
  },
};
