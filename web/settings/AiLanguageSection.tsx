import { useState } from "react";
import { AI_LANGUAGES, type AiLanguage, getAiLanguage, setAiLanguage, useT } from "../foundation/i18n";
import { Section } from "./Section";
import { emitSettingChange } from "./settingChange";

/** Each language in its own name; "auto" in the interface's language. */
const LANGUAGE_NAMES: Readonly<Record<Exclude<AiLanguage, "auto">, string>> = {
  en: "English",
  es: "Español",
  pt: "Português",
  fr: "Français",
  de: "Deutsch",
  it: "Italiano",
  nl: "Nederlands",
  ja: "日本語",
  ko: "한국어",
  zh: "简体中文",
  hi: "हिन्दी",
  tr: "Türkçe",
};

function isAiLanguage(value: string): value is AiLanguage {
  return (AI_LANGUAGES as readonly string[]).includes(value);
}

/** A new language is announced, then stored; the same one again does nothing. Gives the one kept. */
export function changeAiLanguage(current: AiLanguage, next: string): AiLanguage {
  if (!isAiLanguage(next) || next === current) return current;
  emitSettingChange("ai_language", next);
  setAiLanguage(next);
  return next;
}

export function AiLanguageSection() {
  const t = useT();
  const [language, setLanguage] = useState<AiLanguage>(getAiLanguage);
  const choose = (next: string) => setLanguage(changeAiLanguage(language, next));
  return (
    <Section heading={t("g8.aiLanguageHeading")} testId="settings-ai-language">
      <p className="text-xs text-zinc-400">{t("g8.aiLanguageHelp")}</p>
      <select
        aria-label={t("g8.aiLanguage")}
        value={language}
        onChange={(event) => choose(event.target.value)}
        className="w-full max-w-xs rounded border border-zinc-700 bg-zinc-900 px-2 py-1.5 text-sm text-zinc-100"
      >
        {AI_LANGUAGES.map((id) => (
          <option key={id} value={id}>
            {id === "auto" ? t("g8.aiLanguageAuto") : LANGUAGE_NAMES[id]}
          </option>
        ))}
      </select>
    </Section>
  );
}
