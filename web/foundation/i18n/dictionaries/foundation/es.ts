import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  g8: {
    retry: "Reintentar",
    rateLimited: "Demasiadas solicitudes en este momento. Se actualizará por sí solo en breve.",
    noData: "No hay datos disponibles",
  },
  system: {
    retry: "Reintentar",
    widgetError: "Error del widget",
  },
  portfolio: {
    error: {
      network: {
        body: "Error de red o del servidor. Inténtalo de nuevo.",
      },
    },
  },
  dataFallback: {
    newsSource: "Noticias del mercado",
  },
};
