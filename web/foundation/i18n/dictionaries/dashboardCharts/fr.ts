import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  dashboard: {
    tab: {
      heatmap: "Carte thermique",
      cryptoHeatmap: "Carte crypto",
      screener: "Screener",
      calendar: "Calendrier",
      forexRates: "Taux de change",
    },
    heatmap: {
      loadingSector: "Chargement de la carte des secteurs…",
      loadingCrypto: "Chargement de la carte crypto…",
      loading: "Chargement…",
      market: "Marché :",
      sp500: "S&P 500",
      ibex35: "IBEX 35",
      proxy: "capi. estimée",
      proxyTip:
        "Taille = prix × volume en approximation. Les capitalisations réelles sont en cours de complément ; l’ordre entre méga-capitalisations et grandes valeurs peu échangées peut être faux.",
      mixed: "mixte",
      mixedPct: "mixte ({pct} %)",
      mixedTip: "En partie capitalisation réelle, en partie estimée. Complément en cours.",
      mixedPctTip: "{real} % capitalisation réelle, {proxy} % estimée. Complément en cours.",
      unavailable: "Données de la carte indisponibles",
      notLoaded: "Composants du {market} non chargés",
      tryLater: "Réessayez plus tard",
      cryptoTop: "Top {limit} par capitalisation",
      cryptoUnavailable: "Carte crypto indisponible",
      cryptoEmpty: "Aucune donnée crypto",
    },
    aiSummary: {
      title: "Zuvo AI",
      refresh: "Actualiser le résumé",
      analyzing: "Analyse des marchés...",
      poweredBy: "Propulsé par Zuvo AI",
      bullish: "Haussier",
      bearish: "Baissier",
      mixed: "Mitigé",
      neutral: "Neutre",
      vixLow: "Bas",
      vixNormal: "Normal",
      vixElevated: "Élevé",
      vixFear: "Peur",
      inverted: "INV",
      noDecliners: "Aucune baisse : le ratio A/D n’a pas de valeur",
      leaders: "En tête",
      laggards: "En retrait",
    },
  },
};
