import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  dashboard: {
    tab: {
      heatmap: "Mapa de calor",
      cryptoHeatmap: "Mapa cripto",
      screener: "Screener",
      calendar: "Calendario",
      forexRates: "Divisas",
    },
    heatmap: {
      loadingSector: "Cargando mapa de sectores…",
      loadingCrypto: "Cargando mapa cripto…",
      loading: "Cargando…",
      market: "Mercado:",
      sp500: "S&P 500",
      ibex35: "IBEX 35",
      proxy: "capitalización aproximada",
      proxyTip:
        "Tamaño = precio × volumen como aproximación. La capitalización real se está completando; el orden entre megacapitalizaciones y grandes valores con poco volumen puede no ser exacto.",
      mixed: "mixto",
      mixedPct: "mixto ({pct}%)",
      mixedTip: "Parte capitalización real, parte aproximada. Completándose.",
      mixedPctTip: "{real}% capitalización real, {proxy}% aproximada. Completándose.",
      unavailable: "Datos del mapa no disponibles",
      notLoaded: "Componentes del {market} no cargados",
      tryLater: "Inténtalo más tarde",
      cryptoTop: "Top {limit} por capitalización",
      cryptoUnavailable: "Mapa cripto no disponible",
      cryptoEmpty: "No hay datos cripto",
    },
    aiSummary: {
      title: "Zuvo AI",
      refresh: "Actualizar resumen",
      analyzing: "Analizando mercados...",
      poweredBy: "Con la tecnología de Zuvo AI",
      bullish: "Alcista",
      bearish: "Bajista",
      mixed: "Mixto",
      neutral: "Neutral",
      vixLow: "Bajo",
      vixNormal: "Normal",
      vixElevated: "Elevado",
      vixFear: "Miedo",
      inverted: "INV",
      noDecliners: "Sin valores a la baja: la relación A/D no tiene valor",
      leaders: "Líderes",
      laggards: "Rezagados",
    },
  },
};
