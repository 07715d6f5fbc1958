import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  pushDock: {
    dismiss: "Benachrichtigung schließen",
    brief: "Briefing",
    push: "Push",
    openDashboard: "Klicken, um das Dashboard zu öffnen",
  },
  pwaInstall: {
    title: "Zuvo Terminal installieren",
    body: "Lege das Terminal auf deinem Startbildschirm ab, damit es schneller startet.",
    notNow: "Nicht jetzt",
    install: "Installieren",
  },
};
