import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  dashboard: {
    widgetAi: {
      badge: "IA",
      menuTitle: "Análisis de IA para {title}",
    },
  },
  morningBrief: {
    refresh: "Actualizar",
    yourNames: "Tus valores",
    keyPoints: "Puntos clave",
    whatToWatch: "Qué vigilar",
    discuss: "Comentar en Zuvo AI",
    enable: "Activar",
    generateNow: "Generar ahora",
    configure: "Configurar",
    emptyWatchlist: "Añade activos a tu lista de seguimiento para recibir un Morning Brief.",
    enabledAt: "Activado. Se generará automáticamente a las {time} {zone}.",
    notEnabled: "El Morning Brief aún no está activado.",
    noContent: "El brief se generó, pero no tiene contenido que mostrar.",
    discussIntro: "Este es mi Morning Brief de hoy:",
    discussAsk: "¿Cuáles son las implicaciones prácticas y qué debería vigilar en esta sesión?",
    error: {
      sessionExpired: "Tu sesión ha caducado. Vuelve a iniciar sesión.",
      needWatchlist: "Añade al menos un activo a tu lista de seguimiento para generar el Morning Brief.",
      notAvailable: "El Morning Brief no está disponible para esta cuenta.",
    },
  },
};
