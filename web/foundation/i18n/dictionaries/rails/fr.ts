import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  shell: {
    chat: "Chat",
    showExplorer: "Afficher l’explorateur",
    showChat: "Afficher le chat",
    showActivity: "Afficher l’activité IA",
    closePanel: "Fermer le panneau",
    openTabs: "Onglets ouverts",
  },
  g8: {
    moreTabs: "Plus d’onglets",
  },
  browser: {
    loading: "Chargement de l’explorateur…",
  },
};
