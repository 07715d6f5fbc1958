import { useMemo } from "react";
import { useLocaleStore } from "../../foundation/i18n";
import { evidenceLabels, metricLabels } from "./labels";

/** The evidence and metric labels of the interface language, and that language. */
export function useFactsLabels() {
  const locale = useLocaleStore((state) => state.locale);
  return useMemo(() => ({ locale, labels: evidenceLabels(locale), metrics: metricLabels(locale) }), [locale]);
}
