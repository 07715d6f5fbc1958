import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  g8: {
    retry: "Erneut versuchen",
    rateLimited: "Gerade zu viele Anfragen. Die Anzeige aktualisiert sich in Kürze von selbst.",
    noData: "Keine Daten verfügbar",
  },
  system: {
    retry: "Erneut versuchen",
    widgetError: "Widget-Fehler",
  },
  portfolio: {
    error: {
      network: {
        body: "Netzwerk- oder Serverfehler. Bitte versuchen Sie es erneut.",
      },
    },
  },
  dataFallback: {
    newsSource: "Marktnachrichten",
  },
};
