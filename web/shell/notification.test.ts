import { afterEach, describe, expect, it, vi } from "vitest";
import { lookupTranslation, TRANSLATIONS, type TranslateFn } from "../foundation/i18n";
import {
  createBrowserNotifier,
  createPluginNotifier,
  notificationPermissionCopy,
  notifyAlertRule,
  sendNativeNotification,
} from "./notification";
import { fakeShell, removeFakeShell, type ShellAnswer, shellFailure } from "./testing";

type Answer = ShellAnswer;

const refused = async (cmd: string) => {
  throw shellFailure("denied", `Command ${cmd} not allowed by ACL`);
};

afterEach(() => {
  removeFakeShell();
  vi.unstubAllGlobals();
});

describe("the plugin notifier", () => {
  it.each([
    [async () => true, "granted"],
    [async () => false, "denied"],
    [async () => null, "default"],
    [refused, "unsupported"],
  ] as const)("reads the permission %#", async (answer, permission) => {
    const call = vi.fn(answer as Answer);
    expect(await createPluginNotifier(call as never).getPermission()).toBe(permission);
    expect(call).toHaveBeenCalledWith("plugin:notification|is_permission_granted");
  });

  it.each([
    ["granted", "granted"],
    ["denied", "denied"],
    ["default", "default"],
    ["prompt", "default"],
    ["prompt-with-rationale", "default"],
    ["", "default"],
    ["maybe", "unsupported"],
  ])("takes the request answer %j as %s", async (answer, permission) => {
    const notifier = createPluginNotifier((async () => answer) as never);
    expect(await notifier.requestPermission()).toBe(permission);
  });

  it("gives unsupported when the request is refused", async () => {
    expect(await createPluginNotifier(refused as never).requestPermission()).toBe("unsupported");
  });
});

describe("sending", () => {
  it("posts exactly the title and body once the shell grants it", async () => {
    const shell = fakeShell(async (cmd) => (cmd.endsWith("is_permission_granted") ? true : 7));
    const rule = { symbol: "aapl", operator: "LT", threshold: 180, message: " buy " } as const;
    expect(await notifyAlertRule(rule, "en")).toBe(true);
    expect(shell.invoke).toHaveBeenLastCalledWith("plugin:notification|notify", {
      options: { title: "AAPL alert", body: "Alert when AAPL < $180 — buy" },
    });
  });

  it("reads the permission afresh before every send and sends nothing unless granted", async () => {
    let granted: unknown = true;
    const shell = fakeShell(async (cmd) => (cmd.endsWith("is_permission_granted") ? granted : null));
    expect(await sendNativeNotification("T", "B")).toBe(true);
    granted = false;
    expect(await sendNativeNotification("T", "B")).toBe(false);
    granted = null;
    expect(await sendNativeNotification("T", "B")).toBe(false);
    const commands = vi.mocked(shell.invoke).mock.calls.map(([cmd]) => cmd.split("|")[1]);
    expect(commands).toEqual([
      "is_permission_granted",
      "notify",
      "is_permission_granted",
      "is_permission_granted",
    ]);
  });

  it("resolves false, not raises, when the shell refuses the notify", async () => {
    fakeShell(async (cmd) => (cmd.endsWith("is_permission_granted") ? true : refused(cmd)));
    expect(await sendNativeNotification("T", "B")).toBe(false);
  });

  it("uses the page's interface outside the shell", async () => {
    const made: unknown[] = [];
    class FakeNotification {
      static permission = "granted";
      constructor(title: string, options: unknown) {
        made.push([title, options]);
      }
    }
    vi.stubGlobal("Notification", FakeNotification);
    expect(await sendNativeNotification("Title", "Body")).toBe(true);
    expect(made).toEqual([["Title", { body: "Body" }]]);
  });
});

describe("the browser notifier", () => {
  it("is unsupported without the interface", async () => {
    const notifier = createBrowserNotifier(() => undefined);
    expect(await notifier.getPermission()).toBe("unsupported");
    expect(await notifier.requestPermission()).toBe("unsupported");
  });

  it("reads a failing request as default", async () => {
    const api = {
      permission: "default",
      requestPermission: async () => {
        throw new Error("no gesture");
      },
    } as unknown as typeof Notification;
    expect(await createBrowserNotifier(() => api).requestPermission()).toBe("default");
  });
});

describe("notificationPermissionCopy", () => {
  it.each([
    ["granted", "Enabled", false, false],
    ["denied", "Blocked", false, true],
    ["unsupported", "Unavailable", false, false],
    ["default", "Off", true, false],
    ["toString", "Off", true, false],
    [undefined, "Off", true, false],
  ])("%s", (permission, statusLabel, showEnableButton, showSystemSettingsHint) => {
    expect(notificationPermissionCopy(permission)).toMatchObject({
      statusLabel,
      showEnableButton,
      showSystemSettingsHint,
    });
  });

  it("writes the texts in the locale it is given", () => {
    const de: TranslateFn = (key) => lookupTranslation(TRANSLATIONS, "de", key);
    expect(notificationPermissionCopy("denied", de)).toMatchObject({
      statusLabel: "Blockiert",
      detail: expect.stringMatching(/^macOS blockiert Mitteilungen für Zuvo Terminal\./),
    });
    expect(notificationPermissionCopy("granted").detail).toBe(
      "Price alerts can appear as macOS notifications.",
    );
  });
});
