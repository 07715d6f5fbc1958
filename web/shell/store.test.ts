import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import * as store from "./store";
import { installFakeShell, removeFakeShell } from "./testing";

let invoke: ReturnType<typeof vi.fn<(cmd: string, args: Record<string, unknown>) => Promise<unknown>>>;

beforeEach(() => {
  invoke = vi.fn(async () => null);
  installFakeShell((cmd, args) => invoke(cmd, args));
});

afterEach(removeFakeShell);

describe("store commands", () => {
  it.each([
    [
      "load",
      () => store.load("session.json", { autoSave: true, defaults: {} }),
      "plugin:store|load",
      { path: "session.json", options: { autoSave: true, defaults: {} } },
    ],
    ["getStore", () => store.getStore("session.json"), "plugin:store|get_store", { path: "session.json" }],
    ["get", () => store.get(3, "k"), "plugin:store|get", { rid: 3, key: "k" }],
    ["set", () => store.set(3, "k", "v"), "plugin:store|set", { rid: 3, key: "k", value: "v" }],
    ["has", () => store.has(3, "k"), "plugin:store|has", { rid: 3, key: "k" }],
    ["remove", () => store.remove(3, "k"), "plugin:store|delete", { rid: 3, key: "k" }],
    ["clear", () => store.clear(3), "plugin:store|clear", { rid: 3 }],
    ["reset", () => store.reset(3), "plugin:store|reset", { rid: 3 }],
    ["keys", () => store.keys(3), "plugin:store|keys", { rid: 3 }],
    ["values", () => store.values(3), "plugin:store|values", { rid: 3 }],
    ["entries", () => store.entries(3), "plugin:store|entries", { rid: 3 }],
    ["length", () => store.length(3), "plugin:store|length", { rid: 3 }],
    ["reload", () => store.reload(3), "plugin:store|reload", { rid: 3 }],
    ["save", () => store.save(3), "plugin:store|save", { rid: 3 }],
    ["close", () => store.close(3), "plugin:resources|close", { rid: 3 }],
  ] as const)("%s sends %s", async (_name, call, cmd, args) => {
    await call();
    expect(invoke).toHaveBeenCalledWith(cmd, args);
  });

  it("passes the native answer and the native refusal through", async () => {
    invoke.mockResolvedValueOnce(["v", true]);
    await expect(store.get(1, "k")).resolves.toEqual(["v", true]);
    invoke.mockRejectedValueOnce("resource id 1 is invalid");
    await expect(store.save(1)).rejects.toBe("resource id 1 is invalid");
  });
});
