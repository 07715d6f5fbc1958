// Device classification: what kind of screen the page is on, as pure functions of what the browser
// reports. Reported with analytics events; the layout decisions live in the responsive helpers.

export const COVER_MAX_CSS_PX = 600;
export const TABLET_MAX_CSS_PX = 900;
export const PHONE_MAX_CSS_PX = 520;
export const NARROW_TOUCH_MAX_CSS_PX = 600;
export const COMPACT_WEB_MAX_CSS_PX = 768;
export const DUAL_PANE_MIN_CSS_PX = 220;
export const DEFAULT_CANVAS_WIDTH = 890;

export type DeviceOsClass = "android" | "ios" | "other";
export type FormFactor = "phone" | "tablet" | "desktop";
export type PwaDisplayMode = "standalone" | "browser";
export type ShellMode = "cover" | "narrow-tablet" | "multi-panel";
export type MediaMatcher = (query: string) => { matches: boolean };

export interface DeviceClass {
  os: DeviceOsClass;
  formFactor: FormFactor;
  foldable: boolean;
  androidTabletOrFoldable: boolean;
  pwaDisplayMode: PwaDisplayMode;
  shellMode: ShellMode;
  viewportCssPx: { width: number; height: number };
  segmentCount: number;
  coarsePointer: boolean;
}

export interface ViewportSegment {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function shellModeForWidth(width: number): ShellMode {
  if (!Number.isFinite(width) || width < COVER_MAX_CSS_PX) return "cover";
  if (width < TABLET_MAX_CSS_PX) return "narrow-tablet";
  return "multi-panel";
}

/** True for a tall, narrow screen: short side above 0 and below 1,000, long side at least twice it. */
export function isCoverShaped(width: number, height: number): boolean {
  const short = Math.min(width, height);
  const long = Math.max(width, height);
  return short > 0 && short < 1000 && long >= 2 * short;
}

export function shellModeForViewport(width: number, height: number): ShellMode {
  return isCoverShaped(width, height) ? "cover" : shellModeForWidth(width);
}

const STANDALONE_MODES = ["standalone", "fullscreen", "minimal-ui"];

export function pwaDisplayModeFrom(
  matchMedia: MediaMatcher | undefined,
  displayMode?: string,
): PwaDisplayMode {
  if (displayMode && STANDALONE_MODES.includes(displayMode)) return "standalone";
  if (matchMedia) {
    for (const mode of STANDALONE_MODES) {
      try {
        if (matchMedia(`(display-mode: ${mode})`).matches) return "standalone";
      } catch {
        // A matcher that cannot parse the query answers nothing.
      }
    }
  }
  return "browser";
}

export function detectOs(userAgent: string, platformHint?: string): DeviceOsClass {
  if (/android/i.test(platformHint ?? "") || /android/i.test(userAgent)) return "android";
  if (/iPad|iPhone|iPod/.test(userAgent)) return "ios";
  if (userAgent.includes("Macintosh") && userAgent.includes("Mobile")) return "ios";
  return "other";
}

const FOLDABLE_UA = /\bSM-F[789]|\b(?:Pixel 9 Pro Fold|Pixel Fold|Foldable|Fold)\b/i;

export function isLikelyFoldable(input: {
  userAgent: string;
  minSideCssPx: number;
  maxSideCssPx: number;
  segmentCount: number;
}): boolean {
  if (FOLDABLE_UA.test(input.userAgent) || input.segmentCount >= 2) return true;
  const { minSideCssPx: short, maxSideCssPx: long } = input;
  if (short <= 0) return false;
  const ratio = long / short;
  return ratio >= 1.05 && ratio <= 1.45 && short >= 600 && long >= 700;
}

export function formFactorFrom(input: {
  os: DeviceOsClass;
  shellMode: ShellMode;
  maxTouchPoints: number;
  userAgent: string;
}): FormFactor {
  const touch = input.maxTouchPoints > 0;
  if (input.shellMode === "cover") return input.os !== "other" || touch ? "phone" : "desktop";
  if (input.os !== "other" || (/android/i.test(input.userAgent) && touch)) return "tablet";
  if (input.shellMode === "multi-panel" && !touch) return "desktop";
  if (input.shellMode === "narrow-tablet" && touch) return "tablet";
  return "desktop";
}

const cssPx = (value: number): number => (Number.isFinite(value) ? Math.max(0, Math.round(value)) : 0);

function mediaMatches(matchMedia: MediaMatcher | undefined, query: string): boolean {
  try {
    return matchMedia?.(query).matches ?? false;
  } catch {
    return false;
  }
}

export function classifyDevice(input: {
  userAgent: string;
  width: number;
  height: number;
  maxTouchPoints: number;
  matchMedia?: MediaMatcher;
  displayMode?: string;
  uaDataPlatform?: string;
  segments?: readonly ViewportSegment[] | null;
}): DeviceClass {
  const os = detectOs(input.userAgent, input.uaDataPlatform);
  const width = cssPx(input.width);
  const height = cssPx(input.height);
  const shellMode = shellModeForViewport(width, height);
  const segmentCount = input.segments && input.segments.length > 0 ? input.segments.length : 1;
  const foldable = isLikelyFoldable({
    userAgent: input.userAgent,
    minSideCssPx: Math.min(width, height),
    maxSideCssPx: Math.max(width, height),
    segmentCount,
  });
  const formFactor = formFactorFrom({
    os,
    shellMode,
    maxTouchPoints: input.maxTouchPoints,
    userAgent: input.userAgent,
  });
  const touch = input.maxTouchPoints > 0;
  const coarsePointer = touch || mediaMatches(input.matchMedia, "(pointer: coarse)");
  return {
    os,
    formFactor,
    foldable,
    androidTabletOrFoldable: os === "android" && (formFactor === "tablet" || foldable),
    pwaDisplayMode: pwaDisplayModeFrom(input.matchMedia, input.displayMode),
    shellMode,
    viewportCssPx: { width, height },
    segmentCount,
    coarsePointer,
  };
}

interface NavigatorWithHints {
  userAgent: string;
  maxTouchPoints?: number;
  userAgentData?: { platform?: string };
}

/** The segments of a folded or dual screen, from whichever viewport interface the browser offers. */
export function viewportSegments(win: Window): readonly ViewportSegment[] | null {
  const holder = win as unknown as {
    visualViewport?: { segments?: readonly ViewportSegment[] } | null;
    viewport?: { segments?: readonly ViewportSegment[] };
  };
  return holder.viewport?.segments ?? holder.visualViewport?.segments ?? null;
}

export function classifyWindow(win: Window): DeviceClass {
  const nav = win.navigator as unknown as NavigatorWithHints;
  return classifyDevice({
    userAgent: nav.userAgent,
    width: win.innerWidth,
    height: win.innerHeight,
    maxTouchPoints: nav.maxTouchPoints ?? 0,
    matchMedia: typeof win.matchMedia === "function" ? (query) => win.matchMedia(query) : undefined,
    uaDataPlatform: nav.userAgentData?.platform,
    segments: viewportSegments(win),
  });
}

export function analyticsDeviceProperties(device: DeviceClass) {
  return {
    device_os: device.os,
    device_form_factor: device.formFactor,
    device_foldable: device.foldable,
    android_tablet_or_foldable: device.androidTabletOrFoldable,
    pwa_display_mode: device.pwaDisplayMode,
    shell_mode: device.shellMode,
    viewport_css_w: device.viewportCssPx.width,
    viewport_css_h: device.viewportCssPx.height,
    viewport_segment_count: device.segmentCount,
  };
}
