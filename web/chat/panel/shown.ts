// Turns the pure helpers' `Shown` values into text in the interface language.
import { useCallback } from "react";
import { type TranslateFn, useT } from "../../foundation/i18n";
import type { Shown } from "./steps";

export function showText(t: TranslateFn, shown: Shown): string {
  return "text" in shown ? shown.text : t(shown.key, shown.params);
}

export function useShow(): (shown: Shown) => string {
  const t = useT();
  return useCallback((shown: Shown) => showText(t, shown), [t]);
}
