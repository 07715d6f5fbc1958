import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  chat: {
    documents: {
      attach: "Joindre un PDF ou une image",
      recent: "Docs récents",
      closeRecent: "Fermer les docs récents",
      note: "Documents de votre compte. Sélectionnés pour le prochain message uniquement ; l’accès expire.",
      loading: "Chargement des documents…",
      unavailable: "Document indisponible. Réessayez ou retirez la sélection.",
      retry: "Réessayer",
      none: "Aucun document récent.",
      expired: "Expiré",
      processing: "En traitement",
      failed: "Échec",
      ready: "Prêt",
      expires: "Expire",
      select: "Sélectionner",
      selected: "Sélectionné",
      selecting: "Vérification…",
      checking: "Vérification de l’accès aux documents avant l’envoi…",
      searchError:
        "Les documents nécessitent Rapide ou Approfondi avec Deep Search désactivé. Votre brouillon est conservé.",
      turnOffSearch: "Désactiver Deep Search",
      unavailableError:
        "L’accès au document n’a pas pu être confirmé. Renvoyez ou retirez le document. Votre brouillon est conservé.",
      gate: "Les documents nécessitent un compte enregistré et connecté.",
      reused: "Réutilisé · sélectionné pour le prochain message · expire",
      pageCount: "{count} p.",
      pages: " — {count} pages",
      detach: "Détacher {file}",
      remove: "Retirer {file}",
      analyzing: "Analyse des fichiers...",
      fileError: "{file} : {message}",
      unsupported: "Type de fichier non pris en charge. Utilisez PDF, PNG, JPG, WEBP ou AVIF.",
      tooLarge: "Fichier trop volumineux. 20 Mo max.",
      dismiss: "Fermer",
    },
  },
};
