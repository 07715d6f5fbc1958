import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  asset: {
    ai: {
      chip: "Zuvo AI",
      menuTitle: "Zuvo AI - {symbol}",
      select: "Analyseart wählen",
      title: "Zuvo-AI-Analyse",
      recommended: "Empfohlen",
      more: "Weitere Analysen",
      run: "{label} für {symbol} ausführen",
      option: {
        overview: {
          label: "Gesamtüberblick",
          description: "Umfassende Analyse über alle wichtigen Dimensionen",
        },
        technical: {
          label: "Technische Analyse",
          description: "Trendstruktur, RSI, MACD, Unterstützungen/Widerstände, gleitende Durchschnitte",
        },
        "market-structure": {
          label: "Marktstruktur",
          description: "Swing-Niveaus, Trendbrüche, Fair Value Gaps, Schlüsselniveaus",
        },
        fundamentals: {
          label: "Fundamentalanalyse",
          description: "Umsatz, Margen, Cashflow, Bilanzqualität",
        },
        valuation: {
          label: "Bewertungsanalyse",
          description: "KGV, EV/EBITDA, DCF, Vergleich mit Wettbewerbern, fairer Wert",
        },
        "trading-setup": {
          label: "Trading-Setup",
          description: "Ein-/Ausstiegszonen, Stop-Loss, Chance-Risiko",
        },
        risk: {
          label: "Risikobewertung",
          description: "Abwärtsszenarien, VaR, maximaler Rückgang, Katalysatoren",
        },
        earnings: {
          label: "Ergebnisanalyse",
          description: "EPS über/unter Erwartung, Prognosen, Schätzungsrevisionen",
        },
        "analyst-consensus": {
          label: "Analystenkonsens",
          description: "Kauf-/Verkaufsverteilung, Kursziele, Ratingänderungen",
        },
        "market-context": {
          label: "Marktumfeld",
          description: "Sektorrotation, Makroregime, relative Stärke",
        },
        performance: {
          label: "Performance-Rückblick",
          description: "Renditen über mehrere Zeiträume, Rückgang, Sharpe, Benchmarkvergleich",
        },
        "crypto-market": {
          label: "Marktdynamik",
          description: "On-Chain-Angebot, Dominanz, Börsenflüsse, Wal-Aktivität",
        },
        "order-flow": {
          label: "Orderflow-Analyse",
          description: "Tiefe, Liquiditätszonen, Geld/Brief-Ungleichgewicht, Spoofing-Signale",
        },
        "forex-macro": {
          label: "Makroanalyse",
          description: "Zinsdifferenzen, Notenbankpolitik, Carry Trade",
        },
        "supply-demand": {
          label: "Angebot & Nachfrage",
          description: "Lagerbestände, Produktion, saisonale Muster, Terminkurve",
        },
      },
      primary: {
        overview: "Überblick analysieren",
        technical: "Technik analysieren",
        "market-structure": "Struktur analysieren",
        fundamentals: "Fundamentaldaten analysieren",
        valuation: "Bewertung analysieren",
        "trading-setup": "Trading-Plan analysieren",
        risk: "Risiko analysieren",
        earnings: "Ergebnisse analysieren",
        "analyst-consensus": "Konsens analysieren",
        "market-context": "Umfeld analysieren",
        performance: "Performance analysieren",
        "crypto-market": "On-Chain analysieren",
        "order-flow": "Orderflow analysieren",
        "forex-macro": "Makro analysieren",
        "supply-demand": "Angebot/Nachfrage analysieren",
      },
    },
    header: {
      menuNoRoom: "Hier ist nicht genug Platz für das Zuvo-AI-Menü. Vergrößere das Panel in der Höhe.",
    },
  },
};
