import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  dashboard: {
    widgetAi: {
      badge: "KI",
      menuTitle: "KI-Analysen für {title}",
    },
  },
  morningBrief: {
    refresh: "Aktualisieren",
    yourNames: "Deine Werte",
    keyPoints: "Kernpunkte",
    whatToWatch: "Worauf achten",
    discuss: "In Zuvo AI besprechen",
    enable: "Aktivieren",
    generateNow: "Jetzt erstellen",
    configure: "Einstellen",
    emptyWatchlist: "Füge deiner Watchlist Werte hinzu, um ein Morning Brief zu erhalten.",
    enabledAt: "Aktiviert. Es wird automatisch um {time} {zone} erstellt.",
    notEnabled: "Das Morning Brief ist noch nicht aktiviert.",
    noContent: "Das Brief wurde erstellt, hat aber keinen darstellbaren Inhalt.",
    discussIntro: "Hier ist mein Morning Brief für heute:",
    discussAsk: "Was sind die praktischen Folgen und worauf sollte ich in dieser Sitzung achten?",
    error: {
      sessionExpired: "Deine Sitzung ist abgelaufen. Bitte melde dich erneut an.",
      needWatchlist: "Füge deiner Watchlist mindestens einen Wert hinzu, um das Morning Brief zu erstellen.",
      notAvailable: "Das Morning Brief ist für dieses Konto nicht verfügbar.",
    },
  },
};
