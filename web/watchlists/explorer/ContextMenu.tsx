// A context menu at the pointer, kept inside the window; it closes on a press outside, on Escape and
// after an entry ran.
import { type ReactNode, useEffect, useLayoutEffect, useRef, useState } from "react";

export type MenuEntry =
  | { label: string; icon?: ReactNode; onClick: () => void; disabled?: boolean; destructive?: boolean }
  | "separator";

const EDGE_PX = 4;

export function ContextMenu({
  entries,
  x,
  y,
  onClose,
}: {
  entries: readonly MenuEntry[];
  x: number;
  y: number;
  onClose: () => void;
}) {
  const ref = useRef<HTMLDivElement>(null);
  const [pos, setPos] = useState({ x, y });

  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const { width, height } = el.getBoundingClientRect();
    setPos({
      x: Math.max(EDGE_PX, Math.min(x, window.innerWidth - width - EDGE_PX)),
      y: Math.max(EDGE_PX, Math.min(y, window.innerHeight - height - EDGE_PX)),
    });
  }, [x, y]);

  useEffect(() => {
    const onDown = (e: MouseEvent) => {
      if (!ref.current?.contains(e.target as Node)) onClose();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") onClose();
    };
    document.addEventListener("mousedown", onDown, true);
    document.addEventListener("keydown", onKey);
    return () => {
      document.removeEventListener("mousedown", onDown, true);
      document.removeEventListener("keydown", onKey);
    };
  }, [onClose]);

  return (
    <div
      ref={ref}
      role="menu"
      className="fixed z-[60] min-w-44 rounded border border-zinc-700 bg-zinc-900 py-1 text-xs shadow-lg"
      style={{ left: pos.x, top: pos.y }}
    >
      {entries.map((entry, i) =>
        entry === "separator" ? (
          // biome-ignore lint/suspicious/noArrayIndexKey: separators have no identity but their place.
          <hr key={`sep-${i}`} className="my-1 border-zinc-800" />
        ) : (
          <button
            key={entry.label}
            type="button"
            role="menuitem"
            aria-disabled={entry.disabled || undefined}
            className={`flex w-full items-center gap-2 px-3 py-1.5 text-left ${
              entry.disabled
                ? "cursor-default text-zinc-500"
                : entry.destructive
                  ? "text-red-400 hover:bg-zinc-800"
                  : "text-zinc-200 hover:bg-zinc-800"
            }`}
            onClick={() => {
              if (entry.disabled) return;
              entry.onClick();
              onClose();
            }}
          >
            {entry.icon}
            {entry.label}
          </button>
        ),
      )}
    </div>
  );
}
