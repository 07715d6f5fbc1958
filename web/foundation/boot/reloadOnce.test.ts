import { describe, expect, it, vi } from "vitest";
import { hasSettled } from "../../test/deferred";
import {
  isModuleLoadFailure,
  LAZY_RELOAD_KEY,
  loadWithReloadOnce,
  type ReloadOnceEnvironment,
} from "./reloadOnce";

const chunkError = () => new TypeError("Failed to fetch dynamically imported module: https://x/assets/a.js");

function environment() {
  const reload = vi.fn<() => void>();
  const env: ReloadOnceEnvironment = { storage: () => sessionStorage, reload };
  return Object.assign(env, { reload });
}

describe("loadWithReloadOnce", () => {
  it.each([
    [new TypeError("Failed to fetch dynamically imported module: x"), true],
    [new TypeError("IMPORTING A MODULE SCRIPT FAILED."), true],
    [new Error("Failed to fetch dynamically imported module"), false],
    [new TypeError("x is not a function"), false],
    ["Failed to fetch dynamically imported module", false],
  ])("classifies %s as a module load failure: %s", (error, expected) => {
    expect(isModuleLoadFailure(error)).toBe(expected);
  });

  it("reloads once, then passes the second failure on; a later success allows one more reload", async () => {
    const env = environment();
    const failing = () => Promise.reject(chunkError());

    const first = loadWithReloadOnce(failing, {}, env);
    expect(await hasSettled(first)).toBe(false);
    expect(env.reload).toHaveBeenCalledTimes(1);
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBe("1");

    // After the reload the chunk is still missing: the boundary gets the error, no second reload.
    await expect(loadWithReloadOnce(failing, {}, env)).rejects.toThrow(
      "Failed to fetch dynamically imported module",
    );
    expect(env.reload).toHaveBeenCalledTimes(1);
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBe("1");

    await expect(loadWithReloadOnce(() => Promise.resolve({ default: "panel" }), {}, env)).resolves.toEqual({
      default: "panel",
    });
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBeNull();

    expect(await hasSettled(loadWithReloadOnce(failing, {}, env))).toBe(false);
    expect(env.reload).toHaveBeenCalledTimes(2);
  });

  it("keeps the flag while other modules load, so a named module that stays missing cannot loop", async () => {
    const env = environment();
    const panel = () => Promise.reject(chunkError());
    const panelLoaded = () => Promise.resolve("panel");
    const root = () => Promise.resolve("root");

    expect(await hasSettled(loadWithReloadOnce(panel, { module: "dashboard" }, env))).toBe(false);
    expect(env.reload).toHaveBeenCalledTimes(1);
    // After the reload the root loads first; the panel's chunk is still missing.
    await loadWithReloadOnce(root, { module: "app-shell" }, env);
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBe("1");
    await expect(loadWithReloadOnce(panel, { module: "dashboard" }, env)).rejects.toBeInstanceOf(TypeError);
    expect(env.reload).toHaveBeenCalledTimes(1);

    await loadWithReloadOnce(panelLoaded, { module: "dashboard" }, env);
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBeNull();
  });

  it("passes any other failure on without reloading", async () => {
    const env = environment();
    await expect(loadWithReloadOnce(() => Promise.reject(new Error("render bug")), {}, env)).rejects.toThrow(
      "render bug",
    );
    expect(env.reload).not.toHaveBeenCalled();
    expect(sessionStorage.getItem(LAZY_RELOAD_KEY)).toBeNull();
  });

  it("does not reload when session storage is forbidden (the reload could not be remembered)", async () => {
    const env = {
      storage: (): Storage => {
        throw new DOMException("denied", "SecurityError");
      },
      reload: vi.fn(),
    };
    await expect(loadWithReloadOnce(() => Promise.reject(chunkError()), {}, env)).rejects.toBeInstanceOf(
      TypeError,
    );
    expect(env.reload).not.toHaveBeenCalled();
    await expect(loadWithReloadOnce(() => Promise.resolve(1), {}, env)).resolves.toBe(1);
  });
});
