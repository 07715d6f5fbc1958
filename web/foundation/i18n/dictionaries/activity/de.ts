import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  activity: {
    title: "KI-Aktivität",
    working: "arbeitet…",
    onDemand: "auf Abruf",
    hide: "KI-Aktivität ausblenden",
    emptyTitle: "Noch keine KI-Aktivität.",
    emptyHint: "Frag Zuvo etwas – jede Quelle, die es liest, erscheint hier.",
    loading: "Wird geladen…",
    footer: "KI-generierte Analyse, keine Anlageberatung.",
    fallbackTitle: "KI-Aktivität",
    signals: "Zitierte Signale",
    risks: "Abgewogene Risikofaktoren",
    guards: "Von der Prüfung abgelehnt",
    read: "Was die KI gelesen hat",
    noDetail: "Keine weiteren Details zu diesem Schritt.",
    sheetFooter:
      "KI-generierte Analyse nur zu Informationszwecken – keine Anlageberatung. Zuvo ist kein registrierter Anlageberater.",
  },
};
