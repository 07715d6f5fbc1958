import { useState } from "react";
import { useT } from "../foundation/i18n";
import { analytics } from "../telemetry";
import { Section } from "./Section";
import { emitSettingChange } from "./settingChange";

/**
 * Switching on records the change once tracking runs again; switching off records it first, so the
 * opt-out itself is still counted.
 */
export function setAnalyticsEnabled(enabled: boolean): void {
  if (enabled) {
    analytics.setEnabled(true);
    emitSettingChange("analytics_enabled", true);
  } else {
    emitSettingChange("analytics_enabled", false);
    analytics.setEnabled(false);
  }
}

export function AnalyticsSection() {
  const t = useT();
  const [enabled, setEnabled] = useState(() => analytics.isEnabled());
  const choose = (next: boolean) => {
    if (next === enabled) return;
    setAnalyticsEnabled(next);
    setEnabled(next);
  };
  const option = (value: boolean, label: string) => (
    <label
      className={`cursor-pointer px-4 py-1.5 text-sm has-[:focus-visible]:outline has-[:focus-visible]:outline-[#d4a847] ${
        enabled === value ? "bg-[#d4a847] font-medium text-black" : "text-zinc-300 hover:bg-zinc-800"
      }`}
    >
      <input
        type="radio"
        name="usage-analytics"
        className="sr-only"
        checked={enabled === value}
        onChange={() => choose(value)}
      />
      {label}
    </label>
  );
  return (
    <Section heading={t("settings.analytics.heading")} testId="settings-analytics">
      <p className="text-xs text-zinc-400">{t("settings.analytics.text")}</p>
      <div
        role="radiogroup"
        aria-label={t("settings.analytics.group")}
        className="flex w-fit overflow-hidden rounded border border-zinc-700"
      >
        {option(true, t("settings.analytics.on"))}
        {option(false, t("settings.analytics.off"))}
      </div>
    </Section>
  );
}
