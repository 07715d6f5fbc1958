import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  dashboard: {
    widgetAi: {
      badge: "IA",
      menuTitle: "Analyses IA pour {title}",
    },
  },
  morningBrief: {
    refresh: "Actualiser",
    yourNames: "Vos valeurs",
    keyPoints: "Points clés",
    whatToWatch: "À surveiller",
    discuss: "En discuter dans Zuvo AI",
    enable: "Activer",
    generateNow: "Générer maintenant",
    configure: "Configurer",
    emptyWatchlist: "Ajoutez des actifs à votre liste de suivi pour recevoir un Morning Brief.",
    enabledAt: "Activé. Il sera généré automatiquement à {time} {zone}.",
    notEnabled: "Le Morning Brief n’est pas encore activé.",
    noContent: "Le brief a été généré, mais il n’a aucun contenu affichable.",
    discussIntro: "Voici mon Morning Brief du jour :",
    discussAsk: "Quelles sont les implications pratiques et que dois-je surveiller pendant cette séance ?",
    error: {
      sessionExpired: "Votre session a expiré. Veuillez vous reconnecter.",
      needWatchlist: "Ajoutez au moins un actif à votre liste de suivi pour générer le Morning Brief.",
      notAvailable: "Le Morning Brief n’est pas disponible pour ce compte.",
    },
  },
};
