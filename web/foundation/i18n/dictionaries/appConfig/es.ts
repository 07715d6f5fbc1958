import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  system: {
    dismiss: "Descartar",
    update: {
      available: "Actualización disponible",
      cta: "Actualizar ahora",
      checking: "Comprobando...",
      manualBefore: "Descarga la última versión desde",
      manualAfter: "o desde tu tienda de aplicaciones.",
    },
  },
};
