import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  backup: {
    heading: "Sichern & Wiederherstellen",
    intro:
      "Exportiere deine Arbeitsbereiche, angehefteten Widgets, Watchlist, News-Filter und dein Layout in eine JSON-Datei. Importiere sie auf einem neuen Gerät oder nach einer Neuinstallation. Keine Daten verlassen deinen Rechner – es gibt keine Cloud-Synchronisierung.",
    advanced: "Erweitert",
    export: {
      title: "Konfiguration exportieren",
      text: "Speichert eine JSON-Datei, die du zur Prüfung aufbewahren oder später wiederherstellen kannst.",
      privateLead: "Vertraulich behandeln.",
      privateText:
        "Die Datei kann angeheftete Ergebnisse von KI-Werkzeugen, eigene Namen von Arbeitsbereichen, Alarmnotizen und deine Watchlist enthalten – bewahre sie offline oder in vertrauenswürdigem Speicher auf.",
      includeMemory: "KI-Gedächtnisfakten einschließen",
      sensitive: "(sensibel)",
      button: "In Datei exportieren",
      busy: "Exportiere…",
      doneOne: "{count} Element exportiert",
      doneOther: "{count} Elemente exportiert",
      doneMemory: "(inkl. {count} Gedächtnisfakten)",
      failed: "Export fehlgeschlagen: {message}",
    },
    import: {
      title: "Konfiguration importieren",
      text: "Stelle eine frühere Sicherung wieder her. Du siehst eine Vorschau, bevor etwas angewendet wird.",
      choose: "Datei wählen…",
      fileLabel: "Sicherungsdatei",
      unsupportedVersion:
        "Diese Sicherung wurde mit einer neueren oder älteren Version von Zuvo Terminal erstellt.",
      invalidJson: "Die Datei ist kein gültiges JSON.",
      missingRequired: "In der Datei fehlen Pflichtfelder.",
      unreadable: "Datei konnte nicht gelesen werden",
    },
    preview: {
      title: "Sicherung importieren",
      created: "Sicherung erstellt am {time}",
      fromVersion: "mit App-Version v{version}",
      memoryWarning: "Die Sicherung enthält KI-Gedächtnisfakten.",
      memoryWarningText:
        "Beim Import werden sie erneut in dein KI-Gedächtnis eingespielt. Duplikate werden automatisch übersprungen.",
      mode: "Anwendungsmodus",
      merge: "Zusammenführen",
      mergeHint: "Zum Bestehenden hinzufügen",
      replace: "Ersetzen",
      replaceHint: "Bestehendes überschreiben",
      sections: "Bereiche",
      requiresConfirm: "erfordert Bestätigung unten",
      confirmMemory:
        "Ja, meine Gedächtnisfakten erneut einspielen. Im Modus Ersetzen werden vorhandene Fakten vorher gelöscht.",
      replaceWarnBefore: "Der Modus Ersetzen wird",
      discard: "verwerfen:",
      replaceWarnAfter:
        "deine aktuellen Arbeitsbereiche, Pins, Watchlist und Tabs in den oben gewählten Bereichen.",
      cancel: "Abbrechen",
      apply: "Anwenden",
      applyFailed: "Sicherung konnte nicht angewendet werden",
    },
    section: {
      workspaces: "Arbeitsbereiche",
      dashboardPins: "angeheftete Widgets",
      dashboardLayout: "Dashboard-Layout",
      newsFilters: "News-Filter",
      watchlistSymbols: "Watchlist-Symbole",
      sidebarWidths: "Seitenleisten-Breiten",
      sidebarStates: "Seitenleisten offen/geschlossen",
      openTabs: "offene Tabs",
      memoryFacts: "KI-Gedächtnisfakten (sensibel)",
    },
    result: {
      importedOne: "{count} Element importiert",
      importedOther: "{count} Elemente importiert",
      rolledBack: "Anwenden zurückgenommen",
      noChanges: "Es wurden keine Änderungen übernommen.",
      tooLarge:
        "Die Sicherung ist zu groß – entferne zuerst angeheftete Widgets oder offene Tabs und exportiere erneut.",
      setterFailed:
        "Ein Schritt ist während des Imports fehlgeschlagen; dein vorheriger Stand wurde wiederhergestellt.",
      skipped: "übersprungen",
      noHook: "vom Dienst nicht unterstützt",
      serverError: "Serverfehler",
      duplicates: "{count} doppelt",
      malformed: "{count} fehlerhaft",
      reload:
        "Lade die App neu, um alle Änderungen zu sehen (offene Tabs und Dashboard-Layout ändern sich erst nach dem Neuladen).",
      done: "Fertig",
    },
  },
};
