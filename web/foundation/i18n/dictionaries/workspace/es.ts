import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  tabs: {
    dashboard: "Panel",
    settings: "Ajustes",
    status: "Estado",
    portfolio: "Cartera",
    research: "Investigación",
    earnings: "Resultados",
    loading: {
      asset: "Cargando activo…",
      settings: "Cargando ajustes…",
      status: "Cargando estado…",
      portfolio: "Cargando cartera…",
      botPortfolio: "Cargando cartera de IA…",
      earnings: "Cargando calendario de resultados…",
      research: "Cargando investigación…",
    },
  },
  botPortfolio: {
    tab: {
      title: "Cartera IA de Zuvo",
    },
  },
  g8: {
    closeTab: "Cerrar pestaña",
    selectAsset: "Selecciona un activo para abrirlo",
    symbols: "Más de 108K símbolos",
    realTime: "Datos en tiempo real",
    aiPowered: "Con IA",
  },
  layoutSave: {
    kept: "No se pudo leer ni restaurar tu disposición de pestañas guardada, así que se ha conservado sin cambios. Las pestañas funcionan con normalidad en esta sesión, pero no se guardarán. Recarga para intentar restaurarla.",
    partial:
      "No se pudo guardar por completo tu disposición de pestañas. Puede que se haya guardado en parte. Las pestañas siguen funcionando y Zuvo lo intentará de nuevo con tu próximo cambio.",
  },
  shell: {
    dismissToast: "Cerrar",
  },
};
