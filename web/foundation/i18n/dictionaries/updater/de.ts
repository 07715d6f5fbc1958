import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  system: {
    update: {
      ready: "Neues Update verfügbar",
      now: "Jetzt aktualisieren",
      installing: "Update wird installiert... {progress}%",
      dismiss: "Schließen",
    },
  },
};
