import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  tabs: {
    dashboard: "Dashboard",
    settings: "Einstellungen",
    status: "Status",
    portfolio: "Portfolio",
    research: "Recherche",
    earnings: "Quartalszahlen",
    loading: {
      asset: "Wert wird geladen…",
      settings: "Einstellungen werden geladen…",
      status: "Status wird geladen…",
      portfolio: "Portfolio wird geladen…",
      botPortfolio: "KI-Portfolio wird geladen…",
      earnings: "Quartalszahlen-Kalender wird geladen…",
      research: "Recherche wird geladen…",
    },
  },
  botPortfolio: {
    tab: {
      title: "Zuvo KI-Portfolio",
    },
  },
  g8: {
    closeTab: "Tab schließen",
    selectAsset: "Wähle einen Wert zum Öffnen",
    symbols: "108K+ Symbole",
    realTime: "Echtzeitdaten",
    aiPowered: "KI-gestützt",
  },
  layoutSave: {
    kept: "Deine gespeicherte Tab-Anordnung konnte nicht gelesen oder wiederhergestellt werden und wurde daher unverändert behalten. Tabs funktionieren in dieser Sitzung normal, werden aber nicht gespeichert. Lade neu, um die Wiederherstellung erneut zu versuchen.",
    partial:
      "Deine Tab-Anordnung konnte nicht vollständig gespeichert werden. Sie ist möglicherweise nur teilweise gespeichert. Tabs funktionieren weiter, und Zuvo versucht es bei deiner nächsten Änderung erneut.",
  },
  shell: {
    dismissToast: "Schließen",
  },
};
