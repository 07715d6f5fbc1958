import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  onboarding: {
    desk: {
      title: "Desk · Makro",
      auditTrail: "KI-Desk · Prüfpfad",
      toolStepStream: "tool_step-Stream",
      ask: "Frag nach einem Ticker, einer Meldung oder einem Makro-Ereignis…",
      open: "Eröffnung",
      high: "Hoch",
      low: "Tief",
      assets: "{count} Assets",
      disclaimer: "Nur Bildungsanalyse. Keine persönliche Anlageberatung.",
      sameEngine: "Dieselbe Engine wie in der Einführung — jetzt hinter deinem Konto.",
    },
    pickDeskHeading: "Wähle deinen Desk",
    pickDeskSubheading: "Wähle ein Start-Layout. Du kannst es später jederzeit ändern.",
    widgets: "Widgets",
    continue: "Weiter",
    tour: {
      step: "Schritt {current} von {total}",
      skip: "Tour überspringen",
    },
  },
  welcome: {
    heading: "Dein KI-Investment-Terminal.",
    bullets: {
      research: "Live-KI-Research zu Aktien, Krypto und Devisen",
      filings: "SEC-Meldungen, Insider-Aktivität und Kongress-Trades",
      briefs: "Deep Research, Morning Brief und smarte Alarme",
    },
    getStarted: "Loslegen",
    disclaimer:
      "Nur Marktrecherche und Bildungsanalyse. Keine Anlageberatung. KI-Ausgaben können unvollständig oder falsch sein; vor dem Handeln prüfen.",
    haveAccount: "Schon ein Konto? Anmelden",
  },
  ticker: {
    gold: "GOLD",
    oil: "ÖL",
    silver: "SILBER",
    natgas: "ERDGAS",
  },
};
