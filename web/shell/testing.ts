// Test support: a stand-in for the object the shell injects, answering each command as told.
import { vi } from "vitest";
import type { ZuvoInternals } from "./invoke";

export type ShellAnswer = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

/** Installs a fake shell under the injected name; the test removes it with `removeFakeShell`. */
export function fakeShell(answer: ShellAnswer): ZuvoInternals {
  const shell: ZuvoInternals = {
    invokeKey: "key",
    metadata: { currentWindow: { label: "main" }, currentWebview: { label: "main" } },
    invoke: vi.fn(answer),
    transformCallback: () => 1,
    unregisterCallback: () => {},
    runCallback: () => {},
  };
  window.__ZUVO_INTERNALS__ = shell;
  return shell;
}

export function removeFakeShell(): void {
  delete window.__ZUVO_INTERNALS__;
}
