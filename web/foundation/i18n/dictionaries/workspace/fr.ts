import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  tabs: {
    dashboard: "Tableau de bord",
    settings: "Paramètres",
    status: "État",
    portfolio: "Portefeuille",
    research: "Recherche",
    earnings: "Résultats",
    loading: {
      asset: "Chargement de l’actif…",
      settings: "Chargement des paramètres…",
      status: "Chargement de l’état…",
      portfolio: "Chargement du portefeuille…",
      botPortfolio: "Chargement du portefeuille IA…",
      earnings: "Chargement du calendrier des résultats…",
      research: "Chargement de la recherche…",
    },
  },
  botPortfolio: {
    tab: {
      title: "Portefeuille IA Zuvo",
    },
  },
  g8: {
    closeTab: "Fermer l’onglet",
    selectAsset: "Sélectionnez un actif à ouvrir",
    symbols: "Plus de 108K symboles",
    realTime: "Données en temps réel",
    aiPowered: "Propulsé par l’IA",
  },
  layoutSave: {
    kept: "Votre disposition d’onglets enregistrée n’a pas pu être lue ni restaurée ; elle a donc été conservée telle quelle. Les onglets fonctionnent normalement pendant cette session mais ne seront pas enregistrés. Rechargez pour réessayer de la restaurer.",
    partial:
      "Votre disposition d’onglets n’a pas pu être entièrement enregistrée. Elle l’est peut-être en partie. Les onglets continuent de fonctionner et Zuvo réessaiera à votre prochaine modification.",
  },
  shell: {
    dismissToast: "Fermer",
  },
};
