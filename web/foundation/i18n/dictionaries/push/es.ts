import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  pushDock: {
    dismiss: "Descartar notificación",
    brief: "Resumen",
    push: "Push",
    openDashboard: "Haz clic para abrir el panel",
  },
  pwaInstall: {
    title: "Instalar Zuvo Terminal",
    body: "Añade el terminal a tu pantalla de inicio para abrirlo más rápido.",
    notNow: "Ahora no",
    install: "Instalar",
  },
};
