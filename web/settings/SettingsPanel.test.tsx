import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BuildEnv } from "../foundation/buildEnv";
import { getAiLanguage, setAiLanguage, subscribeLocaleChanges } from "../foundation/i18n";
import { IPAD, IPHONE, LINUX_WEBKIT, MAC_SAFARI, WIN_EDGE } from "../foundation/platformTesting";
import { useAuthStore } from "../session/authStore";
import type { User } from "../session/types";
import { type FakeShell, installFakeShell, removeFakeShell } from "../shell/testing";
import { analytics } from "../telemetry";
import { useLayoutStore } from "../workspace/layout/useLayoutStore";
import { changeAiLanguage } from "./AiLanguageSection";
import { SettingsPage } from "./SettingsPanel";
import { modifierCaps } from "./shortcuts";
import { type UpdaterState, useUpdaterStore } from "./updater";

// The flags are read at render, so each test can stand in another build or device.
const flags = vi.hoisted(() => ({
  IS_NATIVE_SHELL: true,
  IS_IOS: false,
  IS_WEB_BUILD: false,
  IS_APP_STORE_BUILD: false,
  IS_MS_STORE_BUILD: false,
}));

vi.mock("../foundation/platform", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../foundation/platform")>()),
  get IS_NATIVE_SHELL() {
    return flags.IS_NATIVE_SHELL;
  },
  get IS_IOS() {
    return flags.IS_IOS;
  },
  get IS_WEB_BUILD() {
    return flags.IS_WEB_BUILD;
  },
  get IS_APP_STORE_BUILD() {
    return flags.IS_APP_STORE_BUILD;
  },
  get IS_MS_STORE_BUILD() {
    return flags.IS_MS_STORE_BUILD;
  },
}));

const user = {
  id: "u-1",
  email: "ada@example.com",
  name: "Ada Lovelace",
  role: "USER",
  createdAt: "2026-01-01T00:00:00.000Z",
} as User;

const pristineAuth = useAuthStore.getState();
const pristineUpdater = useUpdaterStore.getState();
let shell: FakeShell;
let versionAnswer: () => unknown;

beforeEach(() => {
  Object.assign(flags, {
    IS_NATIVE_SHELL: true,
    IS_IOS: false,
    IS_WEB_BUILD: false,
    IS_APP_STORE_BUILD: false,
    IS_MS_STORE_BUILD: false,
  });
  versionAnswer = () => "1.1.23";
  shell = installFakeShell((cmd) => {
    if (cmd === "plugin:app|version") return versionAnswer();
    return null;
  });
  useAuthStore.setState({ ...pristineAuth, isAuthenticated: true, user }, true);
});

afterEach(() => {
  removeFakeShell();
  useAuthStore.setState(pristineAuth, true);
  useUpdaterStore.setState(pristineUpdater, true);
});

const versionLine = () => screen.getByTestId("settings-app-version");
const versionCalls = () => shell.calls.filter((call) => call.cmd === "plugin:app|version").length;

describe("app card version", () => {
  it("asks the app plugin once per opening and shows its version", async () => {
    const { rerender } = render(<SettingsPage />);
    await vi.waitFor(() => expect(versionLine().textContent).toMatch(/^v1\.1\.23/));
    rerender(<SettingsPage />);
    expect(versionCalls()).toBe(1);
    expect(screen.getByText("Zuvo Terminal")).toBeInTheDocument();
  });

  it.each([
    ["a refused command", () => Promise.reject("not allowed")],
    ["an empty answer", () => ""],
    ["a non-text answer", () => ({ version: "1.1.23" })],
  ])("leaves the line empty after %s, with no error", async (_name, answer) => {
    versionAnswer = answer;
    render(<SettingsPage />);
    await vi.waitFor(() => expect(versionCalls()).toBe(1));
    await act(async () => {});
    expect(versionLine().textContent).not.toMatch(/v/);
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("app card updates", () => {
  type Build = "desktop" | "appStore" | "msStore" | "web" | "ios";
  const BUILD_FLAGS: Record<Build, Partial<typeof flags>> = {
    desktop: {},
    appStore: { IS_APP_STORE_BUILD: true },
    msStore: { IS_MS_STORE_BUILD: true },
    web: { IS_WEB_BUILD: true, IS_NATIVE_SHELL: false },
    ios: { IS_IOS: true },
  };
  const idle: Partial<UpdaterState> = { status: "idle", availableVersion: null, error: null };

  it.each<[string, Build, Partial<UpdaterState>, string, string | null, boolean, string | null]>([
    ["idle, nothing found", "desktop", idle, "v1.1.23 — Up to date", "Check for Updates", false, null],
    [
      "idle after a failure",
      "desktop",
      { ...idle, error: "feed unreachable" },
      "v1.1.23",
      "Check for Updates",
      false,
      "feed unreachable",
    ],
    ["checking", "desktop", { ...idle, status: "checking" }, "v1.1.23", "Checking...", true, null],
    [
      "available",
      "desktop",
      { status: "available", availableVersion: "1.2.0", error: null },
      "v1.1.23",
      "Update to v1.2.0",
      false,
      null,
    ],
    [
      "downloading",
      "desktop",
      { status: "downloading", availableVersion: "1.2.0", error: null },
      "v1.1.23",
      "Check for Updates",
      true,
      null,
    ],
    [
      "ready",
      "desktop",
      { status: "ready", availableVersion: "1.2.0", error: null },
      "v1.1.23",
      "Check for Updates",
      false,
      null,
    ],
    ["App Store build", "appStore", idle, "v1.1.23", null, false, null],
    ["Microsoft Store build", "msStore", idle, "v1.1.23", null, false, null],
    ["web build", "web", idle, "", null, false, null],
    ["iOS", "ios", { ...idle, error: "hidden" }, "v1.1.23", null, false, null],
  ])("%s", async (_name, build, state, line, button, disabled, error) => {
    Object.assign(flags, BUILD_FLAGS[build]);
    const checkForUpdates = vi.fn(async () => {});
    const downloadAndInstall = vi.fn(async () => {});
    useUpdaterStore.setState({ ...state, checkForUpdates, downloadAndInstall });
    render(<SettingsPage />);
    if (line !== "") await vi.waitFor(() => expect(versionLine().textContent).toBe(line));
    else await vi.waitFor(() => expect(versionCalls()).toBe(0));
    const card = screen.getByTestId("settings-app");
    expect(versionLine().textContent).toBe(line);
    const buttons = within(card).queryAllByRole("button");
    if (button === null) {
      expect(buttons).toEqual([]);
    } else {
      expect(buttons).toHaveLength(1);
      expect(buttons[0]).toHaveTextContent(button);
      expect(buttons[0]!.hasAttribute("disabled")).toBe(disabled);
      fireEvent.click(buttons[0]!);
      const pressed = state.status === "available" ? downloadAndInstall : checkForUpdates;
      const other = state.status === "available" ? checkForUpdates : downloadAndInstall;
      expect(pressed).toHaveBeenCalledTimes(disabled ? 0 : 1);
      expect(other).not.toHaveBeenCalled();
    }
    expect(card.querySelector(".animate-spin") !== null).toBe(state.status === "checking");
    const shownError = within(card).queryByTestId("settings-update-error");
    expect(shownError?.textContent ?? null).toBe(error);
  });
});

describe("account card", () => {
  it("shows the name when set and the e-mail", () => {
    const { unmount } = render(<SettingsPage />);
    const card = screen.getByTestId("settings-account");
    expect(within(card).getByText("Ada Lovelace")).toBeInTheDocument();
    expect(within(card).getByText("ada@example.com")).toBeInTheDocument();
    unmount();

    useAuthStore.setState({ user: { ...user, name: undefined } });
    render(<SettingsPage />);
    expect(screen.queryByTestId("settings-account-name")).toBeNull();
    expect(screen.getByTestId("settings-account-email").textContent).toBe("ada@example.com");
  });

  it("opens the status tab from its Status button", () => {
    const openStatusTab = vi.spyOn(useLayoutStore.getState(), "openStatusTab").mockImplementation(() => {});
    render(<SettingsPage />);
    const button = within(screen.getByTestId("settings-account")).getByRole("button", { name: "Status" });
    expect(button).toHaveAttribute("title", "Open system status");
    fireEvent.click(button);
    expect(openStatusTab).toHaveBeenCalledTimes(1);
  });
});

describe("AI answer language", () => {
  it("starts from the stored choice and lists the thirteen languages", () => {
    setAiLanguage("ja");
    render(<SettingsPage />);
    const select = screen.getByRole("combobox", { name: "AI response language" }) as HTMLSelectElement;
    expect(select.value).toBe("ja");
    expect([...select.options].map((o) => o.textContent)).toEqual([
      "Auto (follow interface)",
      "English",
      "Español",
      "Português",
      "Français",
      "Deutsch",
      "Italiano",
      "Nederlands",
      "日本語",
      "한국어",
      "简体中文",
      "हिन्दी",
      "Türkçe",
    ]);
  });

  it("sends the change event before storing a new language, and nothing for the same one", () => {
    const order: string[] = [];
    const emit = vi.spyOn(analytics, "emit").mockImplementation((surface, action, meta) => {
      order.push(`emit ${surface}.${action} ${JSON.stringify(meta)}`);
    });
    const stop = subscribeLocaleChanges(() => order.push(`stored ${getAiLanguage()}`));
    try {
      render(<SettingsPage />);
      fireEvent.change(screen.getByRole("combobox", { name: "AI response language" }), {
        target: { value: "de" },
      });
      expect(order).toEqual(['emit settings.changed {"key":"ai_language","value":"de"}', "stored de"]);

      order.length = 0;
      expect(changeAiLanguage("de", "de")).toBe("de");
      expect(emit).toHaveBeenCalledTimes(1);
      expect(order).toEqual([]);
    } finally {
      stop();
    }
  });
});

describe("shortcut table", () => {
  it.each([
    ["Windows", WIN_EDGE, "Win32", false, "Ctrl"],
    ["Linux (this shell)", LINUX_WEBKIT, "Linux x86_64", false, "Ctrl"],
    ["a Mac", MAC_SAFARI, "MacIntel", false, "⌘"],
    ["an iPhone", IPHONE, "iPhone", false, "⌘"],
    ["an iPad", IPAD, "iPad", false, "⌘"],
    ["a Mac platform with another agent", LINUX_WEBKIT, "MacIntel", false, "⌘"],
    ["an iOS shell with a plain agent", LINUX_WEBKIT, "Linux x86_64", true, "⌘"],
  ])("the modifier caps on %s", (_name, userAgent, platform, isIos, mod) => {
    const caps = modifierCaps({ userAgent, platform, isIos });
    expect(caps.mod).toBe(mod);
    expect([caps.shift, caps.delete]).toEqual(mod === "⌘" ? ["⇧", "⌫"] : ["Shift", "Del"]);
  });

  const rows = () => screen.getAllByTestId("shortcut-row").map((row) => row.textContent);

  it("lists the groups and rows with PC caps in this shell", () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(LINUX_WEBKIT);
    vi.spyOn(navigator, "platform", "get").mockReturnValue("Linux x86_64");
    render(<SettingsPage />);
    const section = screen.getByTestId("settings-shortcuts");
    expect([...section.querySelectorAll("caption")].map((c) => c.textContent)).toEqual([
      "Navigation",
      "Tabs",
      "Watchlist",
      "AI Chat",
    ]);
    expect(rows()).toEqual([
      "Ctrl KOpen command palette",
      "Ctrl FSearch assets",
      "Ctrl DOpen Dashboard",
      "Ctrl POpen Portfolio",
      "Ctrl BToggle Explorer sidebar",
      "Ctrl JToggle AI Chat sidebar",
      "Ctrl IFocus AI Chat composer",
      "Ctrl Shift INew AI Chat tab + focus",
      "Ctrl WClose active tab",
      "Ctrl TabNext tab",
      "Ctrl Shift TabPrevious tab",
      "Ctrl 1-9Go to tab N",
      "Ctrl ClickToggle select item",
      "Shift ClickRange select",
      "Ctrl ASelect all items",
      "DelRemove selected",
      "EscClear selection",
      "Right-clickContext menu",
      "EnterSend message",
      "Shift EnterNew line",
      "1-9Pick suggestion",
      "EscStop AI response",
    ]);
    expect(section.querySelectorAll("kbd")).toHaveLength(40);
    expect(screen.queryByText(/require an external keyboard/)).toBeNull();
  });

  it("draws Apple caps on a Mac, but tab switching stays on Ctrl", () => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(MAC_SAFARI);
    render(<SettingsPage />);
    expect(rows()).toContain("⌘ ⇧ INew AI Chat tab + focus");
    expect(rows()).toContain("Ctrl ⇧ TabPrevious tab");
    expect(rows()).toContain("⌫Remove selected");
  });

  it("notes the external keyboard on iOS", () => {
    flags.IS_IOS = true;
    render(<SettingsPage />);
    expect(
      screen.getByText(
        "Keyboard shortcuts require an external keyboard (Magic Keyboard, Smart Keyboard, or Bluetooth).",
      ),
    ).toBeInTheDocument();
    expect(rows()[0]).toBe("⌘ KOpen command palette");
  });
});

describe("contact", () => {
  it("hands the mailto address to the opener inside the shell", async () => {
    render(<SettingsPage />);
    const button = screen.getByRole("button", { name: /Get in touch/ });
    expect(button).toHaveTextContent(BuildEnv.CONTACT_EMAIL);
    fireEvent.click(button);
    await vi.waitFor(() =>
      expect(shell.calls).toContainEqual({
        cmd: "plugin:opener|open_url",
        args: { url: `mailto:${BuildEnv.CONTACT_EMAIL}` },
      }),
    );
  });

  it("is a plain mailto link outside the shell", () => {
    flags.IS_NATIVE_SHELL = false;
    render(<SettingsPage />);
    const link = screen.getByRole("link", { name: /Get in touch/ });
    expect(link).toHaveAttribute("href", `mailto:${BuildEnv.CONTACT_EMAIL}`);
    expect(screen.queryByRole("button", { name: /Get in touch/ })).toBeNull();
  });
});

describe("log out", () => {
  const openConfirmation = () => {
    const logout = vi.fn(async () => {});
    useAuthStore.setState({ logout });
    render(<SettingsPage />);
    fireEvent.click(screen.getByRole("button", { name: "Log Out" }));
    const dialog = screen.getByRole("dialog", { name: "Log Out" });
    expect(dialog).toHaveTextContent(
      "Are you sure you want to log out? You'll need to sign in again to access your account.",
    );
    return { logout, dialog };
  };

  it("Cancel closes the confirmation and changes nothing", () => {
    const { logout, dialog } = openConfirmation();
    fireEvent.click(within(dialog).getByRole("button", { name: "Cancel" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(logout).not.toHaveBeenCalled();
    expect(useAuthStore.getState().isAuthenticated).toBe(true);
  });

  it("confirming closes the dialog and logs out", () => {
    const { logout, dialog } = openConfirmation();
    fireEvent.click(within(dialog).getByRole("button", { name: "Log Out" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(logout).toHaveBeenCalledTimes(1);
  });
});
