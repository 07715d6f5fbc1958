// @vitest-environment node
import { describe, expect, it } from "vitest";
import { computePlatformFlags, type PlatformProbe } from "../foundation/platform";
import { IPAD, IPHONE, LINUX_WEBKIT, MAC_SAFARI, testProbe, WIN_EDGE } from "../foundation/platformTesting";
import { DEVICE_ID_KEY } from "./constants";
import {
  type AnalyticsPlatform,
  createDeviceIdSource,
  type IdSource,
  iosDeviceFor,
  newDeviceId,
  newEventId,
  platformFor,
  sessionIdFrom,
} from "./envelope";

const probe = testProbe;

describe("PLATFORM", () => {
  it.each<[string, Partial<PlatformProbe>, AnalyticsPlatform, string | undefined]>([
    [
      "the shell on Linux",
      { hasShellGlobal: true, userAgent: LINUX_WEBKIT, platform: "Linux x86_64" },
      "linux",
      undefined,
    ],
    [
      "the shell on Windows",
      { hasShellGlobal: true, userAgent: WIN_EDGE, platform: "Win32" },
      "windows",
      undefined,
    ],
    [
      "the shell on a Mac",
      { hasShellGlobal: true, userAgent: MAC_SAFARI, platform: "MacIntel" },
      "macos",
      undefined,
    ],
    [
      "the shell on an iPhone",
      { hasShellGlobal: true, userAgent: IPHONE, platform: "iPhone", maxTouchPoints: 5 },
      "ios",
      "iphone",
    ],
    [
      "the shell on an iPad",
      { hasShellGlobal: true, userAgent: IPAD, platform: "iPad", maxTouchPoints: 5 },
      "ios",
      "ipad",
    ],
    ["a browser on Linux", { userAgent: LINUX_WEBKIT, platform: "Linux x86_64" }, "web", undefined],
    ["a browser on Windows", { userAgent: WIN_EDGE, platform: "Win32" }, "web", undefined],
    ["a browser on an iPhone", { userAgent: IPHONE, platform: "iPhone", maxTouchPoints: 5 }, "web", "iphone"],
  ])("%s", (_, p, platform, device) => {
    const flags = computePlatformFlags(probe(p));
    expect(platformFor(flags, p.userAgent ?? "")).toBe(platform);
    expect(iosDeviceFor(flags)).toBe(device);
  });
});

const noUuid = (now = 1_700_000_000_000, random = () => 0.5): IdSource => ({
  randomUUID: undefined,
  now: () => now,
  random,
});
const withUuid: IdSource = {
  randomUUID: () => "1b4e28ba-2fa1-41d2-883f-0016d3cca427",
  now: () => 1,
  random: Math.random,
};

describe("ids", () => {
  it("uses random UUIDs, and keeps the fallback formats where there are none", () => {
    expect(sessionIdFrom(withUuid)).toBe("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    expect(newDeviceId(withUuid)).toBe("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    expect(sessionIdFrom(noUuid())).toBe("s_1700000000000");
    expect(newDeviceId(noUuid())).toBe(`zuvo-${(1_700_000_000_000).toString(36)}-iiiiiiii`);
    expect(newDeviceId(noUuid(1, Math.random))).toMatch(/^zuvo-1-[0-9a-z]{8}$/);
    expect(newEventId(noUuid(1, Math.random))).toMatch(
      /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
    );
  });
});

describe("getOrCreateDeviceId", () => {
  const storageOf = (values: Map<string, string>) => ({
    getItem: (k: string) => values.get(k) ?? null,
    setItem: (k: string, v: string) => void values.set(k, v),
  });

  it("makes the id once, stores it and then serves it from memory", () => {
    const values = new Map<string, string>();
    let made = 0;
    const source = createDeviceIdSource(() => storageOf(values), {
      ...withUuid,
      randomUUID: () => `uuid-${++made}`,
    });
    expect(source()).toBe("uuid-1");
    values.set(DEVICE_ID_KEY, "changed");
    expect(source()).toBe("uuid-1");
    expect(values.get(DEVICE_ID_KEY)).toBe("changed");
    expect(made).toBe(1);
  });

  it("reads an id stored by an earlier page", () => {
    const values = new Map([[DEVICE_ID_KEY, "earlier"]]);
    expect(createDeviceIdSource(() => storageOf(values), withUuid)()).toBe("earlier");
  });

  it("is null while storage fails, and recovers once it works", () => {
    let broken = true;
    const values = new Map<string, string>();
    const source = createDeviceIdSource(() => {
      if (broken) throw new Error("SecurityError");
      return storageOf(values);
    }, withUuid);
    expect(source()).toBeNull();
    broken = false;
    expect(source()).toBe("1b4e28ba-2fa1-41d2-883f-0016d3cca427");
    const full = createDeviceIdSource(
      () => ({
        getItem: () => null,
        setItem: () => {
          throw new Error("QuotaExceededError");
        },
      }),
      withUuid,
    );
    expect(full()).toBeNull();
  });
});
