import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  g8: {
    retry: "Réessayer",
    rateLimited: "Trop de requêtes pour le moment. L'affichage s'actualisera de lui-même sous peu.",
    noData: "Aucune donnée disponible",
  },
  system: {
    retry: "Réessayer",
    widgetError: "Erreur du widget",
  },
  portfolio: {
    error: {
      network: {
        body: "Erreur réseau ou serveur. Réessayez.",
      },
    },
  },
  dataFallback: {
    newsSource: "Actualités du marché",
  },
};
