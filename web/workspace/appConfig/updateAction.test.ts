// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { runUpdateAction, type UpdateActionDeps } from "./updateAction";

function fakeDeps(options: {
  store?: boolean;
  statusAfterCheck: string;
  checkFails?: boolean;
  openFails?: boolean;
}) {
  const calls: string[] = [];
  let status = "idle";
  const deps: UpdateActionDeps = {
    isStoreBuild: options.store === true,
    storeUrl: "https://store.test/zuvo",
    siteUrl: "https://site.test",
    updater: {
      status: () => status,
      checkForUpdates: vi.fn(async () => {
        calls.push("check");
        if (options.checkFails) throw new Error("no updater");
        status = options.statusAfterCheck;
      }),
      downloadAndInstall: vi.fn(async () => {
        calls.push("download");
      }),
    },
    openUrl: vi.fn(async (url: string) => {
      calls.push(`open ${url}`);
      if (options.openFails) throw new Error("refused");
    }),
  };
  return { deps, calls };
}

describe("update action", () => {
  it.each([
    [
      "store build",
      { store: true, statusAfterCheck: "idle" },
      "https://x.test/u",
      "store-opened",
      ["open https://store.test/zuvo"],
    ],
    [
      "store page refused",
      { store: true, statusAfterCheck: "idle", openFails: true },
      undefined,
      "failed",
      ["open https://store.test/zuvo"],
    ],
    [
      "update available",
      { statusAfterCheck: "available" },
      "https://x.test/u",
      "updater-started",
      ["check", "download"],
    ],
    [
      "already downloading",
      { statusAfterCheck: "downloading" },
      "https://x.test/u",
      "updater-started",
      ["check"],
    ],
    ["already ready", { statusAfterCheck: "ready" }, undefined, "updater-started", ["check"]],
    [
      "nothing newer: the given address",
      { statusAfterCheck: "idle" },
      "https://x.test/u",
      "url-opened",
      ["check", "open https://x.test/u"],
    ],
    [
      "nothing newer, a script address: the site",
      { statusAfterCheck: "idle" },
      "javascript:alert(1)",
      "url-opened",
      ["check", "open https://site.test"],
    ],
    [
      "nothing newer, no address: the site",
      { statusAfterCheck: "idle" },
      undefined,
      "url-opened",
      ["check", "open https://site.test"],
    ],
    [
      "updater throws",
      { statusAfterCheck: "idle", checkFails: true },
      "https://x.test/u",
      "failed",
      ["check"],
    ],
    [
      "browser refuses",
      { statusAfterCheck: "idle", openFails: true },
      "https://x.test/u",
      "failed",
      ["check", "open https://x.test/u"],
    ],
  ] as const)("%s", async (_, options, ctaUrl, result, calls) => {
    const fake = fakeDeps(options);
    await expect(runUpdateAction(fake.deps, ctaUrl)).resolves.toBe(result);
    expect(fake.calls).toEqual(calls);
  });
});
