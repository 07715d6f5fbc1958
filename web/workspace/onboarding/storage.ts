// The onboarding's local keys. Storage that throws (private modes, quota) never blocks a screen:
// a failed read counts as absent and a failed write is dropped.
import { WORKSPACES_KEY } from "../workspaces/store";

export const INTRO_STEP_KEY = "zuvo-onboarding-v3-step";
export const INTRO_DONE_KEY = "zuvo-v3-tour-completed";
export const TEMPLATE_SHOWN_KEY = "zuvo:onboarding-template-shown";

/** Workspaces every device gets by itself; having only these does not count as a chosen desk. */
const SEEDED_WORKSPACE_NAMES: ReadonlySet<string> = new Set(["Macro desk", "Crypto trader", "Today"]);

export function readKey(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeKey(key: string, value: string | null): void {
  try {
    if (value === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, value);
  } catch {
    // Dropped: the screen goes on without it.
  }
}

/** The stored introduction step: 0 or 1, anything else 0. */
export function storedIntroStep(): 0 | 1 {
  return readKey(INTRO_STEP_KEY) === "1" ? 1 : 0;
}

/** Whether the first-run desk picker has nothing left to do on this device. */
export function isTemplateStepDone(): boolean {
  if (readKey(TEMPLATE_SHOWN_KEY) === "1") return true;
  const raw = readKey(WORKSPACES_KEY);
  if (raw === null) return false;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return false;
  }
  if (!Array.isArray(parsed)) return false;
  return parsed.some((workspace: unknown) => {
    const name =
      typeof workspace === "object" && workspace !== null ? (workspace as { name?: unknown }).name : null;
    return typeof name === "string" && !SEEDED_WORKSPACE_NAMES.has(name);
  });
}
