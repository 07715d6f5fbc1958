// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import type { DownloadEvent, UpdateHandle } from "../../shell/updater";
import { isUpdaterNetworkError } from "./networkError";
import { createUpdaterStore, type UpdaterDeps } from "./store";

const handle = (version = "1.1.24"): UpdateHandle => ({
  rid: 7,
  currentVersion: "1.1.23",
  version,
  date: "2026-12-01T00:00:00Z",
  body: "Faster charts",
  rawJson: { version },
});

function setup(overrides: Partial<UpdaterDeps> = {}) {
  const deps: UpdaterDeps = {
    canUpdate: () => true,
    check: vi.fn(async () => handle()),
    downloadAndInstall: vi.fn(async () => undefined),
    restart: vi.fn(async () => undefined),
    reportError: vi.fn(),
    logError: vi.fn(),
    ...overrides,
  };
  return { deps, store: createUpdaterStore(deps) };
}

/** A native install that streams `events` before it settles. */
const streaming =
  (events: DownloadEvent[], seen: number[] = [], getProgress?: () => number) =>
  async (_rid: number, onEvent: (event: DownloadEvent) => void) => {
    for (const event of events) {
      onEvent(event);
      if (getProgress) seen.push(getProgress());
    }
  };

describe("isUpdaterNetworkError", () => {
  it.each([
    ["error sending request for url (https://x/updater/latest): refused", true],
    ["Network Error", true],
    ["Connection refused", true],
    ["connection reset by peer", true],
    ["connection closed before message completed", true],
    ["DNS lookup failed", true],
    ["Failed to fetch", true],
    ["getaddrinfo ENOTFOUND api", true],
    ["connect ECONNREFUSED 127.0.0.1:443", true],
    ["operation timeout", true],
    ["request timed out", true],
    ["time out", true],
    ["timedout", true],
    ["the signature does not match the update", false],
    ["time is out of joint", false],
    ["invalid JSON in the update feed", false],
  ])("%s -> %s", (message, expected) => {
    expect(isUpdaterNetworkError(message)).toBe(expected);
  });
});

describe("checkForUpdates", () => {
  it("ends at once in idle with no error outside the shell or in a store build", async () => {
    const { deps, store } = setup({ canUpdate: () => false });
    store.setState({ error: "old" });
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: "idle", error: null });
    expect(deps.check).not.toHaveBeenCalled();
  });

  it("offers the release the feed names", async () => {
    const { store } = setup();
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({
      status: "available",
      availableVersion: "1.1.24",
      releaseNotes: "Faster charts",
      _update: { rid: 7 },
    });
  });

  it("ends in idle with no error when there is no newer release", async () => {
    const { store } = setup({ check: async () => null });
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: "idle", error: null, availableVersion: null });
  });

  it.each([
    ["error sending request for url (https://localhost/updater/latest): Couldn't connect", false],
    ["the update feed answered 500", true],
  ])("a failure %s is kept as the error; reported to crash reporting: %s", async (message, reported) => {
    const { deps, store } = setup({ check: async () => Promise.reject(message) });
    await store.getState().checkForUpdates();
    expect(store.getState()).toMatchObject({ status: "idle", error: message });
    expect(deps.logError).toHaveBeenCalledWith("[Updater] check failed:", message);
    if (reported) expect(deps.reportError).toHaveBeenCalledWith(message, { feature: "updater", op: "check" });
    else expect(deps.reportError).not.toHaveBeenCalled();
  });

  it.each(["checking", "downloading"] as const)("is refused while %s", async (status) => {
    const { deps, store } = setup();
    store.setState({ status });
    await store.getState().checkForUpdates();
    expect(deps.check).not.toHaveBeenCalled();
    expect(store.getState().status).toBe(status);
  });
});

describe("downloadAndInstall", () => {
  it("shows the share of the bytes, then ready, then restarts", async () => {
    const seen: number[] = [];
    const { deps, store } = setup();
    deps.downloadAndInstall = vi.fn(
      streaming(
        [
          { event: "Started", data: { contentLength: 400 } },
          { event: "Progress", data: { chunkLength: 100 } },
          { event: "Progress", data: { chunkLength: 200 } },
          { event: "Progress", data: { chunkLength: 100 } },
          { event: "Finished" },
        ],
        seen,
        () => store.getState().downloadProgress,
      ),
    );
    await store.getState().checkForUpdates();
    await store.getState().downloadAndInstall();
    expect(seen).toEqual([0, 25, 75, 100, 100]);
    expect(deps.downloadAndInstall).toHaveBeenCalledWith(7, expect.any(Function));
    expect(store.getState().status).toBe("ready");
    expect(deps.restart).toHaveBeenCalledTimes(1);
  });

  it("stays at 0 % until finished when the length is not given", async () => {
    const seen: number[] = [];
    const { deps, store } = setup();
    deps.downloadAndInstall = streaming(
      [
        { event: "Started", data: {} },
        { event: "Progress", data: { chunkLength: 5000 } },
        { event: "Finished" },
      ],
      seen,
      () => store.getState().downloadProgress,
    );
    await store.getState().checkForUpdates();
    await store.getState().downloadAndInstall();
    expect(seen).toEqual([0, 0, 100]);
  });

  it("without a handle asks the native updater itself, though the store's check would refuse", async () => {
    const { deps, store } = setup();
    await store.getState().downloadAndInstall();
    expect(deps.check).toHaveBeenCalledTimes(1);
    expect(deps.downloadAndInstall).toHaveBeenCalledWith(7, expect.any(Function));
    expect(deps.restart).toHaveBeenCalled();
  });

  it("goes quietly back to idle when the release vanished", async () => {
    const { deps, store } = setup({ check: async () => null });
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: "idle", error: null });
    expect(deps.downloadAndInstall).not.toHaveBeenCalled();
    expect(deps.restart).not.toHaveBeenCalled();
  });

  it("keeps the failure, always reports it and does not restart", async () => {
    const failure = new Error("error sending request for url (https://localhost/p): reset");
    const { deps, store } = setup({ downloadAndInstall: async () => Promise.reject(failure) });
    await store.getState().checkForUpdates();
    await store.getState().downloadAndInstall();
    expect(store.getState()).toMatchObject({ status: "idle", error: failure.message });
    expect(deps.reportError).toHaveBeenCalledWith(failure, {
      feature: "updater",
      op: "download_and_install",
    });
    expect(deps.logError).toHaveBeenCalledWith("[Updater] install failed:", failure.message);
    expect(deps.restart).not.toHaveBeenCalled();
  });

  it("keeps a non-text failure in its JSON form", async () => {
    const { store } = setup({ downloadAndInstall: async () => Promise.reject({ code: 3 }) });
    await store.getState().downloadAndInstall();
    expect(store.getState().error).toBe('{"code":3}');
  });
});

describe("dismiss", () => {
  it("goes back to idle and forgets the offer, keeping the progress", async () => {
    const { store } = setup();
    await store.getState().checkForUpdates();
    store.setState({ downloadProgress: 40, error: "x" });
    store.getState().dismiss();
    expect(store.getState()).toMatchObject({
      status: "idle",
      availableVersion: null,
      releaseNotes: null,
      error: null,
      _update: null,
      downloadProgress: 40,
    });
  });
});
