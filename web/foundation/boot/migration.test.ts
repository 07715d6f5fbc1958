import { describe, expect, it, vi } from "vitest";
import { migrateLegacyStorageKeys, runBootStep } from "./migration";

describe("migrateLegacyStorageKeys", () => {
  it("moves the legacy keys and the dashboard entries to the current prefix", () => {
    const info = vi.spyOn(console, "info").mockImplementation(() => {});
    localStorage.setItem("orvel:user", '{"id":"u1"}');
    localStorage.setItem("orvel:dashboard-layout-v3", "[]");
    localStorage.setItem("orvel:dashboard:main", "{}");
    localStorage.setItem("orvel:dashboard:second", "1");
    localStorage.setItem("orvel:unrelated", "stays");
    migrateLegacyStorageKeys();
    expect(localStorage.getItem("zuvo:user")).toBe('{"id":"u1"}');
    expect(localStorage.getItem("zuvo:dashboard-layout-v3")).toBe("[]");
    expect(localStorage.getItem("zuvo:dashboard:main")).toBe("{}");
    expect(localStorage.getItem("zuvo:dashboard:second")).toBe("1");
    for (const key of [
      "orvel:user",
      "orvel:dashboard-layout-v3",
      "orvel:dashboard:main",
      "orvel:dashboard:second",
    ]) {
      expect(localStorage.getItem(key)).toBeNull();
    }
    expect(localStorage.getItem("orvel:unrelated")).toBe("stays");
    expect(info).toHaveBeenCalledWith("[Zuvo] Migrated localStorage keys from orvel:* → zuvo:*");
  });

  it("moves nothing when the current session key is present", () => {
    localStorage.setItem("zuvo:accessToken", "current");
    localStorage.setItem("orvel:user", "old");
    localStorage.setItem("orvel:dashboard:main", "{}");
    migrateLegacyStorageKeys();
    expect(localStorage.getItem("zuvo:user")).toBeNull();
    expect(localStorage.getItem("orvel:user")).toBe("old");
    expect(localStorage.getItem("orvel:dashboard:main")).toBe("{}");
  });

  it("logs nothing when there is nothing to move", () => {
    const info = vi.spyOn(console, "info").mockImplementation(() => {});
    migrateLegacyStorageKeys();
    expect(info).not.toHaveBeenCalled();
  });

  it("throws on forbidden storage; as a boot step that is logged and the boot goes on", () => {
    const forbidden = vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("The operation is insecure.", "SecurityError");
    });
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => migrateLegacyStorageKeys()).toThrow("insecure");
    const next = vi.fn();
    runBootStep("storage migration", migrateLegacyStorageKeys);
    next();
    expect(error).toHaveBeenCalledWith("[boot] storage migration failed", expect.any(DOMException));
    expect(next).toHaveBeenCalled();
    forbidden.mockRestore();
  });
});
