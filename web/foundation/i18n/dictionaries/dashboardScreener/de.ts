import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  dashboard: {
    screener: {
      form: "Screener-Abfrage",
      exchange: "Börse",
      rowLimit: "Zeilenlimit",
      capAbove: "Marktkapitalisierung größer als",
      sort: "Sortierung",
      direction: "Richtung",
      asc: "Aufsteigend",
      desc: "Absteigend",
      columns: "Sichtbare Spalten",
      run: "Screen ausführen",
      runAgain: "Erneut ausführen",
      invalidDraft:
        "Wähle ein Limit von 1 bis 50, eine optionale positive Marktkapitalisierung und mindestens eine Spalte.",
      applied: "Angewendete Abfrage",
      loading: "Wird geladen…",
      rowReturned: "Zeile geliefert",
      rowsReturned: "Zeilen geliefert",
      received: "In diesem Browser empfangen",
      receiptNotMarket: "Empfangszeit, nicht Marktzeit",
      unavailable: "Screener nicht verfügbar.",
      noRows: "Keine Zeilen geliefert. Die Abfrage ist möglicherweise leer oder nicht verfügbar.",
      through: "bis",
      noEndDate: "Enddatum nicht angegeben",
      noCurrency: "Währungssymbol nicht angegeben",
      col: {
        symbol: "Symbol",
        marketCap: "Marktkap.",
        refund1d: "1T %",
        refund5d: "5T %",
        dividendYield: "Div. %",
      },
      note: {
        title: "Begrenzte Stichprobe",
        capDate: "Datum der Marktkapitalisierung nicht geprüft",
        coverage: "Die Abdeckung ist eine begrenzte Stichprobe der Börsenwerte, nicht der ganze Markt.",
        currency:
          "Marktkapitalisierungen sind in der Währung jedes Werts; zwischen Währungen wird nicht umgerechnet.",
        receipt: "Die angezeigte Zeit ist der Empfang in diesem Browser, nicht die Marktzeit der Daten.",
        current: "Werte können verzögert sein; prüfe aktuelle Daten, bevor du handelst.",
      },
      query: {
        export: "Abfrage exportieren",
        import: "Abfrage importieren",
        exported: "Angewendete Abfrage exportiert.",
        exportFailed: "Die angewendete Abfrage konnte nicht exportiert werden.",
        invalidFile: "Ungültige Abfragedatei. Verwende eine unterstützte JSON-Abfragedatei bis 64 KiB.",
        unreadable: "Die Abfragedatei konnte nicht gelesen werden.",
        imported: "Abfrage als Entwurf importiert. Die aktuellen Ergebnisse bleiben unverändert.",
      },
      sample: {
        export: "Stichprobe exportieren",
        exported: "Angewendete sichtbare Zeilen exportiert.",
        exportFailed:
          "Die Stichprobe konnte nicht exportiert werden. Führe den Screen erneut aus; ungültige oder zu große Daten können nicht exportiert werden.",
      },
      saved: {
        title: "Gespeicherte Rezepte",
        name: "Rezeptname",
        save: "Rezept speichern",
        delete: "Löschen",
        scope: "Rezepte werden für diesen Nutzer nur in diesem Browser gespeichert.",
        guestHint: "Melde dich an, um Rezepte in diesem Browser zu speichern.",
        bounds: "Verwende einen Namen mit 1–60 Zeichen und höchstens 20 Rezepte.",
        storage: "Rezepte konnten in diesem Browser nicht gelesen oder gespeichert werden.",
        corrupt: "Gespeicherte Rezepte sind ungültig. Lösche sie, um wieder zu speichern.",
        clear: "Ungültige Rezepte löschen",
      },
    },
  },
};
