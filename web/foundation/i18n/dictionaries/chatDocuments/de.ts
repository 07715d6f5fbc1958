import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  chat: {
    documents: {
      attach: "PDF oder Bild anhängen",
      recent: "Letzte Dokumente",
      closeRecent: "Letzte Dokumente schließen",
      note: "Dokumente in deinem Konto. Nur für die nächste Nachricht ausgewählt; der Zugriff läuft ab.",
      loading: "Dokumente werden geladen…",
      unavailable: "Dokument nicht verfügbar. Erneut versuchen oder Auswahl entfernen.",
      retry: "Erneut versuchen",
      none: "Keine letzten Dokumente.",
      expired: "Abgelaufen",
      processing: "Wird verarbeitet",
      failed: "Fehlgeschlagen",
      ready: "Bereit",
      expires: "Läuft ab",
      select: "Auswählen",
      selected: "Ausgewählt",
      selecting: "Wird geprüft…",
      checking: "Dokumentzugriff wird vor dem Senden geprüft…",
      searchError:
        "Dokumente erfordern Schnell oder Gründlich mit deaktivierter Deep Search. Dein Entwurf bleibt erhalten.",
      turnOffSearch: "Deep Search ausschalten",
      unavailableError:
        "Der Dokumentzugriff konnte nicht bestätigt werden. Senden wiederholen oder Dokument entfernen. Dein Entwurf bleibt erhalten.",
      gate: "Dokumente erfordern ein angemeldetes, registriertes Konto.",
      reused: "Wiederverwendet · für die nächste Nachricht ausgewählt · läuft ab",
      pageCount: "{count} S.",
      pages: " — {count} Seiten",
      detach: "{file} lösen",
      remove: "{file} entfernen",
      analyzing: "Dateien werden analysiert...",
      fileError: "{file}: {message}",
      unsupported: "Nicht unterstützter Dateityp. Verwende PDF, PNG, JPG, WEBP oder AVIF.",
      tooLarge: "Datei zu groß. Max. 20 MB.",
      dismiss: "Schließen",
    },
  },
};
