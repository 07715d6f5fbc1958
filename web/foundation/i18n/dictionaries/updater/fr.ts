import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  system: {
    update: {
      ready: "Nouvelle mise à jour disponible",
      now: "Mettre à jour",
      installing: "Installation de la mise à jour... {progress} %",
      dismiss: "Ignorer",
    },
  },
};
