import { describe, expect, it, vi } from "vitest";
import type { PushState } from "../../alerts/push/pushStore";
import { createPushSwitch, type PagePermission, type PushStatusInput, pushStatus } from "./pushStatus";

const base: PushStatusInput = {
  availability: "available",
  supported: true,
  owner: "u1",
  blocked: false,
  storageError: false,
  kind: "off",
  enabled: false,
  permissionNeeded: false,
};

describe("pushStatus", () => {
  it.each<[Partial<PushStatusInput>, string]>([
    [{ availability: "unconfigured", supported: false, owner: null }, "unconfigured"],
    [{ availability: "unsupported", supported: null }, "unsupported"],
    [{ supported: false, owner: null }, "unsupported"],
    [{ supported: null, owner: null }, "checking"],
    [{ owner: null, blocked: true }, "signIn"],
    [{ blocked: true, storageError: true }, "blocked"],
    [{ storageError: true, kind: "failed" }, "storageError"],
    [{ kind: "failed", enabled: true, permissionNeeded: true }, "failed"],
    [{ kind: "disconnect_failed" }, "failed"],
    [{ enabled: true, permissionNeeded: true, kind: "registered" }, "permissionNeeded"],
    [{ enabled: true, kind: "registered" }, "registered"],
    [{ enabled: true, kind: "registering" }, "registering"],
    [{ enabled: true, kind: "unsupported" }, "unsupported"],
    [{ enabled: false, kind: "registered" }, "off"],
    [{ enabled: true, kind: "off" }, "off"],
  ])("%j → %s", (over, expected) => {
    expect(pushStatus({ ...base, ...over })).toBe(expected);
  });
});

function harness(isWebBuild: boolean, permission: PagePermission = "default") {
  let state = {
    retry: 0,
    registration: null,
    setWebPushEnabled: vi.fn(() => true),
    setDesktopPushEnabled: vi.fn(),
  } as unknown as PushState;
  let answer!: (p: PagePermission) => void;
  let rejectPrompt!: (e: Error) => void;
  let generation = 0;
  const busy: boolean[] = [];
  const push = createPushSwitch(
    {
      isWebBuild,
      store: {
        getState: () => state,
        setState: (update) => {
          state = { ...state, ...update(state) };
        },
      },
      pagePermission: () => permission,
      requestPagePermission: () =>
        new Promise((resolve, reject) => {
          answer = resolve;
          rejectPrompt = reject;
        }),
      captureSessionGuard: () => {
        const captured = generation;
        return () => {
          if (generation !== captured) throw new Error("session changed");
        };
      },
    },
    { setBusy: (b) => busy.push(b), onDenied: vi.fn() },
  );
  return {
    push,
    busy,
    state: () => state,
    answer: (p: PagePermission) => answer(p),
    fail: () => rejectPrompt(new Error("prompt failed")),
    changeSession: () => generation++,
  };
}

describe("createPushSwitch", () => {
  it("a desktop enable turns push on and runs the registration again", async () => {
    const h = harness(false, "granted");
    await h.push.enable("u1");
    expect(h.state().setDesktopPushEnabled).toHaveBeenCalledWith(true);
    expect(h.state().retry).toBe(1);
    expect(h.busy).toEqual([true, false]);
  });

  it("a throw marks the registration failed for the same session and latest request only", async () => {
    const same = harness(true);
    const first = same.push.enable("u1");
    same.fail();
    await first;
    expect(same.state().registration).toEqual({ owner: "u1", kind: "failed" });

    const moved = harness(true);
    const again = moved.push.enable("u1");
    moved.changeSession();
    moved.fail();
    await again;
    expect(moved.state().registration).toBeNull();

    const stale = harness(true);
    const older = stale.push.enable("u1");
    stale.push.turnOff("u1");
    stale.fail();
    await older;
    expect(stale.state().registration).toBeNull();
  });
});
