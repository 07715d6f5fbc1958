import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  system: {
    dismiss: "Ignorer",
    update: {
      available: "Mise à jour disponible",
      cta: "Mettre à jour",
      checking: "Vérification...",
      manualBefore: "Téléchargez la dernière version sur",
      manualAfter: "ou depuis votre boutique d’applications.",
    },
  },
};
