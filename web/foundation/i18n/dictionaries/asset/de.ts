import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  asset: {
    panel: {
      state: {
        noLiveData: "Keine Live-Marktdaten für {symbol} verfügbar.",
        loadFailed: "Daten konnten nicht geladen werden",
        retry: "Erneut versuchen",
      },
      chart: {
        unavailable: "Chart für diesen Markt nicht verfügbar",
        zuvo: "Zuvo-Chart",
        zuvoFallback: "Zuvo-Chart (Live-Chart nicht verfügbar)",
        engineTooltip: "Mit der Chart-Engine von Zuvo aus Tageskerzen gezeichnet",
        openTradingView: "In TradingView öffnen",
        openTradingViewTitle: "Vollständigen interaktiven Chart in TradingView öffnen",
      },
    },
    type: { STOCK: "Aktie", CRYPTO: "Krypto", FOREX: "Devisen", COMMODITY: "Rohstoff" },
    header: {
      loading: "Wird geladen…",
      volume: "Vol. {value}",
      session: { open: "Offen", closed: "Geschlossen", "extended-hours": "Erw." },
      watchlist: {
        add: "Zur Watchlist hinzufügen",
        folders: "In Ordner speichern",
        noFolders: "Noch keine Ordner",
        newFolder: "Neuer Ordner",
        folderName: "Ordnername",
        remove: "Aus der Watchlist entfernen",
      },
    },
    provenance: {
      loading: "Kursdaten werden geladen…",
      unavailable: "Kurs nicht verfügbar. Im Asset-Bereich erneut versuchen.",
      currency: "Währung",
      notReported: "Nicht gemeldet",
      unit: "Einheit",
      barDate: "Kerzendatum",
      futureTimestamp: "Zeitstempel in der Zukunft",
      timeNotReported: "Kurszeit nicht gemeldet",
      staleCache: "Veralteter Cache, von der API gemeldet",
      refreshing: "Wird aktualisiert…",
      feed: "Datenquelle",
      latency: "Verzögerung",
      delay: {
        realTime: "Echtzeit, vom Anbieter gemeldet",
        delayed: "Verzögert, vom Anbieter gemeldet",
        endOfDay: "Tagesende, vom Anbieter gemeldet",
        unknown: "Verzögerung nicht gemeldet",
      },
      basis: "Kursbasis",
      kind: {
        lastTrade: "Letzter gemeldeter Handel",
        barClose:
          "Schlusskurs einer historischen Kerze. Das Datum bezeichnet die Kerze, nicht die Zeit eines Handels.",
        providerPrice: "Kurs des Anbieters. Eine Handelsart ist nicht angegeben.",
        midpoint: "Geld/Brief-Mittelkurs, von der API gemeldet",
        unknown: "Kursart von der API nicht gemeldet",
      },
      change: "Veränderung",
      changeReference: "Bezug der Veränderung",
      rolling24h: "Gleitender 24-Stunden-Bezug",
      sessionOpen: "Sitzungseröffnung",
      timestampNote:
        "Von der API gemeldet. Die Ladezeit ist keine Marktzeit. Der Marktstatus beschreibt die aktuelle Sitzung.",
      noComparable: "Vergleichbarer Bezug nicht verfügbar",
    },
    strip: { marketCap: "Marktkap.", btcDominance: "BTC-Dom.", fearGreed: "Angst & Gier" },
  },
  dashboard: {
    sentiment: {
      extremeFear: "Extreme Angst",
      fear: "Angst",
      neutral: "Neutral",
      greed: "Gier",
      extremeGreed: "Extreme Gier",
    },
  },
};
