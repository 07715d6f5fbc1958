// A side rail of the web build. On a compact screen an open rail is a modal drawer over the page;
// elsewhere it is a plain column. A hidden rail is inert and hidden from assistive technology.
import { type KeyboardEvent, type ReactNode, useEffect, useRef } from "react";
import { focusableElements } from "./ui/focus";

export type WebSidebarSide = "left" | "right";

export interface WebSidebarProps {
  side: WebSidebarSide;
  label: string;
  compact: boolean;
  collapsed: boolean;
  width: number;
  onClose: () => void;
  children?: ReactNode;
}

function isVisible(element: Element): boolean {
  const html = element as HTMLElement;
  return !html.hidden && html.getAttribute("aria-hidden") !== "true" && !html.closest("[inert]");
}

function otherDialogOpen(self: HTMLElement | null): boolean {
  return Array.from(document.querySelectorAll('[role="dialog"], [role="alertdialog"]')).some(
    (dialog) => dialog !== self && !self?.contains(dialog) && isVisible(dialog),
  );
}

export function WebSidebar({ side, label, compact, collapsed, width, onClose, children }: WebSidebarProps) {
  const ref = useRef<HTMLElement>(null);
  const drawer = compact && !collapsed;
  const returnTo = useRef<HTMLElement | null>(null);

  useEffect(() => {
    if (!drawer) return;
    const active = document.activeElement;
    returnTo.current = active instanceof HTMLElement && active !== document.body ? active : null;
    const panel = ref.current;
    if (panel) (focusableElements(panel)[0] ?? panel).focus();
    return () => {
      const previous = returnTo.current;
      const target =
        previous?.isConnected && previous !== document.body
          ? previous
          : document.querySelector<HTMLElement>(`[data-web-trigger="${side}"]`);
      target?.focus();
    };
  }, [drawer, side]);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    if (!drawer) return;
    const panel = ref.current;
    if (!panel) return;
    if (event.key === "Escape") {
      if (otherDialogOpen(panel)) return;
      event.preventDefault();
      onClose();
      return;
    }
    if (event.key !== "Tab") return;
    const items = focusableElements(panel);
    if (items.length === 0) {
      event.preventDefault();
      panel.focus();
      return;
    }
    const first = items[0]!;
    const last = items[items.length - 1]!;
    const current = document.activeElement;
    if (event.shiftKey && (current === first || current === panel)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && current === last) {
      event.preventDefault();
      first.focus();
    }
  };

  if (drawer) {
    return (
      <aside
        ref={ref}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        onKeyDown={onKeyDown}
        data-side={side}
        className={`fixed inset-y-0 z-40 flex flex-col overflow-hidden bg-[#09090b] shadow-2xl outline-none ${
          side === "left" ? "left-0 border-r" : "right-0 border-l"
        } border-zinc-800`}
        style={{ width: `min(${width}px, 100vw)` }}
      >
        {children}
      </aside>
    );
  }

  const hidden = collapsed;
  return (
    <aside
      ref={ref}
      aria-label={label}
      aria-hidden={hidden || undefined}
      inert={hidden || undefined}
      hidden={hidden || undefined}
      data-side={side}
      className="flex h-full flex-none flex-col overflow-hidden"
      style={{ width }}
    >
      {children}
    </aside>
  );
}
