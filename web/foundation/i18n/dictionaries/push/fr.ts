import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  pushDock: {
    dismiss: "Fermer la notification",
    brief: "Brief",
    push: "Push",
    openDashboard: "Cliquez pour ouvrir le tableau de bord",
  },
  pwaInstall: {
    title: "Installer Zuvo Terminal",
    body: "Ajoutez le terminal à votre écran d’accueil pour un démarrage plus rapide.",
    notNow: "Pas maintenant",
    install: "Installer",
  },
};
