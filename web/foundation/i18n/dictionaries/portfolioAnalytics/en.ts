// Texts of the portfolio's charts, statistics and the service's risk analytics.
export const en = {
  portfolio: {
    charts: {
      noHistory: "No performance history yet",
      all: "All",
      vsBenchmark: "vs {benchmark} (indexed to 100)",
      benchmark: "Benchmark",
      outperformance: "{pct} outperformance",
      underperformance: "{pct} underperformance",
      portfolio: "Portfolio",
      correlation: "Correlation Matrix",
      sectors: "Sector Allocation",
    },
    stats: {
      holdings: "Holdings",
      costBasis: "Cost Basis",
      largest: "Largest",
      assetTypes: "Asset Types",
      winLoss: "W / L",
      manualBeta: "Manual beta",
      manualBetaRefreshing: "Manual beta (refreshing)",
      manualBetaPrevious: "Manual beta (previous)",
      unavailable: "Unavailable",
    },
    risk: {
      manualOnly:
        "Analysis below covers the manual portfolio only. Connected broker positions are excluded from risk, benchmark, correlation and sector estimates.",
      loading: "Loading risk estimates",
      refreshing: "Refreshing estimates. Previous calculation shown.",
      refreshFailed: "Refresh failed. These are the previous calculation results.",
      details: "Calculation details",
      coverage:
        "{included} of {total} manual holdings have a current price. This is a count of positions, not wealth or historical coverage.",
      excluded: " Excluded {symbols}.",
      context:
        "Benchmark {symbol}. Query window {days} calendar days. Sample {returns} returns, {aligned} aligned benchmark returns.",
      range: " {first} to {last}.",
      assumptions:
        "Fixed risk-free assumption {rate}% per year. Annualization uses {periods} periods. These are model assumptions.",
      minimum:
        "The technical minimum of 3 returns does not establish statistical reliability. Estimates use current quantities; missing dates use carried prices or the current price. Correlation coverage for each pair is not reported.",
      fxCurrent:
        "Current exchange rates are applied to historical prices. Historical currency returns are excluded.",
      calculated: "Calculated {time} UTC. Calculation time, not market observation time.",
      noContext: "Calculation context and metric availability were not reported.",
      notReported: "not reported",
      metric: {
        sharpeRatio: "Sharpe",
        sortinoRatio: "Sortino",
        maxDrawdown: "Max drawdown",
        annualizedVolatility: "Annualized volatility",
        beta: "Beta ({benchmark})",
        alpha: "Alpha",
        treynorRatio: "Treynor",
        informationRatio: "Information ratio",
        rSquared: "R²",
      },
      availability: {
        empty_portfolio: "No manual holdings",
        no_priced_holdings: "Current prices unavailable",
        insufficient_history: "Insufficient history",
        benchmark_unavailable: "Benchmark unavailable",
        zero_variance: "No variation in reference data",
        zero_denominator: "Ratio cannot be calculated",
        unknown: "Availability not reported",
      },
      holdingRisk: {
        title: "Holding risk",
        symbol: "Symbol",
        weight: "Weight",
        volatility: "Volatility",
        beta: "Beta",
        sharpe: "Sharpe",
        maxDrawdown: "Max drawdown",
      },
    },
  },
};
