import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  activity: {
    title: "Activité IA",
    working: "en cours…",
    onDemand: "à la demande",
    hide: "Masquer l’activité IA",
    emptyTitle: "Aucune activité IA pour l’instant.",
    emptyHint: "Demandez n’importe quoi à Zuvo : chaque source qu’il lit apparaît ici.",
    loading: "Chargement…",
    footer: "Analyse générée par IA, pas un conseil en investissement.",
    fallbackTitle: "Activité IA",
    signals: "Signaux cités",
    risks: "Facteurs de risque pris en compte",
    guards: "Rejeté par la validation",
    read: "Ce que l’IA a lu",
    noDetail: "Aucun autre détail pour cette étape.",
    sheetFooter:
      "Analyse générée par IA à titre informatif uniquement — pas un conseil en investissement. Zuvo n’est pas un conseiller en investissement enregistré.",
  },
};
