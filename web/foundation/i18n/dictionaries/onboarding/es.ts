import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  onboarding: {
    desk: {
      title: "Mesa · Macro",
      auditTrail: "Mesa IA · registro de auditoría",
      toolStepStream: "flujo de tool_step",
      ask: "Pregunta por cualquier ticker, informe o evento macro…",
      open: "Apertura",
      high: "Máximo",
      low: "Mínimo",
      assets: "{count} activos",
      disclaimer: "Solo análisis educativo. No es asesoramiento de inversión personalizado.",
      sameEngine: "El mismo motor que viste en la introducción, ahora detrás de tu cuenta.",
    },
    pickDeskHeading: "Elige tu mesa",
    pickDeskSubheading: "Elige un diseño inicial. Siempre podrás cambiarlo después.",
    widgets: "widgets",
    continue: "Continuar",
    tour: {
      step: "Paso {current} de {total}",
      skip: "Saltar recorrido",
    },
  },
  welcome: {
    heading: "Tu terminal de inversión con IA.",
    bullets: {
      research: "Análisis con IA en vivo de acciones, cripto y divisas",
      filings: "Informes a la SEC, operaciones de insiders y del Congreso",
      briefs: "Deep Research, Morning Brief y alertas inteligentes",
    },
    getStarted: "Empezar",
    disclaimer:
      "Solo estudio de mercado y análisis educativo. No es asesoramiento de inversión. La IA puede ser incompleta o errónea; verifica antes de actuar.",
    haveAccount: "¿Ya tienes cuenta? Inicia sesión",
  },
  ticker: {
    gold: "ORO",
    oil: "PETRÓLEO",
    silver: "PLATA",
    natgas: "GAS NAT.",
  },
};
