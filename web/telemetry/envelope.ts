// The common envelope of usage events: what the page is (platform, version, session) and the ids
// that tie events together. Computed once when the module loads.
import { BuildEnv } from "../foundation/buildEnv";
import { getLocale } from "../foundation/i18n";
import {
  DEVICE_OS,
  IS_IOS,
  IS_IPAD,
  IS_NATIVE_SHELL,
  type PlatformFlags,
  STORE_CHANNEL,
} from "../foundation/platform";
import { DEVICE_ID_KEY } from "./constants";
import { type Metadata, scrubPiiClient } from "./scrub";

export type AnalyticsPlatform = "ios" | "windows" | "linux" | "macos" | "web";
export type IosDevice = "ipad" | "iphone";

/**
 * Inside the shell: iOS, Windows (by the user agent), Linux, else macOS; outside it "web".
 */
export function platformFor(
  flags: Pick<PlatformFlags, "IS_NATIVE_SHELL" | "IS_IOS" | "DEVICE_OS">,
  userAgent: string,
): AnalyticsPlatform {
  if (!flags.IS_NATIVE_SHELL) return "web";
  if (flags.IS_IOS) return "ios";
  if (userAgent.includes("Win")) return "windows";
  if (flags.DEVICE_OS === "linux") return "linux";
  return "macos";
}

export function iosDeviceFor(flags: Pick<PlatformFlags, "IS_IOS" | "IS_IPAD">): IosDevice | undefined {
  if (!flags.IS_IOS) return undefined;
  return flags.IS_IPAD ? "ipad" : "iphone";
}

/** What the id makers need of the environment; `randomUUID` is missing outside secure contexts. */
export interface IdSource {
  randomUUID?: (() => string) | undefined;
  now: () => number;
  random: () => number;
}

export const defaultIdSource = (): IdSource => {
  const crypto = globalThis.crypto as Crypto | undefined;
  return {
    randomUUID: typeof crypto?.randomUUID === "function" ? () => crypto.randomUUID() : undefined,
    now: Date.now,
    random: Math.random,
  };
};

export function sessionIdFrom(ids: IdSource): string {
  return ids.randomUUID ? ids.randomUUID() : `s_${ids.now()}`;
}

function base36(count: number, random: () => number): string {
  let out = "";
  for (let i = 0; i < count; i++) out += Math.floor(random() * 36).toString(36);
  return out;
}

export function newDeviceId(ids: IdSource): string {
  return ids.randomUUID ? ids.randomUUID() : `zuvo-${ids.now().toString(36)}-${base36(8, ids.random)}`;
}

/** A random UUID; where the platform has none, one of the same form from the plain generator. */
export function newEventId(ids: IdSource): string {
  if (ids.randomUUID) return ids.randomUUID();
  const hex = (count: number) => {
    let out = "";
    for (let i = 0; i < count; i++) out += Math.floor(ids.random() * 16).toString(16);
    return out;
  };
  const variant = (8 + Math.floor(ids.random() * 4)).toString(16);
  return `${hex(8)}-${hex(4)}-4${hex(3)}-${variant}${hex(3)}-${hex(12)}`;
}

/**
 * The device id kept in storage: read, else made and written once, then served from memory.
 * Null while the storage cannot be read or written.
 */
export function createDeviceIdSource(
  storage: () => Pick<Storage, "getItem" | "setItem"> | null,
  ids: IdSource,
): () => string | null {
  let cached: string | null = null;
  return () => {
    if (cached !== null) return cached;
    try {
      const store = storage();
      if (!store) return null;
      const stored = store.getItem(DEVICE_ID_KEY);
      if (stored) {
        cached = stored;
        return stored;
      }
      const made = newDeviceId(ids);
      store.setItem(DEVICE_ID_KEY, made);
      cached = made;
      return made;
    } catch {
      return null;
    }
  };
}

export const APP_VERSION: string = BuildEnv.APP_VERSION || "dev";
export const PLATFORM: AnalyticsPlatform = platformFor(
  { IS_NATIVE_SHELL, IS_IOS, DEVICE_OS },
  typeof navigator === "undefined" ? "" : navigator.userAgent,
);
export const IOS_DEVICE: IosDevice | undefined = iosDeviceFor({ IS_IOS, IS_IPAD });
export const SESSION_ID: string = sessionIdFrom(defaultIdSource());
export const CHANNEL = STORE_CHANNEL;

export const getOrCreateDeviceId: () => string | null = createDeviceIdSource(
  () => (typeof window === "undefined" ? null : window.localStorage),
  defaultIdSource(),
);

/** The envelope of a surface's event, with the caller's metadata scrubbed. */
export function buildEnvelope(surface: string, action: string, meta?: Metadata | null): Metadata {
  const envelope: Metadata = { surface, action, locale: getLocale(), platform: PLATFORM };
  if (IOS_DEVICE) envelope.device = IOS_DEVICE;
  envelope.sessionId = SESSION_ID;
  envelope.appVersion = APP_VERSION;
  return Object.assign(envelope, scrubPiiClient(meta ?? {}));
}
