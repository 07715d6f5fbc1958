// The frame of one widget on the grid: a title bar that is the drag handle, the "NEW" badge, the
// AI menu, the remove button with its confirmation, and the body inside its crash box.
import { GripVertical, X } from "lucide-react";
import { memo, type PointerEvent, useState } from "react";
import { WidgetAiMenu } from "../../chat/widgetAi";
import { useLocalized, useT } from "../../foundation/i18n";
import { ConfirmDialog } from "../../foundation/ui";
import type { WidgetDefinition } from "./types";
import { WidgetErrorBoundary } from "./WidgetErrorBoundary";

export const DRAG_HANDLE_CLASS = "widget-drag-handle";
/** Elements inside the title bar that never start a drag. */
export const NO_DRAG_CLASS = "widget-no-drag";

const REMOVE_TEXTS = {
  title: {
    en: "Remove widget?",
    es: "¿Quitar el widget?",
    de: "Widget entfernen?",
    fr: "Retirer le widget ?",
  },
  message: {
    en: (title: string) => `Remove "${title}" from the dashboard?`,
    es: (title: string) => `¿Quitar "${title}" del panel?`,
    de: (title: string) => `„${title}“ vom Dashboard entfernen?`,
    fr: (title: string) => `Retirer « ${title} » du tableau de bord ?`,
  },
  confirm: { en: "Remove", es: "Quitar", de: "Entfernen", fr: "Retirer" },
  cancel: { en: "Cancel", es: "Cancelar", de: "Abbrechen", fr: "Annuler" },
} as const;

export interface WidgetFrameProps {
  widget: WidgetDefinition;
  /** The remove button shows only on an unlocked grid. */
  removable: boolean;
  dragEnabled: boolean;
  isNew: boolean;
  onSeen: (date: string) => void;
  onRemove: (widget: WidgetDefinition) => void;
}

const stop = (event: PointerEvent | React.MouseEvent) => event.stopPropagation();

function WidgetFrameView({ widget, removable, dragEnabled, isNew, onSeen, onRemove }: WidgetFrameProps) {
  const t = useT();
  const { L } = useLocalized();
  const [confirming, setConfirming] = useState(false);
  const acknowledge = () => {
    if (isNew && widget.shippedIn) onSeen(widget.shippedIn);
  };
  const body = (
    <div className="min-h-0 flex-1 overflow-hidden" onPointerDown={acknowledge}>
      <WidgetErrorBoundary widgetName={widget.title}>{widget.component}</WidgetErrorBoundary>
    </div>
  );

  if (widget.transparent) {
    return (
      <div className="flex h-full flex-col">
        <div className={`${DRAG_HANDLE_CLASS} h-px shrink-0`} />
        {body}
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col overflow-hidden rounded border border-zinc-800 bg-zinc-950">
      <div
        className={`${DRAG_HANDLE_CLASS} flex h-6 shrink-0 items-center gap-1.5 border-b border-zinc-800 px-2 text-[10px] font-semibold tracking-wide text-zinc-400 uppercase select-none ${
          dragEnabled ? "cursor-move" : ""
        }`}
      >
        <span className="min-w-0 truncate">{widget.title}</span>
        {isNew && (
          <button
            type="button"
            title={t("dashboard.grid.markSeen")}
            onPointerDown={stop}
            onMouseDown={stop}
            onClick={acknowledge}
            className={`${NO_DRAG_CLASS} rounded bg-amber-500/20 px-1 text-[9px] text-amber-300`}
          >
            {t("dashboard.grid.newBadge")}
          </button>
        )}
        <span className="flex-1" />
        <span className={NO_DRAG_CLASS}>
          <WidgetAiMenu widgetId={widget.id} widgetTitle={widget.title} />
        </span>
        {removable && (
          <button
            type="button"
            title={t("dashboard.grid.removeWidget")}
            aria-label={t("dashboard.grid.removeNamed", { title: widget.title })}
            onPointerDown={stop}
            onMouseDown={stop}
            onClick={() => setConfirming(true)}
            className={`${NO_DRAG_CLASS} rounded p-0.5 text-zinc-500 hover:bg-zinc-800 hover:text-zinc-200`}
          >
            <X size={12} aria-hidden="true" />
          </button>
        )}
        {dragEnabled && (
          <span title={t("dashboard.grid.dragToMove")} className="text-zinc-600">
            <GripVertical size={12} aria-hidden="true" />
          </span>
        )}
      </div>
      {body}
      <ConfirmDialog
        open={confirming}
        destructive
        title={L(REMOVE_TEXTS.title)}
        message={L(REMOVE_TEXTS.message)(widget.title)}
        confirmLabel={L(REMOVE_TEXTS.confirm)}
        cancelLabel={L(REMOVE_TEXTS.cancel)}
        onCancel={() => setConfirming(false)}
        onConfirm={() => {
          setConfirming(false);
          onRemove(widget);
        }}
      />
    </div>
  );
}

/** Re-renders only when its own widget, flags or callbacks change, not with every grid update. */
export const WidgetFrame = memo(WidgetFrameView);
