import type { DictionaryShape, WithoutPath } from "../../types";
import type { en } from "./en";

// The welcome tagline shows in English in this language.
export const de: WithoutPath<DictionaryShape<typeof en>, "chat.welcome.tagline"> = {
  chat: {
    stream: {
      broken: "Die Verbindung brach ab, bevor die Antwort vollständig war.",
    },
    deepResearch: {
      tooLong:
        "Deep-Research-Anfragen sind auf 2.000 Zeichen begrenzt. Kürze deine Frage und versuche es erneut.",
      rejected:
        "Deep Research konnte diese Frage nicht annehmen. Formuliere sie um (zwischen 5 und 2.000 Zeichen) und versuche es erneut.",
    },
    followUps: {
      alert: "Preisalarm für {symbol} erstellen",
      watchlist: "{symbol} zu meiner Watchlist hinzufügen",
      peers: "{symbol} mit den engsten Konkurrenten vergleichen",
    },
    ui: {
      progress: {
        stalled: {
          title: "Dauert länger als üblich",
          note: "Komplexe Anfragen können eine Minute dauern. Deine Antwort wird erstellt.",
        },
        stuck: {
          title: "Die Verbindung ist möglicherweise langsam",
          note: "Die KI bearbeitet deine Anfrage noch. Falls sie nicht antwortet, ist deine Unterhaltung gespeichert — du kannst später zurückkommen.",
        },
        stop: "Generierung stoppen",
      },
    },
    welcome: {},
  },
};
