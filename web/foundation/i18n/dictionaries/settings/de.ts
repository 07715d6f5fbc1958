import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  g8: {
    aiLanguage: "Antwortsprache der KI",
    aiLanguageAuto: "Automatisch (wie die Oberfläche)",
    aiLanguageHeading: "Antwortsprache der KI",
    aiLanguageHelp:
      "Die Sprache, in der der Assistent antwortet. „Automatisch“ folgt der Sprache der Oberfläche.",
    rightClick: "Rechtsklick",
  },
  settings: {
    app: {
      title: "App",
      upToDate: " — Aktuell",
      updateTo: "Auf v{version} aktualisieren",
      check: "Nach Updates suchen",
      checking: "Suche läuft...",
    },
    account: { title: "Konto" },
    analytics: {
      heading: "Analyse",
      text: "Hilft uns, die App zu verbessern. Portfoliodaten oder Positionen werden nie erfasst.",
      group: "Nutzungsanalyse",
      on: "Ein",
      off: "Aus",
    },
    shortcuts: {
      heading: "Tastenkürzel",
      externalKeyboard:
        "Tastenkürzel brauchen eine externe Tastatur (Magic Keyboard, Smart Keyboard oder Bluetooth).",
      group: { navigation: "Navigation", tabs: "Tabs", watchlist: "Watchlist", aiChat: "KI-Chat" },
      key: { click: "Klick" },
      action: {
        palette: "Befehlspalette öffnen",
        searchAssets: "Werte suchen",
        dashboard: "Dashboard öffnen",
        portfolio: "Portfolio öffnen",
        explorer: "Explorer ein-/ausblenden",
        chatSidebar: "KI-Chat ein-/ausblenden",
        chatComposer: "Eingabefeld des KI-Chats fokussieren",
        newChatTab: "Neuer KI-Chat-Tab + Fokus",
        closeTab: "Aktiven Tab schließen",
        nextTab: "Nächster Tab",
        previousTab: "Vorheriger Tab",
        goToTab: "Zu Tab N wechseln",
        toggleSelect: "Eintrag aus-/abwählen",
        rangeSelect: "Bereich auswählen",
        selectAll: "Alle Einträge auswählen",
        removeSelected: "Ausgewählte entfernen",
        clearSelection: "Auswahl aufheben",
        contextMenu: "Kontextmenü",
        send: "Nachricht senden",
        newLine: "Neue Zeile",
        pickSuggestion: "Vorschlag wählen",
        stop: "KI-Antwort stoppen",
      },
    },
    contact: { heading: "Kontakt", getInTouch: "Kontakt aufnehmen" },
    logout: {
      button: "Abmelden",
      title: "Abmelden",
      message:
        "Möchtest du dich wirklich abmelden? Du musst dich erneut anmelden, um auf dein Konto zuzugreifen.",
      cancel: "Abbrechen",
      confirm: "Abmelden",
    },
  },
};
