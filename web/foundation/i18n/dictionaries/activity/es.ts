import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  activity: {
    title: "Actividad de IA",
    working: "trabajando…",
    onDemand: "a demanda",
    hide: "Ocultar actividad de IA",
    emptyTitle: "Aún no hay actividad de IA.",
    emptyHint: "Pregunta a Zuvo lo que quieras: cada fuente que lee aparece aquí.",
    loading: "Cargando…",
    footer: "Análisis generado por IA, no es asesoramiento de inversión.",
    fallbackTitle: "Actividad de IA",
    signals: "Señales citadas",
    risks: "Factores de riesgo considerados",
    guards: "Rechazado por la validación",
    read: "Lo que leyó la IA",
    noDetail: "No hay más detalles de este paso.",
    sheetFooter:
      "Análisis generado por IA solo con fines informativos; no es asesoramiento de inversión. Zuvo no es un asesor de inversiones registrado.",
  },
};
