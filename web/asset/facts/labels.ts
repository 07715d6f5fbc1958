// The evidence and metric labels of one interface language, read from the dictionaries.
import { lookupTranslation, TRANSLATIONS, type UiLocale } from "../../foundation/i18n";
import {
  EVIDENCE_LABEL_KEYS,
  type EvidenceLabels,
  type MetricLabels,
  STATEMENT_METRICS,
  type StatementMetric,
} from "./evidence";

const text = (locale: UiLocale, key: string) => lookupTranslation(TRANSLATIONS, locale, key);

export function evidenceLabels(locale: UiLocale): EvidenceLabels {
  return Object.fromEntries(
    EVIDENCE_LABEL_KEYS.map((key) => [key, text(locale, `asset.evidence.${key}`)]),
  ) as unknown as EvidenceLabels;
}

export function metricLabels(locale: UiLocale): MetricLabels {
  const names = [...STATEMENT_METRICS, "eps", "epsSecond"] as const;
  return Object.fromEntries(names.map((key) => [key, text(locale, `asset.metric.${key}`)])) as Record<
    StatementMetric | "eps" | "epsSecond",
    string
  >;
}

/** The labels every prompt to the model is written with, whatever the interface language. */
export const ENGLISH_EVIDENCE_LABELS: EvidenceLabels = evidenceLabels("en");
