import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  g8: {
    workspace: "Arbeitsbereich",
    workspaceNamed: "Arbeitsbereich: {name}",
    pickWorkspace: "Arbeitsbereich wählen",
    workspaces: "Arbeitsbereiche",
    noWorkspaces: "Noch keine Arbeitsbereiche",
    newWorkspace: "Neuer Arbeitsbereich",
    saveWorkspace: "Aktuellen Stand in „{name}“ speichern",
    manageWorkspaces: "Arbeitsbereiche verwalten",
    detach: "Lösen (klassisches Layout verwenden)",
    macroDesk: "Makro-Desk",
    icon: {
      Globe: "Makro / global",
      Bitcoin: "Krypto",
      Flag: "Regionaler Desk",
      ChartBar: "Märkte",
      TrendingUp: "Trades / Momentum",
      Briefcase: "Portfolio",
      Landmark: "Bank / Anleihen",
      Building2: "Aktien",
      Fuel: "Energie / Rohstoffe",
      Zap: "Daytrading",
      Layers: "Allgemein",
    },
    snapshot: "Aktuelles Dashboard, Watchlist und Tabs übernehmen",
    activate: "Sofort aktivieren",
    cancel: "Abbrechen",
    create: "Erstellen",
    rename: "Umbenennen",
    saveName: "Speichern",
    delete: "Löschen",
    confirmDelete: "Löschen bestätigen",
    noWorkspacesHelp: "Noch keine Arbeitsbereiche. Lege einen über die Auswahl an.",
  },
  workspaces: {
    capExceeded:
      "Arbeitsbereich kann nicht gespeichert werden: Der Schnappschuss überschreitet die Grenze von {size}.",
  },
  templatePicker: {
    title: "Layout-Vorlagen",
    subtitle: "Wähle einen der verfügbaren vorgefertigten Desks.",
    note: "Weitere Layouts und geteilte Community-Vorlagen folgen später.",
    cancel: "Abbrechen",
    widgets: "{count} Widgets",
    confirmTitle: "{name} anwenden?",
    confirmBody:
      "Dein aktuelles Layout wird ersetzt. Du kannst es von Hand neu aufbauen oder später eine andere Vorlage anwenden.",
    back: "Zurück",
    saveAsNew: "Als neuen Arbeitsbereich speichern",
    apply: "Anwenden",
    applied: "{name} angewendet",
  },
  settings: {
    templates: {
      heading: "Layout-Vorlagen",
      browse: "Layout-Vorlagen durchsuchen",
      line: "Makro · Krypto · IBEX · Quartalszahlen — einen vorgefertigten Desk mit einem Klick anwenden.",
    },
  },
};
