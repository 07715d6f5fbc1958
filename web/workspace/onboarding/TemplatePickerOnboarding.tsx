// The first desk after the first sign-in on a device: one of two templates, macro preselected.
import { useEffect, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { useLocalized, useT } from "../../foundation/i18n";
import { analytics } from "../../telemetry";
import { WorkspaceIcon } from "../workspaces/icons";
import { applyDashboardTemplate } from "../workspaces/index";
import { type DeskTemplate, findTemplate, PICKER_TEMPLATE_IDS } from "../workspaces/templates";
import { TEMPLATE_SHOWN_KEY, writeKey } from "./storage";
import { cardWidgetLabels } from "./widgetLabels";

const OFFERED: readonly DeskTemplate[] = PICKER_TEMPLATE_IDS.flatMap((id) => findTemplate(id) ?? []);

export function TemplatePickerOnboarding({ onComplete }: { onComplete: () => void }) {
  const t = useT();
  const { lang } = useLocalized();
  const [selected, setSelected] = useState("macro");
  useEffect(() => analytics.track("onboarding_template_picker_shown"), []);

  const proceed = () => {
    // The layout goes onto the current desk; a refused one has shown its own error and the
    // picker still ends, so a first sign-in is never stuck here.
    const result = applyDashboardTemplate(selected, { createWorkspace: false, seedWatchlistIfEmpty: true });
    analytics.track("onboarding_template_picked", { templateId: selected });
    writeKey(TEMPLATE_SHOWN_KEY, "1");
    emitAppEvent("zuvo:onboarding-template-applied", {
      templateId: selected,
      workspaceId: result?.workspaceId ?? null,
    });
    onComplete();
  };

  return (
    <main
      className="flex min-h-dvh flex-col items-center justify-center gap-6 bg-neutral-950 px-4 py-10 text-stone-100"
      data-testid="template-picker-onboarding"
    >
      <header className="text-center">
        <h1 className="text-2xl font-semibold">{t("onboarding.pickDeskHeading")}</h1>
        <p className="mt-2 text-sm text-stone-400">{t("onboarding.pickDeskSubheading")}</p>
      </header>
      <div className="grid w-full max-w-3xl gap-4 sm:grid-cols-2" role="radiogroup">
        {OFFERED.map((template) => {
          const ids = template.layout.map((cell) => cell.i);
          const { shown, more } = cardWidgetLabels(ids, lang);
          const active = template.id === selected;
          return (
            // biome-ignore lint/a11y/useSemanticElements: a card with a list inside, chosen like a radio.
            <button
              key={template.id}
              type="button"
              role="radio"
              aria-checked={active}
              onClick={() => setSelected(template.id)}
              data-testid={`onboarding-template-${template.id}`}
              className={`rounded-xl border p-4 text-left transition-colors ${
                active
                  ? "border-amber-400 bg-stone-900"
                  : "border-stone-800 bg-stone-950 hover:border-stone-600"
              }`}
            >
              <div className="flex items-center gap-2">
                <WorkspaceIcon icon={template.icon} size={18} />
                <span className="font-semibold">{lang === "es" ? template.nameEs : template.name}</span>
                <span className="ml-auto text-xs text-stone-400">
                  {ids.length} {t("onboarding.widgets")}
                </span>
              </div>
              <p className="mt-2 text-sm text-stone-300">
                {lang === "es" ? template.descriptionEs : template.description}
              </p>
              <ul className="mt-3 flex flex-wrap gap-1 text-[11px] text-stone-300">
                {shown.map((label) => (
                  <li key={label} className="rounded bg-stone-800 px-1.5 py-0.5">
                    {label}
                  </li>
                ))}
                {more ? <li className="rounded bg-stone-800 px-1.5 py-0.5">{more}</li> : null}
              </ul>
            </button>
          );
        })}
      </div>
      <button
        type="button"
        onClick={proceed}
        data-testid="onboarding-template-continue"
        className="rounded-md bg-amber-500 px-6 py-2 text-sm font-semibold text-stone-950 hover:bg-amber-400"
      >
        {t("onboarding.continue")}
      </button>
    </main>
  );
}
