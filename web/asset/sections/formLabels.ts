// A filing's label: the translated form label outside English; in English the filing's own
// description when it says more than the form, else the built-in label, else the form.
import type { TranslateFn } from "../../foundation/i18n";
import { en } from "../../foundation/i18n/dictionaries/assetSections/en";
import type { Filing } from "./rules";

/** The built-in English label of each form that has one. */
export const ENGLISH_FORM_LABELS: Readonly<Record<string, string>> = en.asset.panel.sec.form;

export type TranslatedForm =
  | "10-K"
  | "10-K/A"
  | "10-Q"
  | "10-Q/A"
  | "8-K"
  | "4"
  | "3"
  | "5"
  | "S-1"
  | "DEF 14A"
  | "SC 13G"
  | "SC 13D"
  | "20-F"
  | "6-K";

const isTranslated = (form: string): form is TranslatedForm => Object.hasOwn(ENGLISH_FORM_LABELS, form);

export function formLabel(filing: Filing, locale: string, t: TranslateFn): string {
  if (locale !== "en" && isTranslated(filing.form)) return t(`asset.panel.sec.form.${filing.form}`);
  const description = filing.description;
  if (description && description !== filing.form && description.length > 3) return description;
  return ENGLISH_FORM_LABELS[filing.form] ?? filing.form;
}
