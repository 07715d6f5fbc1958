import { LayoutGrid } from "lucide-react";
import { useT } from "../foundation/i18n";
import { useTemplatePickerStore } from "../workspace/workspaces/templatePickerStore";
import { Section } from "./Section";

export function TemplatesSection() {
  const t = useT();
  const openPicker = useTemplatePickerStore((state) => state.openPicker);
  return (
    <Section heading={t("settings.templates.heading")} testId="settings-templates">
      <button
        type="button"
        onClick={openPicker}
        className="flex w-full items-center gap-3 rounded border border-zinc-700 px-3 py-2 text-left hover:bg-zinc-800"
      >
        <LayoutGrid size={16} aria-hidden="true" className="shrink-0 text-zinc-400" />
        <span className="flex flex-col">
          <span className="text-sm text-zinc-100">{t("settings.templates.browse")}</span>
          <span className="text-xs text-zinc-400">{t("settings.templates.line")}</span>
        </span>
      </button>
    </Section>
  );
}
