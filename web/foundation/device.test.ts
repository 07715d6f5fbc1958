import { afterEach, describe, expect, it, vi } from "vitest";
import {
  analyticsDeviceProperties,
  applyShellAttributes,
  classifyDevice,
  detectOs,
  dualSplit,
  formFactorFrom,
  isCompactWeb,
  isDualScreen,
  isLikelyFoldable,
  isPhoneOverlay,
  pwaDisplayModeFrom,
  railsAfterOverlayExit,
  shellModeForViewport,
  shellModeForWidth,
  shouldOverlayRails,
} from "./device";

const ANDROID_PHONE =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/131.0 Mobile Safari/537.36";

function setWindowSize(width: number, height: number) {
  Object.defineProperty(window, "innerWidth", { configurable: true, value: width });
  Object.defineProperty(window, "innerHeight", { configurable: true, value: height });
}

afterEach(() => {
  delete (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO;
  for (const name of ["data-zuvo-duo", "data-zuvo-android", "data-zuvo-overlay"]) {
    document.documentElement.removeAttribute(name);
  }
  setWindowSize(1024, 768);
});

describe("device classification", () => {
  it.each([
    [390, 844, "cover"],
    [1024, 768, "multi-panel"],
    [700, 1000, "narrow-tablet"],
    [0, 0, "cover"],
  ] as const)("shellModeForViewport(%i, %i) is %s", (w, h, mode) => {
    expect(shellModeForViewport(w, h)).toBe(mode);
  });

  it("treats a non-finite width as cover", () => {
    expect(shellModeForWidth(Number.NaN)).toBe("cover");
    expect(shellModeForWidth(899)).toBe("narrow-tablet");
  });

  it.each([
    [{ userAgent: "", minSideCssPx: 700, maxSideCssPx: 900, segmentCount: 1 }, true],
    [{ userAgent: "", minSideCssPx: 900, maxSideCssPx: 1440, segmentCount: 1 }, false],
    [
      {
        userAgent: "Mozilla/5.0 (Linux; Android 14; SM-F946B)",
        minSideCssPx: 360,
        maxSideCssPx: 800,
        segmentCount: 1,
      },
      true,
    ],
    [{ userAgent: "Folder app", minSideCssPx: 360, maxSideCssPx: 800, segmentCount: 1 }, false],
    [{ userAgent: "", minSideCssPx: 360, maxSideCssPx: 800, segmentCount: 2 }, true],
  ])("isLikelyFoldable(%o) is %s", (input, expected) => {
    expect(isLikelyFoldable(input)).toBe(expected);
  });

  it("classifies a desktop Windows window without touch", () => {
    const device = classifyDevice({
      userAgent: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) Chrome/131.0 Safari/537.36",
      width: 1440,
      height: 900,
      maxTouchPoints: 0,
      matchMedia: (query) => ({ matches: query === "(pointer: fine)" }),
    });
    expect(device).toEqual({
      os: "other",
      formFactor: "desktop",
      foldable: false,
      androidTabletOrFoldable: false,
      pwaDisplayMode: "browser",
      shellMode: "multi-panel",
      viewportCssPx: { width: 1440, height: 900 },
      segmentCount: 1,
      coarsePointer: false,
    });
    expect(analyticsDeviceProperties(device)).toMatchObject({
      device_os: "other",
      viewport_css_w: 1440,
      shell_mode: "multi-panel",
    });
  });

  it("classifies an Android tablet and an Android phone", () => {
    const tablet = classifyDevice({
      userAgent: "Mozilla/5.0 (Linux; Android 14; Tab)",
      width: 800.4,
      height: 1280,
      maxTouchPoints: 5,
    });
    expect(tablet).toMatchObject({
      os: "android",
      formFactor: "tablet",
      androidTabletOrFoldable: true,
      coarsePointer: true,
      viewportCssPx: { width: 800, height: 1280 },
    });
    expect(
      classifyDevice({ userAgent: ANDROID_PHONE, width: 390, height: 844, maxTouchPoints: 5 }).formFactor,
    ).toBe("phone");
  });

  it.each([
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X) Mobile/15E148", undefined, "ios"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X)", undefined, "other"],
    ["Mozilla/5.0 (X11; Linux x86_64)", "Android", "android"],
  ])("detectOs(%s, %s) is %s", (ua, hint, os) => {
    expect(detectOs(ua, hint)).toBe(os);
  });

  it("names the form factor of touch screens that are not phones or tablets", () => {
    expect(
      formFactorFrom({ os: "other", shellMode: "narrow-tablet", maxTouchPoints: 10, userAgent: "" }),
    ).toBe("tablet");
    expect(formFactorFrom({ os: "other", shellMode: "multi-panel", maxTouchPoints: 10, userAgent: "" })).toBe(
      "desktop",
    );
    expect(formFactorFrom({ os: "other", shellMode: "cover", maxTouchPoints: 0, userAgent: "" })).toBe(
      "desktop",
    );
  });

  it("reads the display mode from the given mode or the media queries", () => {
    expect(pwaDisplayModeFrom(undefined, "minimal-ui")).toBe("standalone");
    expect(pwaDisplayModeFrom((q) => ({ matches: q === "(display-mode: fullscreen)" }))).toBe("standalone");
    expect(pwaDisplayModeFrom(() => ({ matches: false }), "browser")).toBe("browser");
  });
});

describe("responsive helpers", () => {
  it.each([
    [320, 640],
    [390, 844],
    [800, 600],
    [1920, 1080],
  ])("answer false on the desktop at %ix%i", (w, h) => {
    setWindowSize(w, h);
    expect([isPhoneOverlay(), isDualScreen(), shouldOverlayRails(), isCompactWeb()]).toEqual([
      false,
      false,
      false,
      false,
    ]);
    expect(applyShellAttributes()).toBe(false);
    expect(document.documentElement.hasAttribute("data-zuvo-overlay")).toBe(false);
  });

  it("uses the phone overlay on a narrow Android window and marks the root element", () => {
    vi.spyOn(window.navigator, "userAgent", "get").mockReturnValue(ANDROID_PHONE);
    setWindowSize(390, 844);
    expect(applyShellAttributes()).toBe(true);
    expect(document.documentElement.getAttribute("data-zuvo-android")).toBe("1");
    expect(document.documentElement.getAttribute("data-zuvo-overlay")).toBe("phone");
    setWindowSize(1280, 800);
    expect(applyShellAttributes()).toBe(false);
    expect(document.documentElement.hasAttribute("data-zuvo-overlay")).toBe(false);
  });

  it("marks a dual-screen shell and overlays its rails in portrait", () => {
    (window as { __ZUVO_DUO?: unknown }).__ZUVO_DUO = 1;
    setWindowSize(1100, 1400);
    expect(isDualScreen()).toBe(true);
    expect(applyShellAttributes()).toBe(false);
    expect(document.documentElement.getAttribute("data-zuvo-overlay")).toBe("wide");
    expect(shouldOverlayRails()).toBe(true);
  });

  it("splits around the hinge and clamps it into the usable width", () => {
    expect(dualSplit(1200, { start: 580, end: 620 }, { left: 0, right: 0 })).toEqual({
      leftWidth: 580,
      gap: 40,
      rightStart: 620,
      rightWidth: 580,
      usable: true,
    });
    expect(dualSplit(800, { start: 900, end: 900 }, { left: 10, right: 10 })).toMatchObject({
      leftWidth: 780,
      gap: 1,
      rightWidth: 0,
      usable: false,
    });
  });

  it("restores the rails only when Android has just left the overlay", () => {
    const base = {
      isAndroid: true,
      wasOverlay: true,
      isOverlay: false,
      userFoldedChat: false,
      chatCollapsed: true,
    };
    expect(railsAfterOverlayExit(base)).toEqual({
      explorerOpen: true,
      chatCollapsed: false,
      activityCollapsed: true,
    });
    expect(railsAfterOverlayExit({ ...base, userFoldedChat: true })?.chatCollapsed).toBe(true);
    expect(railsAfterOverlayExit({ ...base, isOverlay: true })).toBeNull();
    expect(railsAfterOverlayExit({ ...base, isAndroid: false })).toBeNull();
  });
});
