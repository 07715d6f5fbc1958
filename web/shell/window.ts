// The window commands the page uses on its own window: drag it, and maximise or restore it.
import { invoke } from "./invoke";

/** The label of the program's one window. */
export const MAIN_WINDOW_LABEL = "main";

export async function startDragging(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  await invoke("plugin:window|start_dragging", { label });
}

export function isMaximized(label: string = MAIN_WINDOW_LABEL): Promise<boolean> {
  return invoke<boolean>("plugin:window|is_maximized", { label });
}

/** Maximises the window, or restores it when it is maximised. */
export async function toggleMaximized(label: string = MAIN_WINDOW_LABEL): Promise<void> {
  const maximized = await isMaximized(label);
  await invoke(maximized ? "plugin:window|unmaximize" : "plugin:window|maximize", { label });
}

/** The label of the window this page runs in (the shell's own word for it). */
export function currentWindowLabel(): string {
  return (
    (typeof window !== "undefined" && window.__ZUVO_INTERNALS__?.metadata.currentWindow.label) ||
    MAIN_WINDOW_LABEL
  );
}

export async function setFocus(label: string = currentWindowLabel()): Promise<void> {
  await invoke("plugin:window|set_focus", { label });
}

export async function unminimize(label: string = currentWindowLabel()): Promise<void> {
  await invoke("plugin:window|unminimize", { label });
}

export async function show(label: string = currentWindowLabel()): Promise<void> {
  await invoke("plugin:window|show", { label });
}
