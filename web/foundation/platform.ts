// Where the page runs, decided once when this module loads. Every flag comes from one probe of the
// environment, so the same rules can be checked against any user agent in tests.
import { BuildEnv } from "./buildEnv";

export const DISTRIBUTIONS = [
  "mac_dmg",
  "mac_appstore",
  "ios_appstore",
  "win_exe",
  "win_msstore",
  "web",
  "playstore",
  "unknown",
] as const;
export type Distribution = (typeof DISTRIBUTIONS)[number];

export type DeviceOs = "android" | "ios" | "macos" | "windows" | "linux" | "web";
export type StoreChannel = "web" | "appstore" | "msstore" | "playstore" | "direct";

/** What the flags are computed from. Outside a browser every text is empty and there are no touch points. */
export interface PlatformProbe {
  /** The window carries the native shell's injected internals object under either of its names. */
  hasShellGlobal: boolean;
  userAgent: string;
  /** The browser's platform string ("Win32", "MacIntel", "Linux x86_64", …). */
  platform: string;
  maxTouchPoints: number;
  /** The configuration key `DISTRIBUTION_CHANNEL`. */
  configuredChannel: string | undefined;
  /** The build process environment's `DISTRIBUTION_CHANNEL`. */
  environmentChannel: string | undefined;
  /** The configuration key `DISTRIBUTION`. */
  configuredDistribution: string | undefined;
}

export interface PlatformFlags {
  IS_NATIVE_SHELL: boolean;
  BUILD_CHANNEL: string | undefined;
  IS_WEB_BUILD: boolean;
  IS_PLAY_STORE_BUILD: boolean;
  IS_APP_STORE_BUILD: boolean;
  IS_IOS: boolean;
  IS_ANDROID: boolean;
  IS_MOBILE: boolean;
  IS_MAC: boolean;
  IS_WINDOWS: boolean;
  IS_APPLE_PLATFORM: boolean;
  IS_IPAD: boolean;
  MOD_KEY_LABEL: "Cmd" | "Ctrl";
  MOD_KEY_SYMBOL: "⌘" | "Ctrl";
  DISTRIBUTION: Distribution;
  IS_MS_STORE_BUILD: boolean;
  DEVICE_OS: DeviceOs;
  STORE_CHANNEL: StoreChannel;
}

const isDistribution = (value: string | undefined): value is Distribution =>
  value !== undefined && (DISTRIBUTIONS as readonly string[]).includes(value);

/** The flags, each computed in order from the probe and the flags before it. */
export function computePlatformFlags(probe: PlatformProbe): PlatformFlags {
  const ua = probe.userAgent;
  const platform = probe.platform;
  const touch = probe.maxTouchPoints;
  const appleUa = /iPad|iPhone|iPod/.test(ua);
  const touchMac = platform === "MacIntel" && touch > 1;

  const IS_NATIVE_SHELL = probe.hasShellGlobal;
  const BUILD_CHANNEL = probe.configuredChannel || probe.environmentChannel || undefined;
  const IS_WEB_BUILD = !IS_NATIVE_SHELL && BUILD_CHANNEL === "web";
  const IS_PLAY_STORE_BUILD = BUILD_CHANNEL === "playstore";
  const IS_APP_STORE_BUILD = BUILD_CHANNEL === "appstore";
  // A touch screen inside the shell means an iPad shell, unless the platform names another
  // desktop system (a Windows or Linux touch screen is not iOS).
  const IS_IOS =
    appleUa ||
    touchMac ||
    (IS_NATIVE_SHELL &&
      touch > 1 &&
      !ua.includes("Android") &&
      !platform.includes("Win") &&
      !platform.includes("Linux"));
  const IS_ANDROID = ua.includes("Android");
  const IS_MOBILE = IS_IOS || IS_ANDROID;
  const IS_MAC = platform.includes("Mac") && !IS_IOS;
  const IS_WINDOWS = platform.includes("Win") && !IS_MOBILE;
  const IS_APPLE_PLATFORM = IS_MAC || IS_IOS;
  const IS_IPAD = IS_IOS && (ua.includes("iPad") || platform.startsWith("iPad") || touchMac);
  const MOD_KEY_LABEL = IS_APPLE_PLATFORM ? "Cmd" : "Ctrl";
  const MOD_KEY_SYMBOL = IS_APPLE_PLATFORM ? "⌘" : "Ctrl";

  let DISTRIBUTION: Distribution;
  if (isDistribution(probe.configuredDistribution) && probe.configuredDistribution !== "unknown") {
    DISTRIBUTION = probe.configuredDistribution;
  } else if (IS_APP_STORE_BUILD) DISTRIBUTION = "mac_appstore";
  else if (IS_WEB_BUILD) DISTRIBUTION = "web";
  else if (IS_PLAY_STORE_BUILD) DISTRIBUTION = "playstore";
  else if (IS_MAC) DISTRIBUTION = "mac_dmg";
  else if (IS_WINDOWS) DISTRIBUTION = "win_exe";
  else DISTRIBUTION = "unknown";

  const IS_MS_STORE_BUILD = DISTRIBUTION === "win_msstore";

  let DEVICE_OS: DeviceOs;
  if (!IS_NATIVE_SHELL) DEVICE_OS = "web";
  else if (ua.includes("Android")) DEVICE_OS = "android";
  else if (appleUa || touchMac) DEVICE_OS = "ios";
  else if (platform.includes("Mac")) DEVICE_OS = "macos";
  else if (platform.includes("Win")) DEVICE_OS = "windows";
  else DEVICE_OS = "linux";

  let STORE_CHANNEL: StoreChannel;
  if (IS_WEB_BUILD) STORE_CHANNEL = "web";
  else if (IS_APP_STORE_BUILD) STORE_CHANNEL = "appstore";
  else if (IS_MS_STORE_BUILD) STORE_CHANNEL = "msstore";
  else if (IS_PLAY_STORE_BUILD) STORE_CHANNEL = "playstore";
  else STORE_CHANNEL = "direct";

  return {
    IS_NATIVE_SHELL,
    BUILD_CHANNEL,
    IS_WEB_BUILD,
    IS_PLAY_STORE_BUILD,
    IS_APP_STORE_BUILD,
    IS_IOS,
    IS_ANDROID,
    IS_MOBILE,
    IS_MAC,
    IS_WINDOWS,
    IS_APPLE_PLATFORM,
    IS_IPAD,
    MOD_KEY_LABEL,
    MOD_KEY_SYMBOL,
    DISTRIBUTION,
    IS_MS_STORE_BUILD,
    DEVICE_OS,
    STORE_CHANNEL,
  };
}

function environmentChannel(): string | undefined {
  const processLike = (globalThis as { process?: { env?: Record<string, string | undefined> } }).process;
  return processLike?.env?.DISTRIBUTION_CHANNEL;
}

/** The probe of the real page: its window, navigator and build configuration. */
export function probeEnvironment(): PlatformProbe {
  const win = typeof window === "undefined" ? undefined : (window as unknown as Record<string, unknown>);
  const nav = typeof navigator === "undefined" ? undefined : navigator;
  return {
    hasShellGlobal: win !== undefined && ("__ZUVO_INTERNALS__" in win || "__ZUVO_IPC__" in win),
    userAgent: nav?.userAgent ?? "",
    platform: nav?.platform ?? "",
    maxTouchPoints: nav?.maxTouchPoints ?? 0,
    configuredChannel: BuildEnv.DISTRIBUTION_CHANNEL,
    environmentChannel: environmentChannel(),
    configuredDistribution: BuildEnv.DISTRIBUTION,
  };
}

const flags = Object.freeze(computePlatformFlags(probeEnvironment()));

export const IS_NATIVE_SHELL = flags.IS_NATIVE_SHELL;
export const BUILD_CHANNEL = flags.BUILD_CHANNEL;
export const IS_WEB_BUILD = flags.IS_WEB_BUILD;
export const IS_PLAY_STORE_BUILD = flags.IS_PLAY_STORE_BUILD;
export const IS_APP_STORE_BUILD = flags.IS_APP_STORE_BUILD;
export const IS_IOS = flags.IS_IOS;
export const IS_ANDROID = flags.IS_ANDROID;
export const IS_MOBILE = flags.IS_MOBILE;
export const IS_MAC = flags.IS_MAC;
export const IS_WINDOWS = flags.IS_WINDOWS;
export const IS_APPLE_PLATFORM = flags.IS_APPLE_PLATFORM;
export const IS_IPAD = flags.IS_IPAD;
export const MOD_KEY_LABEL = flags.MOD_KEY_LABEL;
export const MOD_KEY_SYMBOL = flags.MOD_KEY_SYMBOL;
export const DISTRIBUTION = flags.DISTRIBUTION;
export const IS_MS_STORE_BUILD = flags.IS_MS_STORE_BUILD;
export const DEVICE_OS = flags.DEVICE_OS;
export const STORE_CHANNEL = flags.STORE_CHANNEL;

const NOT_SAFARI = /Chrome|Chromium|CriOS|FxiOS|Edg|OPR|OPiOS/i;

/** A Safari engine browser that is not one of the browsers that also say "Safari". */
export function isSafari(
  userAgent: string = typeof navigator === "undefined" ? "" : navigator.userAgent,
): boolean {
  return /Safari/i.test(userAgent) && !NOT_SAFARI.test(userAgent);
}
