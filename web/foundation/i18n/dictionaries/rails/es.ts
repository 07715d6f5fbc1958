import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  shell: {
    chat: "Chat",
    showExplorer: "Mostrar explorador",
    showChat: "Mostrar chat",
    showActivity: "Mostrar actividad de IA",
    closePanel: "Cerrar panel",
    openTabs: "Pestañas abiertas",
  },
  g8: {
    moreTabs: "Más pestañas",
  },
  browser: {
    loading: "Cargando explorador…",
  },
};
