import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  portfolio: {
    charts: {
      noHistory: "Noch kein Wertverlauf",
      all: "Alle",
      vsBenchmark: "vs {benchmark} (indexiert auf 100)",
      benchmark: "Vergleichsindex",
      outperformance: "{pct} besser",
      underperformance: "{pct} schlechter",
      portfolio: "Portfolio",
      correlation: "Korrelationsmatrix",
      sectors: "Sektoraufteilung",
    },
    stats: {
      holdings: "Positionen",
      costBasis: "Einstandswert",
      largest: "Größte",
      assetTypes: "Anlagearten",
      winLoss: "G / V",
      manualBeta: "Manuelles Beta",
      manualBetaRefreshing: "Manuelles Beta (wird aktualisiert)",
      manualBetaPrevious: "Manuelles Beta (vorherig)",
      unavailable: "Nicht verfügbar",
    },
    risk: {
      manualOnly:
        "Die folgende Analyse umfasst nur das manuelle Portfolio. Positionen verbundener Broker fließen nicht in Risiko-, Vergleichs-, Korrelations- und Sektorschätzungen ein.",
      loading: "Risikoschätzungen werden geladen",
      refreshing: "Schätzungen werden aktualisiert. Vorherige Berechnung angezeigt.",
      refreshFailed: "Aktualisierung fehlgeschlagen. Dies sind die Ergebnisse der vorherigen Berechnung.",
      details: "Berechnungsdetails",
      coverage:
        "{included} von {total} manuellen Positionen haben einen aktuellen Kurs. Dies ist eine Zählung der Positionen, nicht des Vermögens oder der historischen Abdeckung.",
      excluded: " Ausgenommen {symbols}.",
      context:
        "Vergleichsindex {symbol}. Abfragefenster {days} Kalendertage. Stichprobe {returns} Renditen, {aligned} ausgerichtete Vergleichsrenditen.",
      range: " {first} bis {last}.",
      assumptions:
        "Fester risikofreier Zins von {rate}% pro Jahr. Die Annualisierung nutzt {periods} Perioden. Dies sind Modellannahmen.",
      minimum:
        "Das technische Minimum von 3 Renditen begründet keine statistische Verlässlichkeit. Schätzungen nutzen aktuelle Mengen; fehlende Tage nutzen fortgeschriebene Kurse oder den aktuellen Kurs. Die Korrelationsabdeckung je Paar wird nicht gemeldet.",
      fxCurrent:
        "Auf historische Kurse werden aktuelle Wechselkurse angewandt. Historische Währungsrenditen sind ausgenommen.",
      calculated: "Berechnet {time} UTC. Zeitpunkt der Berechnung, nicht der Marktbeobachtung.",
      noContext: "Berechnungskontext und Verfügbarkeit der Kennzahlen wurden nicht gemeldet.",
      notReported: "nicht gemeldet",
      metric: {
        sharpeRatio: "Sharpe",
        sortinoRatio: "Sortino",
        maxDrawdown: "Maximaler Rückgang",
        annualizedVolatility: "Annualisierte Volatilität",
        beta: "Beta ({benchmark})",
        alpha: "Alpha",
        treynorRatio: "Treynor",
        informationRatio: "Information Ratio",
        rSquared: "R²",
      },
      availability: {
        empty_portfolio: "Keine manuellen Positionen",
        no_priced_holdings: "Aktuelle Kurse nicht verfügbar",
        insufficient_history: "Zu wenig Historie",
        benchmark_unavailable: "Vergleichsindex nicht verfügbar",
        zero_variance: "Keine Schwankung in den Vergleichsdaten",
        zero_denominator: "Kennzahl nicht berechenbar",
        unknown: "Verfügbarkeit nicht gemeldet",
      },
      holdingRisk: {
        title: "Risiko je Position",
        symbol: "Symbol",
        weight: "Gewicht",
        volatility: "Volatilität",
        beta: "Beta",
        sharpe: "Sharpe",
        maxDrawdown: "Max. Rückgang",
      },
    },
  },
};
