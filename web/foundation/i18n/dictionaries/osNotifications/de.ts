import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  settings: {
    osNotifications: {
      status: { granted: "Aktiviert", denied: "Blockiert", unsupported: "Nicht verfügbar", off: "Aus" },
      detail: {
        granted: "Kursalarme können als macOS-Mitteilungen erscheinen.",
        denied:
          "macOS blockiert Mitteilungen für Zuvo Terminal. Öffne Systemeinstellungen › Mitteilungen › Zuvo Terminal und erlaube Hinweise. Diese App fragt erst wieder, wenn du das änderst.",
        unsupported: "Diese Umgebung unterstützt keine Systembenachrichtigungen.",
        off: "Aktiviere Benachrichtigungen, um ein Systembanner zu erhalten, wenn ein Kursalarm auslöst. Die Berechtigung wird erst angefragt, wenn du auf die Schaltfläche klickst.",
      },
    },
  },
};
