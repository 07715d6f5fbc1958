// The desktop title strip: pressing the bare strip drags the native window, double-clicking it
// maximises or restores the window. The workspace switcher sits at its right end.
import type { MouseEvent, ReactNode } from "react";
import { IS_NATIVE_SHELL } from "../foundation/platform";
import { startDragging, toggleMaximized } from "../shell/window";
import { WorkspaceSwitcher } from "./workspaces/WorkspaceSwitcher";

export const TITLE_STRIP_HEIGHT_PX = 28;

function onBareStrip(event: MouseEvent<HTMLElement>): boolean {
  return event.target === event.currentTarget;
}

function logWindowError(error: unknown): void {
  console.warn("[TitleStrip] window command failed:", error);
}

/** `children` sit before the switcher (the web build's alerts bell). */
export function TitleStrip({ children }: { children?: ReactNode }) {
  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: the bare strip is the window's drag handle, not a control.
    <div
      data-testid="title-strip"
      className="flex shrink-0 items-center justify-end bg-[#050507] select-none"
      style={{ height: TITLE_STRIP_HEIGHT_PX }}
      onMouseDown={(event) => {
        if (event.button !== 0 || !onBareStrip(event) || !IS_NATIVE_SHELL) return;
        // A double click's second press must not start another drag.
        if (event.detail > 1) return;
        startDragging().catch(logWindowError);
      }}
      // A press-and-move here moves the window or nothing: a page drag of the strip's text (seen
      // from the workspace chip's label) would take the pointer's following clicks with it.
      onDragStart={(event) => event.preventDefault()}
      onDoubleClick={(event) => {
        if (!onBareStrip(event) || !IS_NATIVE_SHELL) return;
        toggleMaximized().catch(logWindowError);
      }}
    >
      {children}
      <WorkspaceSwitcher />
    </div>
  );
}
