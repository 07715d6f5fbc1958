// The introduction's own texts in the four UI languages, and its three replayed scenarios.
import type { UiLocale } from "../../foundation/i18n";

type All<V = string> = Record<UiLocale, V>;

export const INTRO = {
  step: {
    en: "step {n} of {total}",
    es: "paso {n} de {total}",
    de: "Schritt {n} von {total}",
    fr: "étape {n} sur {total}",
  },
  back: { en: "Back", es: "Atrás", de: "Zurück", fr: "Retour" },
  continue: { en: "Continue →", es: "Continuar →", de: "Weiter →", fr: "Continuer →" },
  createAccount: { en: "Create account", es: "Crear cuenta", de: "Konto erstellen", fr: "Créer un compte" },
  welcome: {
    headline: {
      en: "The terminal for the next decade of markets.",
      es: "El terminal para la próxima década de los mercados.",
      de: "Das Terminal für das nächste Jahrzehnt der Märkte.",
      fr: "Le terminal de la prochaine décennie des marchés.",
    },
    subhead: {
      en: "Live prices, insider trades, SEC filings. Every source timestamped in one desk.",
      es: "Precios en vivo, operaciones de insiders, informes a la SEC. Cada fuente con su hora en una sola mesa.",
      de: "Live-Kurse, Insider-Trades, SEC-Meldungen. Jede Quelle mit Zeitstempel an einem Desk.",
      fr: "Cours en direct, transactions d'initiés, dépôts SEC. Chaque source horodatée sur un seul desk.",
    },
    secondary: {
      en: "See how it works",
      es: "Ver cómo funciona",
      de: "So funktioniert es",
      fr: "Voir comment ça marche",
    },
    pills: {
      en: ["Live AI · 90+ tools", "Timestamped tool steps", "Stocks · Crypto · FX"],
      es: ["IA en vivo · 90+ tools", "Pasos con timestamp", "IBEX · Bovespa · Mexbol"],
      de: ["Live-KI · 90+ Tools", "Tool-Schritte mit Zeitstempel", "Aktien · Krypto · Devisen"],
      fr: ["IA en direct · 90+ outils", "Étapes horodatées", "Actions · Crypto · Change"],
    } satisfies All<readonly string[]>,
  },
  proof: {
    headline: {
      en: "Every step, timestamped.",
      es: "Cada paso, con su hora.",
      de: "Jeder Schritt mit Zeitstempel.",
      fr: "Chaque étape, horodatée.",
    },
    subhead: {
      en: "Quotes, filings, and flow stream in with source and capture time before the answer.",
      es: "Cotizaciones, informes y flujos llegan con fuente y hora de captura antes de la respuesta.",
      de: "Kurse, Meldungen und Flows kommen mit Quelle und Erfassungszeit vor der Antwort.",
      fr: "Cours, dépôts et flux arrivent avec leur source et leur heure de capture avant la réponse.",
    },
    prompt: {
      en: "Pick a query to see the audit trail.",
      es: "Elige una consulta para ver el registro de auditoría.",
      de: "Wähle eine Frage, um den Prüfpfad zu sehen.",
      fr: "Choisissez une question pour voir la piste d'audit.",
    },
    disclaimer: {
      en: "Educational analysis only. Not personalized investment advice.",
      es: "Solo análisis educativo. No es asesoramiento de inversión personalizado.",
      de: "Nur Bildungsanalyse. Keine persönliche Anlageberatung.",
      fr: "Analyse éducative uniquement. Pas un conseil en investissement personnalisé.",
    },
  },
  example: { en: "Example", es: "Ejemplo", de: "Beispiel", fr: "Exemple" },
} as const;

export type ScenarioId = "nvda" | "itx" | "btc";
export const SCENARIO_IDS: readonly ScenarioId[] = ["nvda", "itx", "btc"];

export interface Scenario {
  chip: string;
  question: string;
  steps: readonly string[];
  answer: string;
}

const NVDA_STEPS = [
  "› Fetching earnings · NVDA Q1 FY27 · reported 2026-05-28 · 16:01 ET",
  "› Fetching earnings · MSFT Q3 FY26 · reported 2026-04-29 · 16:01 ET",
  "› Diffing guidance vs prior quarter · revenue + EPS + opex",
  "› Cross-checking consensus revisions · 14 analysts",
  "› Loading insider trades · NVDA · 3 Form 4 filings last 30d",
  "› Reading macro context · June FOMC dot plot",
];
const ITX_STEPS = [
  "› Fetching quote · ITX.MC · €49.32 · 17:35 CET",
  "› Pulling IBEX35 sector context · retail -0.4% · 17:36 CET",
  "› Reading latest news · earnings preview cluster · 3 sources",
  "› Checking volume vs 20d avg · +18% relative volume",
];
const BTC_STEPS = [
  "› Fetching spot · BTC · $98,420 · 16:02 UTC",
  "› Loading 30d volatility · realized 42% · implied 38%",
  "› Reading macro context · DXY +0.18% · yields flat",
  "› Scanning on-chain flows · exchange net outflow 24h",
];

const ENGLISH: Record<ScenarioId, Scenario> = {
  nvda: {
    chip: "NVDA guidance vs MSFT",
    question: "Compare NVDA's latest guidance to MSFT's latest guidance.",
    steps: NVDA_STEPS,
    answer:
      "NVDA raised next-quarter revenue guide to $48.0B (vs $44.5B prior), driven by data-center pull-through. MSFT held FY26 commercial-cloud framing; Azure deceleration is the watch item. Confidence: MODERATE. Not a recommendation.",
  },
  itx: {
    chip: "ITX.MC today",
    question: "What moved ITX.MC today?",
    steps: ITX_STEPS,
    answer:
      "ITX +0.6% vs IBEX +0.4%, led by volume uptick into tomorrow’s print. No material guidance change in the last 8-K. Support €48.90 · resistance €50.10. Confidence: MODERATE. Educational read only.",
  },
  btc: {
    chip: "BTC trend",
    question: "BTC trend and key levels?",
    steps: BTC_STEPS,
    answer:
      "BTC holds above the 20d VWAP with declining sell-side volume. Support cluster $96.8k, resistance $101.2k. Confidence: MODERATE. Not financial advice.",
  },
};

// The tool-step lines are the tools' own log and stay as they are in every language.
const SPANISH: Record<ScenarioId, Scenario> = {
  nvda: {
    chip: "Guía de NVDA vs MSFT",
    question: "Compara la última guía de NVDA con la última guía de MSFT.",
    steps: NVDA_STEPS,
    answer:
      "NVDA elevó su guía de ingresos del próximo trimestre a $48.0B (frente a $44.5B antes), impulsada por centros de datos. MSFT mantuvo su marco de nube comercial para FY26; la desaceleración de Azure es lo que hay que vigilar. Confianza: MODERADA. No es una recomendación.",
  },
  itx: {
    chip: "ITX.MC hoy",
    question: "¿Qué movió hoy a ITX.MC?",
    steps: ITX_STEPS,
    answer:
      "ITX +0,6% frente al IBEX +0,4%, con más volumen antes de los resultados de mañana. Sin cambios materiales de guía en el último 8-K. Soporte €48,90 · resistencia €50,10. Confianza: MODERADA. Solo lectura educativa.",
  },
  btc: {
    chip: "Tendencia de BTC",
    question: "¿Tendencia de BTC y niveles clave?",
    steps: BTC_STEPS,
    answer:
      "BTC se mantiene sobre el VWAP de 20 días con menos volumen vendedor. Soporte en $96,8k, resistencia en $101,2k. Confianza: MODERADA. No es asesoramiento financiero.",
  },
};

const GERMAN: Record<ScenarioId, Scenario> = {
  nvda: {
    chip: "NVDA-Prognose vs MSFT",
    question: "Vergleiche die neueste Prognose von NVDA mit der neuesten von MSFT.",
    steps: NVDA_STEPS,
    answer:
      "NVDA hob die Umsatzprognose fürs nächste Quartal auf $48.0B (zuvor $44.5B), getragen vom Rechenzentrumsgeschäft. MSFT bestätigte den Cloud-Rahmen für FY26; die Abkühlung bei Azure ist der Punkt zum Beobachten. Zuversicht: MODERAT. Keine Empfehlung.",
  },
  itx: {
    chip: "ITX.MC heute",
    question: "Was hat ITX.MC heute bewegt?",
    steps: ITX_STEPS,
    answer:
      "ITX +0,6 % gegenüber IBEX +0,4 %, getragen von mehr Volumen vor den Zahlen morgen. Keine wesentliche Prognoseänderung im letzten 8-K. Unterstützung €48,90 · Widerstand €50,10. Zuversicht: MODERAT. Nur zur Bildung.",
  },
  btc: {
    chip: "BTC-Trend",
    question: "BTC-Trend und wichtige Marken?",
    steps: BTC_STEPS,
    answer:
      "BTC hält sich über dem 20-Tage-VWAP bei sinkendem Verkaufsvolumen. Unterstützung bei $96,8k, Widerstand bei $101,2k. Zuversicht: MODERAT. Keine Finanzberatung.",
  },
};

const FRENCH: Record<ScenarioId, Scenario> = {
  nvda: {
    chip: "Prévisions NVDA vs MSFT",
    question: "Compare les dernières prévisions de NVDA à celles de MSFT.",
    steps: NVDA_STEPS,
    answer:
      "NVDA a relevé sa prévision de chiffre d'affaires du prochain trimestre à $48.0B (contre $44.5B), portée par les centres de données. MSFT a maintenu son cadre cloud pour FY26 ; le ralentissement d'Azure est le point à surveiller. Confiance : MODÉRÉE. Pas une recommandation.",
  },
  itx: {
    chip: "ITX.MC aujourd'hui",
    question: "Qu'est-ce qui a fait bouger ITX.MC aujourd'hui ?",
    steps: ITX_STEPS,
    answer:
      "ITX +0,6 % contre IBEX +0,4 %, porté par un volume en hausse avant les résultats de demain. Pas de changement notable de prévisions dans le dernier 8-K. Support €48,90 · résistance €50,10. Confiance : MODÉRÉE. Lecture éducative uniquement.",
  },
  btc: {
    chip: "Tendance BTC",
    question: "Tendance du BTC et niveaux clés ?",
    steps: BTC_STEPS,
    answer:
      "Le BTC tient au-dessus du VWAP 20 jours avec un volume vendeur en baisse. Support vers $96,8k, résistance vers $101,2k. Confiance : MODÉRÉE. Pas un conseil financier.",
  },
};

export const SCENARIOS: All<Record<ScenarioId, Scenario>> = {
  en: ENGLISH,
  es: SPANISH,
  de: GERMAN,
  fr: FRENCH,
};

/** The carousel's slides: symbol and caption, per language. */
export const CAROUSEL: All<readonly { symbol: string; caption: string }[]> = {
  en: [
    { symbol: "SPY", caption: "S&P 500 · session" },
    { symbol: "NVDA", caption: "NVDA · guidance + flow" },
    { symbol: "BTC", caption: "BTC · macro levels" },
    { symbol: "ITX.MC", caption: "ITX.MC · EU tape" },
  ],
  es: [
    { symbol: "IBEX", caption: "IBEX 35 · sesión" },
    { symbol: "ITX.MC", caption: "ITX.MC · cinta UE" },
    { symbol: "NVDA", caption: "NVDA · guía + flujo" },
    { symbol: "BTC", caption: "BTC · niveles macro" },
  ],
  de: [
    { symbol: "SPY", caption: "S&P 500 · Sitzung" },
    { symbol: "NVDA", caption: "NVDA · Prognose + Flow" },
    { symbol: "BTC", caption: "BTC · Makro-Marken" },
    { symbol: "ITX.MC", caption: "ITX.MC · EU-Tape" },
  ],
  fr: [
    { symbol: "SPY", caption: "S&P 500 · séance" },
    { symbol: "NVDA", caption: "NVDA · prévisions + flux" },
    { symbol: "BTC", caption: "BTC · niveaux macro" },
    { symbol: "ITX.MC", caption: "ITX.MC · bande UE" },
  ],
};
