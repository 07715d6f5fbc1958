// Test double of the object the shell injects: every call is recorded and answered by `answer`
// (a thrown `shellFailure` is the native error), and page callbacks can be run as the shell would.
import { vi } from "vitest";
import type { ShellErrorCategory, ShellFailure, ZuvoInternals } from "./invoke";

export interface ShellCall {
  cmd: string;
  args: Record<string, unknown>;
}

export type ShellAnswer = (cmd: string, args: Record<string, unknown>) => unknown;

export interface FakeShell {
  shell: ZuvoInternals;
  calls: ShellCall[];
  callbacks: Map<number, (payload: unknown) => void>;
}

/** What the injected object rejects with when a command fails. */
export function shellFailure(category: ShellErrorCategory, message: string): ShellFailure {
  return { category, message };
}

/** A fake shell, not installed under any global name. */
export function createFakeShell(answer: ShellAnswer): FakeShell {
  const calls: ShellCall[] = [];
  const callbacks = new Map<number, (payload: unknown) => void>();
  let next = 40;
  const shell: ZuvoInternals = {
    invokeKey: "key",
    metadata: { currentWindow: { label: "main" }, currentWebview: { label: "main" } },
    invoke: vi.fn(async (cmd: string, args: Record<string, unknown>) => {
      calls.push({ cmd, args });
      return answer(cmd, args);
    }),
    transformCallback: (callback) => {
      next += 1;
      callbacks.set(next, callback);
      return next;
    },
    unregisterCallback: (id) => {
      callbacks.delete(id);
    },
    runCallback: (id, payload) => callbacks.get(id)?.(payload),
  };
  return { shell, calls, callbacks };
}

/** A fake shell under the page's global name, as the real one is injected. */
export function installFakeShell(answer: ShellAnswer): FakeShell {
  const fake = createFakeShell(answer);
  window.__ZUVO_INTERNALS__ = fake.shell;
  return fake;
}

/** Installs a fake shell and gives its object; the test removes it with `removeFakeShell`. */
export function fakeShell(answer: ShellAnswer): ZuvoInternals {
  return installFakeShell(answer).shell;
}

export function removeFakeShell(): void {
  delete window.__ZUVO_INTERNALS__;
  delete window.__ZUVO_IPC__;
}
