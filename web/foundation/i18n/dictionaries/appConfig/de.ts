import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  system: {
    dismiss: "Schließen",
    update: {
      available: "Update verfügbar",
      cta: "Jetzt aktualisieren",
      checking: "Wird geprüft...",
      manualBefore: "Lade die neueste Version herunter von",
      manualAfter: "oder aus deinem App-Store.",
    },
  },
};
