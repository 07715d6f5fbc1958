import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  asset: {
    notes: {
      heading: "Notizen",
      placeholder: "Notiere Handelsbegründung, Analyse oder offene Fragen… (Markdown möglich)",
      pin: "Anheften",
      pinned: "Angeheftet",
      unpin: "Lösen",
      togglePin: "Anheften umschalten",
      charsLeft: "Noch {n} Zeichen",
      save: "Notiz speichern",
      saving: "Wird gespeichert…",
      help: "Markdown möglich. Angeheftete Notizen bleiben oben.",
      loading: "Notizen werden geladen…",
      loadError: "Notizen konnten nicht geladen werden.",
      retry: "Erneut versuchen",
      empty: "Noch keine Notizen zu diesem Symbol.",
      emptyHint: "Halte Handelsbegründung, wichtige Marken oder Notizen zu Quartalszahlen fest.",
      edit: "Bearbeiten",
      delete: "Löschen",
      cancel: "Abbrechen",
      confirmDelete: "Diese Notiz löschen?",
      saveFailed: "Die Notiz wurde nicht gespeichert: {message}",
      updateFailed: "Die Notiz wurde nicht geändert: {message}",
      deleteFailed: "Die Notiz wurde nicht gelöscht: {message}",
    },
    research: {
      selection: {
        question: "Meine gespeicherte Frage",
        thesis: "Meine gespeicherte These v{n} (gespeichert am {date})",
        invalidation: "Invalidierungsbedingung",
      },
    },
  },
};
