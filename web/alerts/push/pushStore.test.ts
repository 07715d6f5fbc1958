// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createPushStore, DESKTOP_PUSH_KEY, webPushConsentKey } from "./pushStore";

function memoryStorage(initial: Record<string, string> = {}, failWrites = false) {
  const values = new Map(Object.entries(initial));
  return {
    values,
    storage: {
      getItem: (key: string) => values.get(key) ?? null,
      setItem: (key: string, value: string) => {
        if (failWrites) throw new Error("quota");
        values.set(key, value);
      },
    },
  };
}

describe("the push settings", () => {
  it("reads the desktop flag once and stores changes", () => {
    const memory = memoryStorage({ [DESKTOP_PUSH_KEY]: "true" });
    const { usePushStore } = createPushStore(() => memory.storage);
    expect(usePushStore.getState().desktopPushEnabled).toBe(true);
    usePushStore.getState().setDesktopPushEnabled(false);
    expect(memory.values.get(DESKTOP_PUSH_KEY)).toBe("false");
    expect(usePushStore.getState().desktopPushEnabled).toBe(false);
  });

  it("reads a failing storage as off", () => {
    const { usePushStore } = createPushStore(() => {
      throw new Error("denied");
    });
    expect(usePushStore.getState().desktopPushEnabled).toBe(false);
  });

  it("stores a consent per user, bumping the retry; refuses bad ids; a failed write is not taken", () => {
    const memory = memoryStorage({ [webPushConsentKey("a b")]: "true" });
    const { usePushStore, hasWebPushConsent } = createPushStore(() => memory.storage);
    const state = () => usePushStore.getState();
    expect(hasWebPushConsent(state(), "a b")).toBe(true);
    expect(hasWebPushConsent(state(), null)).toBe(false);
    expect(state().setWebPushEnabled("a b", false)).toBe(true);
    expect(memory.values.get("zuvo:web-push:v1:a%20b")).toBe("false");
    expect(hasWebPushConsent(state(), "a b")).toBe(false);
    expect(state().retry).toBe(1);
    expect(state().setWebPushEnabled("", true)).toBe(false);
    expect(state().setWebPushEnabled("x".repeat(129), true)).toBe(false);
    expect(state().retry).toBe(1);

    const failing = createPushStore(() => memoryStorage({}, true).storage);
    expect(failing.usePushStore.getState().setWebPushEnabled("u1", true)).toBe(false);
    expect(failing.usePushStore.getState().storageError).toBe(true);
    expect(failing.hasWebPushConsent(failing.usePushStore.getState(), "u1")).toBe(false);
  });
});
