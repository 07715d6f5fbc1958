import type { ReactNode } from "react";
import { classNames } from "../../foundation/format";

/** One of a group of buttons of which one is on. */
export function ToggleButton({
  on,
  onPress,
  children,
}: {
  on: boolean;
  onPress(): void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      aria-pressed={on}
      onClick={onPress}
      className={classNames(
        "rounded border px-2 py-0.5",
        on ? "border-amber-500/60 text-amber-300" : "border-stone-700 text-stone-400",
      )}
    >
      {children}
    </button>
  );
}
