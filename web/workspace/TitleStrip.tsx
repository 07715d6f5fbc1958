// The desktop title strip: pressing the bare strip drags the native window, double-clicking it
// maximises or restores the window.
import type { MouseEvent } from "react";
import { IS_NATIVE_SHELL } from "../foundation/platform";
import { invoke } from "../shell/invoke";

export const TITLE_STRIP_HEIGHT_PX = 28;

const WINDOW_LABEL = "main";

export async function startWindowDrag(): Promise<void> {
  await invoke("plugin:window|start_dragging", { label: WINDOW_LABEL });
}

export async function toggleWindowMaximized(): Promise<void> {
  const maximized = await invoke<boolean>("plugin:window|is_maximized", { label: WINDOW_LABEL });
  await invoke(maximized ? "plugin:window|unmaximize" : "plugin:window|maximize", { label: WINDOW_LABEL });
}

function onBareStrip(event: MouseEvent<HTMLElement>): boolean {
  return event.target === event.currentTarget;
}

function logWindowError(error: unknown): void {
  console.warn("[TitleStrip] window command failed:", error);
}

export function TitleStrip() {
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
        startWindowDrag().catch(logWindowError);
      }}
      onDoubleClick={(event) => {
        if (!onBareStrip(event) || !IS_NATIVE_SHELL) return;
        toggleWindowMaximized().catch(logWindowError);
      }}
    >
      {/* The workspace switcher sits at the right end of the strip once workspaces exist. */}
    </div>
  );
}
