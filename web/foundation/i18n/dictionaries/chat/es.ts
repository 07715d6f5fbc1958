import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  chat: {
    stream: {
      broken: "Se perdió la conexión antes de completar la respuesta.",
    },
    deepResearch: {
      tooLong:
        "Las consultas de Deep Research están limitadas a 2.000 caracteres. Acorta tu pregunta e inténtalo de nuevo.",
      rejected:
        "Deep Research no pudo aceptar esta pregunta. Reformúlala (entre 5 y 2.000 caracteres) e inténtalo de nuevo.",
    },
    followUps: {
      alert: "Crear una alerta de precio para {symbol}",
      watchlist: "Añadir {symbol} a mi lista de seguimiento",
      peers: "Comparar {symbol} con sus competidores más cercanos",
    },
    ui: {
      progress: {
        stalled: {
          title: "Está tardando más de lo habitual",
          note: "Las consultas complejas pueden tardar un minuto. Tu respuesta se está generando.",
        },
        stuck: {
          title: "La conexión puede ser lenta",
          note: "La IA sigue procesando tu solicitud. Si no responde, tu conversación está guardada: puedes volver más tarde.",
        },
        stop: "Detener respuesta",
      },
    },
    welcome: {
      tagline: "Pregunta lo que quieras sobre mercados, activos y tu cartera.",
    },
  },
};
