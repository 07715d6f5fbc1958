import { describe, expect, it, vi } from "vitest";
import { emitAppEvent, onAppEvent } from "./events";

describe("app event bus", () => {
  it("delivers the detail to every handler in order; each remover removes only its own", () => {
    const calls: string[] = [];
    const offA = onAppEvent("zuvo:switch-workspace", (d) => calls.push(`a:${d.name}`));
    const offB = onAppEvent("zuvo:switch-workspace", (d) => calls.push(`b:${d.name}`));
    emitAppEvent("zuvo:switch-workspace", { name: "Desk" });
    offA();
    emitAppEvent("zuvo:switch-workspace", { name: "Two" });
    offB();
    emitAppEvent("zuvo:switch-workspace", { name: "Three" });
    expect(calls).toEqual(["a:Desk", "b:Desk", "b:Two"]);
  });

  it("loses an event emitted before any listener exists", () => {
    emitAppEvent("zuvo:focus-search", {});
    const handler = vi.fn();
    const off = onAppEvent("zuvo:focus-search", handler);
    expect(handler).not.toHaveBeenCalled();
    off();
  });

  it("gives null for an absent detail and for plain window events", () => {
    const handler = vi.fn();
    const off = onAppEvent("zuvo:auth-logout", handler);
    emitAppEvent("zuvo:auth-logout");
    window.dispatchEvent(new Event("zuvo:auth-logout"));
    off();
    expect(handler.mock.calls).toEqual([[null], [null]]);
  });

  it("interoperates with listeners added with the window's own methods, synchronously and nested", () => {
    const seen: unknown[] = [];
    const direct = (event: Event) => seen.push((event as CustomEvent).detail);
    window.addEventListener("zuvo:toast", direct);
    const off = onAppEvent("zuvo:focus-chat", () =>
      emitAppEvent("zuvo:toast", { kind: "info", message: "nested" }),
    );
    emitAppEvent("zuvo:focus-chat", { newTab: true });
    seen.push("after");
    off();
    window.removeEventListener("zuvo:toast", direct);
    expect(seen).toEqual([{ kind: "info", message: "nested" }, "after"]);
  });
});
