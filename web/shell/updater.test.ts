import { afterEach, describe, expect, it } from "vitest";
import { installFakeShell, removeFakeShell, shellFailure } from "./testing";
import { checkUpdate, type DownloadEvent, downloadAndInstallUpdate } from "./updater";

afterEach(() => removeFakeShell());

describe("checkUpdate", () => {
  it("gives null for no release and refuses an unreadable answer", async () => {
    installFakeShell(() => null);
    await expect(checkUpdate()).resolves.toBeNull();
    removeFakeShell();
    installFakeShell(() => ({ version: 2 }));
    await expect(checkUpdate()).rejects.toThrow("unreadable");
  });
});

describe("downloadAndInstallUpdate", () => {
  it("streams the events to the caller through a channel that is closed when the command settles", async () => {
    const events: DownloadEvent[] = [];
    const fake = installFakeShell((_cmd, args) => {
      const id = args.onEvent as number;
      fake.shell.runCallback(id, { event: "Started", data: { contentLength: 3 } });
      fake.shell.runCallback(id, { event: "Finished" });
      return null;
    });
    await downloadAndInstallUpdate(9, (event) => events.push(event));
    expect(fake.calls).toEqual([
      { cmd: "plugin:updater|download_and_install", args: { onEvent: expect.any(Number), rid: 9 } },
    ]);
    expect(events.map((e) => e.event)).toEqual(["Started", "Finished"]);
    expect(fake.callbacks.size).toBe(0);
  });

  it("closes the channel when the command fails too", async () => {
    const fake = installFakeShell(() => {
      throw shellFailure("unavailable", "the signature does not match");
    });
    await expect(downloadAndInstallUpdate(9, () => undefined)).rejects.toMatchObject({
      category: "unavailable",
      message: "the signature does not match",
    });
    expect(fake.callbacks.size).toBe(0);
  });
});
