import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  dashboard: {
    tab: {
      heatmap: "Heatmap",
      cryptoHeatmap: "Krypto-Heatmap",
      screener: "Screener",
      calendar: "Kalender",
      forexRates: "Devisenkurse",
    },
    heatmap: {
      loadingSector: "Sektor-Heatmap wird geladen…",
      loadingCrypto: "Krypto-Heatmap wird geladen…",
      loading: "Wird geladen…",
      market: "Markt:",
      sp500: "S&P 500",
      ibex35: "IBEX 35",
      proxy: "Marktkap. geschätzt",
      proxyTip:
        "Kachelgröße = Preis × Volumen als Näherung. Echte Marktkapitalisierungen werden nachgetragen; die Reihenfolge zwischen Mega-Caps und volumenschwachen Large-Caps kann abweichen.",
      mixed: "gemischt",
      mixedPct: "gemischt ({pct} %)",
      mixedTip: "Teils echte Marktkapitalisierung, teils Näherung. Wird nachgetragen.",
      mixedPctTip: "{real} % echte Marktkapitalisierung, {proxy} % Näherung. Wird nachgetragen.",
      unavailable: "Heatmap-Daten nicht verfügbar",
      notLoaded: "{market}-Werte nicht geladen",
      tryLater: "Später erneut versuchen",
      cryptoTop: "Top {limit} nach Marktkapitalisierung",
      cryptoUnavailable: "Krypto-Heatmap nicht verfügbar",
      cryptoEmpty: "Keine Kryptodaten verfügbar",
    },
    aiSummary: {
      title: "Zuvo AI",
      refresh: "Zusammenfassung aktualisieren",
      analyzing: "Märkte werden analysiert...",
      poweredBy: "Bereitgestellt von Zuvo AI",
      bullish: "Bullisch",
      bearish: "Bärisch",
      mixed: "Gemischt",
      neutral: "Neutral",
      vixLow: "Niedrig",
      vixNormal: "Normal",
      vixElevated: "Erhöht",
      vixFear: "Angst",
      inverted: "INV",
      noDecliners: "Keine Verlierer: das A/D-Verhältnis hat keinen Wert",
      leaders: "Spitzenreiter",
      laggards: "Schlusslichter",
    },
  },
};
