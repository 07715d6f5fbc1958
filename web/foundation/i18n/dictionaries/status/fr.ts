import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  status: {
    title: "État du système",
    refresh: "Actualiser",
    checking: "Vérification…",
    pending: "Vérification de l’état du système…",
    allOk: "Tous les systèmes sont opérationnels",
    degraded: "Certains services peuvent être indisponibles",
    servicesAvailable: "{ok} services sur {total} disponibles",
    group: {
      dashboard: "Tableau de bord",
      movers: "Plus fortes variations",
      macro: "Macro et cartes thermiques",
      markets: "Marchés",
    },
    failed: "Échec de la vérification",
    available: "Disponible",
    issueOne: "{count} problème détecté",
    issueOther: "{count} problèmes détectés",
    unreachable: "Impossible de joindre le point d’état : {error}",
    checked: "Vérifié {when}",
    latency: "{ms} ms",
  },
  settings: { account: { status: "État", statusTooltip: "Ouvrir l’état du système" } },
};
