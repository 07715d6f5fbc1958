import { describe, expect, it, vi } from "vitest";
import { computePlatformFlags, isSafari, type PlatformFlags, type PlatformProbe } from "./platform";
import { ANDROID, IPHONE, LINUX_WEBKIT, MAC_SAFARI, testProbe, WIN_EDGE } from "./platformTesting";

const IPAD_DESKTOP_UA = MAC_SAFARI;
const probe = testProbe;

describe("computePlatformFlags", () => {
  const cases: [string, Partial<PlatformProbe>, Partial<PlatformFlags>][] = [
    [
      "shell on a Windows touch PC",
      {
        hasShellGlobal: true,
        userAgent: WIN_EDGE,
        platform: "Win32",
        maxTouchPoints: 10,
        configuredDistribution: "win_exe",
      },
      {
        IS_IOS: false,
        IS_MOBILE: false,
        IS_WINDOWS: true,
        MOD_KEY_LABEL: "Ctrl",
        DEVICE_OS: "windows",
        DISTRIBUTION: "win_exe",
        STORE_CHANNEL: "direct",
      },
    ],
    [
      "shell on a Linux touch screen",
      {
        hasShellGlobal: true,
        userAgent: LINUX_WEBKIT,
        platform: "Linux x86_64",
        maxTouchPoints: 10,
        configuredDistribution: "unknown",
      },
      {
        IS_IOS: false,
        IS_MOBILE: false,
        IS_WINDOWS: false,
        IS_MAC: false,
        DEVICE_OS: "linux",
        DISTRIBUTION: "unknown",
        MOD_KEY_SYMBOL: "Ctrl",
      },
    ],
    [
      "shell with touch on an unnamed platform is an iPad shell",
      { hasShellGlobal: true, userAgent: IPAD_DESKTOP_UA, platform: "", maxTouchPoints: 5 },
      { IS_IOS: true, IS_MOBILE: true, IS_IPAD: false },
    ],
    [
      "iPad reporting MacIntel with 5 touch points",
      { userAgent: IPAD_DESKTOP_UA, platform: "MacIntel", maxTouchPoints: 5 },
      {
        IS_IOS: true,
        IS_IPAD: true,
        IS_APPLE_PLATFORM: true,
        IS_MAC: false,
        MOD_KEY_LABEL: "Cmd",
        MOD_KEY_SYMBOL: "⌘",
        DEVICE_OS: "web",
      },
    ],
    [
      "a Mac without touch",
      { userAgent: IPAD_DESKTOP_UA, platform: "MacIntel", maxTouchPoints: 0 },
      { IS_IOS: false, IS_MAC: true, DISTRIBUTION: "mac_dmg", MOD_KEY_LABEL: "Cmd" },
    ],
    [
      "an iPhone",
      { userAgent: IPHONE, platform: "iPhone", maxTouchPoints: 5 },
      { IS_IOS: true, IS_IPAD: false, IS_MOBILE: true },
    ],
    [
      "Android in the shell",
      { hasShellGlobal: true, userAgent: ANDROID, platform: "Linux armv8l", maxTouchPoints: 5 },
      { IS_ANDROID: true, IS_MOBILE: true, IS_IOS: false, IS_WINDOWS: false, DEVICE_OS: "android" },
    ],
    [
      "web build opened inside the shell",
      { hasShellGlobal: true, configuredChannel: "web", platform: "Win32", userAgent: WIN_EDGE },
      { IS_WEB_BUILD: false, BUILD_CHANNEL: "web", IS_NATIVE_SHELL: true },
    ],
    [
      "web build in a browser",
      {
        configuredChannel: "web",
        configuredDistribution: "web",
        platform: "Linux x86_64",
        userAgent: LINUX_WEBKIT,
      },
      { IS_WEB_BUILD: true, DISTRIBUTION: "web", STORE_CHANNEL: "web", DEVICE_OS: "web" },
    ],
    [
      "configured unknown on a Windows desktop browser",
      { configuredDistribution: "unknown", platform: "Win32", userAgent: WIN_EDGE },
      { DISTRIBUTION: "win_exe" },
    ],
    [
      "channel from the build environment",
      { environmentChannel: "playstore", userAgent: ANDROID },
      {
        BUILD_CHANNEL: "playstore",
        IS_PLAY_STORE_BUILD: true,
        DISTRIBUTION: "playstore",
        STORE_CHANNEL: "playstore",
      },
    ],
    [
      "configured store build",
      { configuredDistribution: "win_msstore", platform: "Win32" },
      { IS_MS_STORE_BUILD: true, STORE_CHANNEL: "msstore" },
    ],
    [
      "a distribution outside the list is derived",
      { configuredDistribution: "deb", platform: "Win32" },
      { DISTRIBUTION: "win_exe" },
    ],
    [
      "no navigator",
      {},
      {
        IS_NATIVE_SHELL: false,
        IS_IOS: false,
        IS_MOBILE: false,
        IS_MAC: false,
        IS_WINDOWS: false,
        DISTRIBUTION: "unknown",
        DEVICE_OS: "web",
        BUILD_CHANNEL: undefined,
      },
    ],
  ];

  it.each(cases)("%s", (_name, over, expected) => {
    expect(computePlatformFlags(probe(over))).toMatchObject(expected);
  });
});

describe("isSafari", () => {
  it.each([
    [IPAD_DESKTOP_UA, true],
    [WIN_EDGE, false],
    [ANDROID, false],
    ["Mozilla/5.0 (iPhone) AppleWebKit Version/17 CriOS/120 Safari/604.1", false],
    ["", false],
  ])("%s -> %s", (ua, expected) => {
    expect(isSafari(ua)).toBe(expected);
  });
});

describe("module constants", () => {
  it("are the probe of the real page, decided at load", async () => {
    vi.resetModules();
    vi.spyOn(window.navigator, "platform", "get").mockReturnValue("Linux x86_64");
    Object.defineProperty(window.navigator, "maxTouchPoints", { configurable: true, value: 10 });
    (window as { __ZUVO_IPC__?: object }).__ZUVO_IPC__ = {};
    try {
      const platform = await import("./platform");
      expect(platform.IS_NATIVE_SHELL).toBe(true);
      expect(platform.IS_WINDOWS).toBe(false);
      expect(platform.IS_IOS).toBe(false);
      expect(platform.DEVICE_OS).toBe("linux");
      expect(platform.MOD_KEY_LABEL).toBe("Ctrl");
    } finally {
      delete (window as { __ZUVO_IPC__?: object }).__ZUVO_IPC__;
      Reflect.deleteProperty(window.navigator, "maxTouchPoints");
    }
  });
});
