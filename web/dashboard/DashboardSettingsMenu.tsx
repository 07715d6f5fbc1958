// The footer menu of the dashboard: lock or unlock the arrangement, reset it, and show or hide
// single widgets.
import { Check, Lock, Settings, Unlock } from "lucide-react";
import { memo, type RefObject, useEffect, useMemo, useRef, useState } from "react";
import { useLocaleStore, useT } from "../foundation/i18n";
import { isNewWidget, readShippedSeen } from "./grid/storage";
import type { WidgetDefinition, WidgetGridHandle } from "./grid/types";

export interface DashboardSettingsMenuProps {
  grid: RefObject<WidgetGridHandle | null>;
  widgets: readonly WidgetDefinition[];
  locked: boolean;
  onToggleLock: () => void;
  onReset: () => void;
  onWidgetToggled: (id: string, change: "added" | "removed") => void;
  now?: () => number;
}

const pageStorage = () => {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
};

function DashboardSettingsMenuView({
  grid,
  widgets,
  locked,
  onToggleLock,
  onReset,
  onWidgetToggled,
  now = Date.now,
}: DashboardSettingsMenuProps) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const [open, setOpen] = useState(false);
  const [visible, setVisible] = useState<ReadonlySet<string>>(new Set());
  const [seen, setSeen] = useState("");
  const root = useRef<HTMLDivElement>(null);

  const toggleOpen = () => {
    if (!open) {
      setVisible(new Set(grid.current?.getVisibleIds() ?? widgets.map((widget) => widget.id)));
      setSeen(readShippedSeen(pageStorage()));
    }
    setOpen(!open);
  };

  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open]);

  const sorted = useMemo(() => {
    const collator = new Intl.Collator(locale);
    return [...widgets].sort((a, b) => collator.compare(a.title, b.title));
  }, [widgets, locale]);

  const toggleWidget = (id: string) => {
    const next = new Set(visible);
    if (visible.has(id)) {
      grid.current?.hideWidget(id);
      next.delete(id);
      onWidgetToggled(id, "removed");
    } else {
      grid.current?.showWidget(id);
      next.add(id);
      onWidgetToggled(id, "added");
    }
    setVisible(next);
  };

  const shownCount = widgets.filter((widget) => visible.has(widget.id)).length;
  const nowMs = now();

  return (
    <div ref={root} className="relative">
      <button
        type="button"
        onClick={toggleOpen}
        aria-expanded={open}
        className="inline-flex items-center gap-1 rounded px-1.5 py-0.5 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-200"
      >
        <Settings size={12} aria-hidden="true" />
        {t("dashboard.settings.title")}
      </button>
      {open && (
        <div
          role="menu"
          className="absolute bottom-full left-0 z-20 mb-1 w-72 rounded border border-zinc-800 bg-zinc-950 p-2 text-xs shadow-lg"
        >
          <p className="mb-1 text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
            {t("dashboard.settings.layout")}
          </p>
          <button
            type="button"
            role="menuitem"
            onClick={onToggleLock}
            className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-zinc-200 hover:bg-zinc-800"
          >
            {locked ? <Lock size={12} aria-hidden="true" /> : <Unlock size={12} aria-hidden="true" />}
            {locked ? t("dashboard.settings.locked") : t("dashboard.settings.unlocked")}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              onReset();
              setOpen(false);
            }}
            className="w-full rounded px-2 py-1 text-left text-zinc-200 hover:bg-zinc-800"
          >
            {t("dashboard.settings.reset")}
          </button>
          <p className="mt-2 mb-1 flex justify-between text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
            <span>{t("dashboard.settings.widgets")}</span>
            <span data-testid="dashboard-widget-count">
              {shownCount}/{widgets.length}
            </span>
          </p>
          <div className="max-h-[300px] overflow-y-auto">
            {sorted.map((widget) => {
              const on = visible.has(widget.id);
              return (
                <button
                  key={widget.id}
                  type="button"
                  role="menuitemcheckbox"
                  aria-checked={on}
                  onClick={() => toggleWidget(widget.id)}
                  className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-zinc-300 hover:bg-zinc-800"
                >
                  <span
                    aria-hidden="true"
                    className={`h-2.5 w-2.5 shrink-0 rounded-sm border ${on ? "border-amber-400 bg-amber-400" : "border-zinc-600"}`}
                  />
                  <span className="min-w-0 flex-1 truncate">{widget.title}</span>
                  {isNewWidget(widget.shippedIn, seen, nowMs) && (
                    <span className="rounded bg-amber-500/20 px-1 text-[9px] text-amber-300">
                      {t("dashboard.settings.new")}
                    </span>
                  )}
                  {on && <Check size={12} aria-hidden="true" className="text-amber-400" />}
                </button>
              );
            })}
          </div>
        </div>
      )}
    </div>
  );
}

export const DashboardSettingsMenu = memo(DashboardSettingsMenuView);
