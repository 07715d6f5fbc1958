// The list of tabs that do not fit, for the dual-screen wide layout: the dock's own overflow
// chevron is taken over (its press swallowed, its release or click opens this list), and the list
// shows the group's panels whose tabs are missing, empty or cut off by the tab strip.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { useT } from "../../foundation/i18n";
import { isTopDialog, pushDialog, removeDialog } from "../../foundation/ui/dialogStack";
import { tabLabel } from "../layout/tabs";
import { useLayoutStore } from "../layout/useLayoutStore";

export const OVERFLOW_CHEVRON_SELECTOR =
  'html[data-zuvo-duo="1"][data-zuvo-overlay="wide"] .dv-tabs-overflow-dropdown-root';
/** A second open request this soon after an opening keeps the list; a backdrop release this soon is ignored. */
export const OVERFLOW_TOGGLE_WINDOW_MS = 800;
export const OVERFLOW_MENU_WIDTH_PX = 160;

interface Row {
  id: string;
  label: string;
  active: boolean;
  activate: () => void;
}

interface OpenList {
  rows: Row[];
  chevron: HTMLElement;
}

function chevronAt(x: number, y: number): HTMLElement | null {
  for (const chevron of document.querySelectorAll<HTMLElement>(OVERFLOW_CHEVRON_SELECTOR)) {
    const r = chevron.getBoundingClientRect();
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return chevron;
  }
  return null;
}

function chevronOf(target: EventTarget | null): HTMLElement | null {
  return target instanceof Element ? target.closest<HTMLElement>(OVERFLOW_CHEVRON_SELECTOR) : null;
}

/** A tab is hidden when its element is missing, has no size or text, or is not fully inside the strip. */
export function isTabHidden(tab: Element | null, strip: Element | null): boolean {
  if (!tab) return true;
  const r = tab.getBoundingClientRect();
  if (r.width <= 0 || r.height <= 0 || (tab.textContent ?? "").trim() === "") return true;
  if (!strip) return false;
  const s = strip.getBoundingClientRect();
  return r.left < s.left || r.right > s.right;
}

/** Where the list goes: 4 px below the chevron, right-aligned within the window and the alerts button. */
export function menuPosition(
  chevron: DOMRect,
  alertsButton: DOMRect | null,
  windowWidth: number,
): { top: number; left: number } {
  const right = Math.min(
    chevron.right,
    alertsButton ? alertsButton.left - 4 : Number.POSITIVE_INFINITY,
    windowWidth - 8,
  );
  return { top: chevron.bottom + 4, left: Math.max(8, right - OVERFLOW_MENU_WIDTH_PX) };
}

export function TabOverflowMenu() {
  const t = useT();
  const [list, setList] = useState<OpenList | null>(null);
  const listRef = useRef<OpenList | null>(null);
  listRef.current = list;
  const openedAt = useRef(0);
  const pressed = useRef<HTMLElement | null>(null);

  const rowsFor = useCallback(
    (chevron: HTMLElement): Row[] => {
      const api = useLayoutStore.getState().dockviewApi;
      const group = api?.groups.find((g) => g.element.contains(chevron));
      if (!api || !group) return [];
      const strip = group.element.querySelector(".dv-tabs-container");
      return group.panels
        .filter((panel) => {
          const tab = group.element
            .querySelector(`[data-panel-tab="${CSS.escape(panel.id)}"]`)
            ?.closest(".dv-tab");
          return isTabHidden(tab ?? null, strip);
        })
        .map((panel) => ({
          id: panel.id,
          label: tabLabel(t, panel.view.contentComponent, panel.title, panel.id),
          active: api.activePanel?.id === panel.id,
          activate: () => panel.api.setActive(),
        }));
    },
    [t],
  );

  const requestOpen = useCallback(
    (chevron: HTMLElement) => {
      const now = Date.now();
      if (listRef.current) {
        if (now - openedAt.current < OVERFLOW_TOGGLE_WINDOW_MS) return;
        setList(null);
        return;
      }
      openedAt.current = now;
      setList({ chevron, rows: rowsFor(chevron) });
    },
    [rowsFor],
  );

  useEffect(() => {
    const swallow = (event: Event) => {
      event.preventDefault();
      event.stopPropagation();
    };
    const onDown = (event: PointerEvent) => {
      if (event.button !== 0) return;
      const chevron = chevronAt(event.clientX, event.clientY);
      if (!chevron) return;
      swallow(event);
      pressed.current = chevron;
    };
    const onUp = (event: PointerEvent) => {
      const chevron = pressed.current;
      if (!chevron) return;
      if (chevronAt(event.clientX, event.clientY) === chevron) {
        swallow(event);
        requestOpen(chevron);
      } else {
        pressed.current = null;
      }
    };
    const onClick = (event: MouseEvent) => {
      const chevron = chevronOf(event.target) ?? chevronAt(event.clientX, event.clientY);
      if (!chevron) return;
      swallow(event);
      if (pressed.current === chevron) pressed.current = null;
      else requestOpen(chevron);
    };
    window.addEventListener("pointerdown", onDown, true);
    window.addEventListener("pointerup", onUp, true);
    window.addEventListener("click", onClick, true);
    return () => {
      window.removeEventListener("pointerdown", onDown, true);
      window.removeEventListener("pointerup", onUp, true);
      window.removeEventListener("click", onClick, true);
    };
  }, [requestOpen]);

  if (!list) return null;
  return (
    <OverflowList
      list={list}
      openedAt={openedAt.current}
      title={t("g8.moreTabs")}
      onClose={() => setList(null)}
    />
  );
}

function OverflowList({
  list,
  openedAt,
  title,
  onClose,
}: {
  list: OpenList;
  openedAt: number;
  title: string;
  onClose: () => void;
}) {
  const [position, setPosition] = useState(() => place(list.chevron));
  const panelRef = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;

  useLayoutEffect(() => {
    const id = "tab-overflow-menu";
    pushDialog(id);
    const onResize = () => setPosition(place(list.chevron));
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || !isTopDialog(id)) return;
      event.stopPropagation();
      onCloseRef.current();
    };
    window.addEventListener("resize", onResize);
    window.addEventListener("keydown", onKey);
    panelRef.current?.querySelector<HTMLElement>("button")?.focus();
    return () => {
      window.removeEventListener("resize", onResize);
      window.removeEventListener("keydown", onKey);
      removeDialog(id);
    };
  }, [list.chevron]);

  return createPortal(
    <div
      data-testid="tab-overflow-backdrop"
      className="fixed inset-0 z-[60]"
      onPointerUp={(event) => {
        if (event.target !== event.currentTarget || event.button !== 0) return;
        if (Date.now() - openedAt < OVERFLOW_TOGGLE_WINDOW_MS) return;
        onClose();
      }}
    >
      <div
        ref={panelRef}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        className="absolute flex max-h-[60vh] flex-col overflow-y-auto rounded-md border border-stone-800 bg-[#111113] py-1 shadow-2xl"
        style={{ top: position.top, left: position.left, width: OVERFLOW_MENU_WIDTH_PX }}
        onKeyDown={(event) => {
          if (event.key === "Enter") {
            event.stopPropagation();
            if (event.target === event.currentTarget) event.preventDefault();
          }
        }}
      >
        {list.rows.map((row) => (
          <button
            key={row.id}
            type="button"
            aria-current={row.active || undefined}
            className={`truncate px-3 py-1.5 text-left text-xs hover:bg-stone-800 ${row.active ? "text-amber-300" : "text-stone-300"}`}
            onClick={() => {
              row.activate();
              onClose();
            }}
          >
            {row.label}
          </button>
        ))}
      </div>
    </div>,
    document.body,
  );
}

function place(chevron: HTMLElement): { top: number; left: number } {
  const alerts = document.querySelector<HTMLElement>(
    "[data-testid='touch-chrome-end'] [data-testid='alerts-bell']",
  );
  return menuPosition(
    chevron.getBoundingClientRect(),
    alerts?.getBoundingClientRect() ?? null,
    window.innerWidth,
  );
}
