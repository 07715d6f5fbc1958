// The template picker: a card per offered desk template, then a confirmation that applies it to
// the current layout or saves it as a new workspace.
import { useEffect, useState } from "react";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { analytics } from "../../telemetry";
import { WorkspaceIcon } from "./icons";
import { applyDashboardTemplate } from "./index";
import { useTemplatePickerStore } from "./templatePickerStore";
import { type DeskTemplate, findTemplate, PICKER_TEMPLATE_IDS } from "./templates";

const OFFERED: readonly DeskTemplate[] = PICKER_TEMPLATE_IDS.flatMap((id) => findTemplate(id) ?? []);

export function TemplatePicker() {
  const open = useTemplatePickerStore((state) => state.open);
  const close = useTemplatePickerStore((state) => state.closePicker);
  useEffect(
    () => onAppEvent("zuvo:open-template-picker", () => useTemplatePickerStore.getState().openPicker()),
    [],
  );
  const t = useT();
  return (
    <Modal
      open={open}
      onClose={close}
      title={t("templatePicker.title")}
      size="md"
      // Above the command palette's layer (z-[200]), which may have opened it.
      zIndexClassName="z-[210]"
      testId="template-picker"
    >
      {/* Mounted per opening: closing forgets the pending choice. */}
      <PickerBody onDone={close} />
    </Modal>
  );
}

function PickerBody({ onDone }: { onDone: () => void }) {
  const t = useT();
  const spanish = useLocaleStore((state) => state.locale) === "es";
  const [pending, setPending] = useState<DeskTemplate | null>(null);
  const nameOf = (template: DeskTemplate) => (spanish ? template.nameEs : template.name);

  const apply = (template: DeskTemplate, createWorkspace: boolean) => {
    const result = applyDashboardTemplate(template.id, { createWorkspace, seedWatchlistIfEmpty: true });
    // A refused workspace or layout (over the size cap) has shown its own error.
    if (!result) return;
    analytics.track("template_applied", {
      templateId: template.id,
      createdWorkspace: createWorkspace,
      watchlistSeeded: result.watchlistSeeded,
    });
    emitAppEvent("zuvo:toast", {
      kind: "success",
      message: t("templatePicker.applied", { name: nameOf(template) }),
    });
    onDone();
  };

  if (pending) {
    return (
      <div className="flex flex-col gap-4 p-4" data-testid="template-confirm">
        <h3 className="text-sm font-semibold">
          {t("templatePicker.confirmTitle", { name: nameOf(pending) })}
        </h3>
        <p className="text-sm text-zinc-300">{t("templatePicker.confirmBody")}</p>
        <div className="flex justify-end gap-2 text-sm">
          <button
            type="button"
            onClick={() => setPending(null)}
            className="rounded border border-zinc-700 px-3 py-1.5 text-zinc-200 hover:bg-zinc-800"
          >
            {t("templatePicker.back")}
          </button>
          <button
            type="button"
            onClick={() => apply(pending, true)}
            className="rounded border border-zinc-700 px-3 py-1.5 text-zinc-200 hover:bg-zinc-800"
          >
            {t("templatePicker.saveAsNew")}
          </button>
          <button
            type="button"
            onClick={() => apply(pending, false)}
            className="rounded bg-[#d4a847] px-3 py-1.5 font-medium text-black hover:bg-[#e0b85a]"
          >
            {t("templatePicker.apply")}
          </button>
        </div>
      </div>
    );
  }

  return (
    <div className="flex flex-col gap-3 p-4">
      <p className="text-sm text-zinc-400">{t("templatePicker.subtitle")}</p>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
        {OFFERED.map((template) => (
          <button
            key={template.id}
            type="button"
            data-template-id={template.id}
            onClick={() => setPending(template)}
            className="flex flex-col gap-1 rounded-md border border-zinc-800 p-3 text-left hover:border-zinc-600 hover:bg-zinc-900"
          >
            <span className="flex items-center gap-2 text-sm font-medium">
              <WorkspaceIcon icon={template.icon} size={16} />
              {nameOf(template)}
            </span>
            <span className="text-xs text-zinc-400">
              {spanish ? template.descriptionEs : template.description}
            </span>
            <span className="text-[11px] text-zinc-500">
              {t("templatePicker.widgets", { count: template.layout.length })}
            </span>
          </button>
        ))}
      </div>
      <p className="text-xs text-zinc-500">{t("templatePicker.note")}</p>
      <div className="flex justify-end">
        <button
          type="button"
          onClick={onDone}
          className="rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-200 hover:bg-zinc-800"
        >
          {t("templatePicker.cancel")}
        </button>
      </div>
    </div>
  );
}
