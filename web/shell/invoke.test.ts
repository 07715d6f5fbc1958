import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke, isNativeShell, listen, NOT_IN_SHELL_MESSAGE, ShellError } from "./invoke";
import { createFakeShell as fakeShell, removeFakeShell, shellFailure } from "./testing";

afterEach(removeFakeShell);

describe("invoke", () => {
  it.each([
    ["neither name", undefined, false],
    ["__ZUVO_INTERNALS__", "__ZUVO_INTERNALS__", true],
    ["__ZUVO_IPC__", "__ZUVO_IPC__", true],
  ] as const)("isNativeShell with %s", (_label, name, expected) => {
    if (name) window[name] = fakeShell(async () => null).shell;
    expect(isNativeShell()).toBe(expected);
  });

  it("rejects outside the shell", async () => {
    await expect(invoke("plugin:app|version")).rejects.toThrow(NOT_IN_SHELL_MESSAGE);
  });

  it("passes the command and its arguments through and the result back", async () => {
    const { shell } = fakeShell(async () => "1.1.23");
    window.__ZUVO_IPC__ = shell;
    expect(await invoke<string>("plugin:app|version", { a: 1 })).toBe("1.1.23");
    expect(shell.invoke).toHaveBeenCalledWith("plugin:app|version", { a: 1 });
  });

  it.each([
    ["a category it knows", shellFailure("denied", "Command plugin:x|y not allowed by ACL"), "denied"],
    [
      "a category it does not know",
      { category: "later", message: "Command plugin:x|y not allowed by ACL" },
      "internal",
    ],
  ])("turns a native failure with %s into a ShellError with its text", async (_label, failure, category) => {
    window.__ZUVO_INTERNALS__ = fakeShell(async () => {
      throw failure;
    }).shell;
    const error = await invoke("plugin:x|y").catch((reason: unknown) => reason);
    expect(error).toBeInstanceOf(ShellError);
    expect(error).toMatchObject({ category, message: "Command plugin:x|y not allowed by ACL" });
  });

  it("leaves a rejection that is not a native failure as it is", async () => {
    const thrown = new TypeError("boom");
    window.__ZUVO_INTERNALS__ = fakeShell(async () => {
      throw thrown;
    }).shell;
    await expect(invoke("plugin:x|y")).rejects.toBe(thrown);
  });
});

describe("listen", () => {
  it("registers a callback, delivers events to it and unlistens once", async () => {
    const { shell, callbacks } = fakeShell(async (cmd) => (cmd === "plugin:event|listen" ? 7 : null));
    window.__ZUVO_INTERNALS__ = shell;
    const seen: unknown[] = [];
    const stop = await listen<string[]>("deep-link://new-url", (payload) => seen.push(payload));
    expect(shell.invoke).toHaveBeenCalledWith("plugin:event|listen", {
      event: "deep-link://new-url",
      target: { kind: "Any" },
      handler: 41,
    });
    shell.runCallback(41, ["zuvo://a"]);
    expect(seen).toEqual([["zuvo://a"]]);
    await stop();
    await stop();
    expect(callbacks.has(41)).toBe(false);
    expect(vi.mocked(shell.invoke).mock.calls.filter(([cmd]) => cmd === "plugin:event|unlisten")).toEqual([
      ["plugin:event|unlisten", { event: "deep-link://new-url", eventId: 7 }],
    ]);
  });

  it("forgets the callback when the shell refuses the listener", async () => {
    const { shell, callbacks } = fakeShell(async () => {
      throw shellFailure("denied", "refused");
    });
    window.__ZUVO_INTERNALS__ = shell;
    await expect(listen("x", () => {})).rejects.toMatchObject({ category: "denied", message: "refused" });
    expect(callbacks.size).toBe(0);
  });
});
