import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  system: {
    update: {
      ready: "Nueva actualización disponible",
      now: "Actualizar ahora",
      installing: "Instalando actualización... {progress}%",
      dismiss: "Descartar",
    },
  },
};
