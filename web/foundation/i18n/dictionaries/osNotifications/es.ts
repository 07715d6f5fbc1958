import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  settings: {
    osNotifications: {
      status: {
        granted: "Activadas",
        denied: "Bloqueadas",
        unsupported: "No disponibles",
        off: "Desactivadas",
      },
      detail: {
        granted: "Las alertas de precio pueden aparecer como notificaciones de macOS.",
        denied:
          "macOS está bloqueando las notificaciones de Zuvo Terminal. Abre Ajustes del Sistema › Notificaciones › Zuvo Terminal y permite las alertas. Esta app no volverá a preguntar hasta que lo cambies.",
        unsupported: "Este entorno no admite notificaciones del sistema.",
        off: "Activa las notificaciones para recibir un aviso del sistema cuando salte una alerta de precio. El permiso solo se solicita cuando pulsas el botón.",
      },
    },
  },
};
