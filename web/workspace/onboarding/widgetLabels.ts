// Short names of dashboard widgets for the desk cards of the first-run picker.
import type { InlineText, UiLocale } from "../../foundation/i18n";

const LABELS: Readonly<Record<string, InlineText & Record<UiLocale, string>>> = {
  "macro-dashboard": { en: "Macro pulse", es: "Pulso macro", de: "Makro-Puls", fr: "Pouls macro" },
  "global-markets": {
    en: "Global sessions",
    es: "Sesiones globales",
    de: "Globale Sitzungen",
    fr: "Séances mondiales",
  },
  "treasury-yields": {
    en: "Treasury yields",
    es: "Rendimientos del Tesoro",
    de: "Staatsanleihen-Renditen",
    fr: "Rendements du Trésor",
  },
  "commodities-forex": {
    en: "Commodities & FX",
    es: "Materias primas y divisas",
    de: "Rohstoffe & Devisen",
    fr: "Matières premières & change",
  },
  "energy-panel": { en: "Energy", es: "Energía", de: "Energie", fr: "Énergie" },
  "economic-events": {
    en: "Economic events",
    es: "Eventos económicos",
    de: "Wirtschaftstermine",
    fr: "Événements économiques",
  },
  "fomc-countdown": {
    en: "FOMC countdown",
    es: "Cuenta atrás FOMC",
    de: "FOMC-Countdown",
    fr: "Compte à rebours FOMC",
  },
  news: { en: "News", es: "Noticias", de: "Nachrichten", fr: "Actualités" },
  crypto: { en: "Crypto", es: "Cripto", de: "Krypto", fr: "Crypto" },
  "crypto-fear-greed": {
    en: "Fear & greed",
    es: "Miedo y codicia",
    de: "Angst & Gier",
    fr: "Peur & avidité",
  },
  "tv-widgets": { en: "Charts", es: "Gráficos", de: "Charts", fr: "Graphiques" },
  "onchain-panel": { en: "On-chain", es: "On-chain", de: "On-Chain", fr: "On-chain" },
  "prediction-markets": {
    en: "Prediction markets",
    es: "Mercados de predicción",
    de: "Prognosemärkte",
    fr: "Marchés prédictifs",
  },
};

/** The widget's label in `locale`; an unknown widget shows its id with blanks for hyphens. */
export function widgetLabel(id: string, locale: UiLocale): string {
  const label = Object.hasOwn(LABELS, id) ? LABELS[id] : undefined;
  return label ? label[locale] : id.replace(/-/g, " ");
}

/** The labels shown on a card: the first six, then "+" and how many more. */
export function cardWidgetLabels(
  ids: readonly string[],
  locale: UiLocale,
): { shown: string[]; more: string | null } {
  const shown = ids.slice(0, 6).map((id) => widgetLabel(id, locale));
  return { shown, more: ids.length > 6 ? `+${ids.length - 6}` : null };
}
