// The one way into the native shell: the internals object it injects at document start. Every
// page-side plugin module calls `invoke`; nothing else reads the injected object.

/** What the shell injects under `window.__ZUVO_INTERNALS__` (and the alias `__ZUVO_IPC__`). */
export interface ZuvoInternals {
  /** Settles with the command's JSON result, or rejects with its `ShellFailure`. */
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  readonly invokeKey: string;
  /** Registers a page callback for the shell to call; returns its id. */
  transformCallback(callback: (payload: unknown) => void, once?: boolean): number;
  unregisterCallback(id: number): void;
  runCallback(id: number, payload: unknown): void;
  readonly metadata: {
    readonly currentWindow: { readonly label: string };
    readonly currentWebview: { readonly label: string };
  };
}

declare global {
  interface Window {
    __ZUVO_INTERNALS__?: ZuvoInternals;
    __ZUVO_IPC__?: ZuvoInternals;
  }
}

export const NOT_IN_SHELL_MESSAGE = "Not running inside the native shell";

const CATEGORIES = ["denied", "notFound", "invalidInput", "unavailable", "cancelled", "internal"] as const;

/** Why a native command failed, for the page to branch on. */
export type ShellErrorCategory = (typeof CATEGORIES)[number];

/** What the injected object rejects with. */
export interface ShellFailure {
  readonly category: string;
  readonly message: string;
}

/** A native command's failure: its category and the text the shell gave. */
export class ShellError extends Error {
  override readonly name = "ShellError";

  constructor(
    readonly category: ShellErrorCategory,
    message: string,
  ) {
    super(message);
  }
}

function isShellFailure(reason: unknown): reason is ShellFailure {
  if (typeof reason !== "object" || reason === null) return false;
  const { category, message } = reason as Record<string, unknown>;
  return typeof category === "string" && typeof message === "string";
}

/** The page's error for what the injected object rejected with; any other reason is left as it is. */
export function shellErrorOf(reason: unknown): unknown {
  if (!isShellFailure(reason)) return reason;
  const category = CATEGORIES.find((known) => known === reason.category) ?? "internal";
  return new ShellError(category, reason.message);
}

function internals(): ZuvoInternals | undefined {
  if (typeof window === "undefined") return undefined;
  return window.__ZUVO_INTERNALS__ ?? window.__ZUVO_IPC__;
}

/** True when the page runs inside the native shell (either global name is present). */
export function isNativeShell(): boolean {
  if (typeof window === "undefined") return false;
  return "__ZUVO_INTERNALS__" in window || "__ZUVO_IPC__" in window;
}

/**
 * Calls a native command ("plugin:<name>|<command>"). Rejects with a `ShellError` (its category
 * and the shell's text as the message), or with an Error outside the shell.
 */
export function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const target = internals();
  if (!target) return Promise.reject(new Error(NOT_IN_SHELL_MESSAGE));
  try {
    return (target.invoke(cmd, args) as Promise<T>).catch((reason: unknown) => {
      throw shellErrorOf(reason);
    });
  } catch (error) {
    return Promise.reject(shellErrorOf(error));
  }
}

/** Which windows an event is delivered for; the page listens for events aimed at any. */
export type ShellEventTarget =
  | { kind: "Any" }
  | { kind: "Window"; label: string }
  | { kind: "Webview"; label: string }
  | { kind: "WebviewWindow"; label: string };

/** Stops listening; safe to call more than once. */
export type UnlistenFn = () => Promise<void>;

/**
 * Listens for a native event. The handler receives what the shell delivers through
 * `runCallback`, unchanged.
 */
export async function listen<T>(
  event: string,
  handler: (payload: T) => void,
  target: ShellEventTarget = { kind: "Any" },
): Promise<UnlistenFn> {
  const shell = internals();
  if (!shell) throw new Error(NOT_IN_SHELL_MESSAGE);
  const handlerId = shell.transformCallback((payload) => handler(payload as T));
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, target, handler: handlerId });
  } catch (error) {
    shell.unregisterCallback(handlerId);
    throw error;
  }
  let done = false;
  return async () => {
    if (done) return;
    done = true;
    shell.unregisterCallback(handlerId);
    await unlisten(event, eventId);
  };
}

/** Unregisters a listener on the native side by the id that "plugin:event|listen" returned. */
export function unlisten(event: string, eventId: number): Promise<void> {
  return invoke<void>("plugin:event|unlisten", { event, eventId });
}

/** A page callback that a command streams messages to while it runs (its id goes in the args). */
export interface ShellChannel {
  readonly id: number;
  /** Forgets the callback; later messages are dropped. Safe to call more than once. */
  close(): void;
}

/** Opens a channel: each message the shell sends to its id reaches `onMessage`, in order. */
export function openChannel<T>(onMessage: (message: T) => void): ShellChannel {
  const shell = internals();
  if (!shell) throw new Error(NOT_IN_SHELL_MESSAGE);
  let open = true;
  const id = shell.transformCallback((message) => {
    if (open) onMessage(message as T);
  });
  return {
    id,
    close: () => {
      if (!open) return;
      open = false;
      shell.unregisterCallback(id);
    },
  };
}
