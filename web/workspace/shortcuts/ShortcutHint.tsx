// A small hint that asks new users, in their first starts, to open the shortcut cheat sheet.
import { X } from "lucide-react";
import { useEffect } from "react";
import { isDualScreen } from "../../foundation/device";
import { useT } from "../../foundation/i18n";
import { MOD_KEY_SYMBOL } from "../../foundation/platform";
import { useLayoutStore } from "../layout/useLayoutStore";
import { HINT_MAX_SESSIONS, useShortcutHintStore } from "./hintStore";
import { useShortcutSheetStore } from "./sheetStore";

export interface ShortcutHintProps {
  anchor: "viewport" | "composer";
}

function isTouchScreen(): boolean {
  return (
    typeof window.matchMedia === "function" &&
    window.matchMedia("(hover: none) and (pointer: coarse)").matches
  );
}

export function ShortcutHint({ anchor }: ShortcutHintProps) {
  const t = useT();
  const sessions = useShortcutHintStore((s) => s.sessions);
  const dismissed = useShortcutHintStore((s) => s.dismissed);
  const chatOpen = useLayoutStore((s) => !s.chatCollapsed);

  useEffect(() => {
    useShortcutHintStore.getState().countStart();
  }, []);

  if (sessions === null || dismissed || sessions > HINT_MAX_SESSIONS || isTouchScreen()) return null;
  if (anchor === "viewport" && chatOpen) return null;
  if (anchor === "composer" && !isDualScreen()) return null;

  const dismiss = () => useShortcutHintStore.getState().dismiss();
  const position = anchor === "viewport" ? "fixed right-4 bottom-4 z-40" : "absolute right-2 -top-9 z-10";
  return (
    <div
      className={`${position} flex items-center rounded-full border border-zinc-700 bg-zinc-900/95 text-xs text-zinc-300 shadow-lg`}
    >
      <button
        type="button"
        aria-label={t("shortcuts.hint.open")}
        data-testid="shortcut-hint"
        onClick={() => {
          useShortcutSheetStore.getState().openSheet();
          dismiss();
        }}
        onKeyDown={(event) => {
          if (event.key === "Escape") dismiss();
        }}
        className="flex items-center gap-1 py-1.5 pr-1 pl-3 hover:text-zinc-100"
      >
        {t("shortcuts.hint.before")}
        <kbd className="rounded border border-zinc-700 px-1 font-mono text-[10px]">{MOD_KEY_SYMBOL}+?</kbd>
        {t("shortcuts.hint.after")}
      </button>
      <button
        type="button"
        aria-label={t("shortcuts.hint.dismiss")}
        onClick={dismiss}
        className="mr-1 rounded-full p-1 text-zinc-500 hover:bg-zinc-800 hover:text-zinc-200"
      >
        <X size={12} aria-hidden="true" />
      </button>
    </div>
  );
}
