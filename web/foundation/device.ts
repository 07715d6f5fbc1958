// Responsive layout helpers: whether the workspace overlays its rails, uses the phone layout, splits
// around a hinge or uses the compact web layout. The desktop program sets none of the dual-screen or
// mobile signals, so there every helper answers false and the multi-panel layout is used.
import { useEffect, useState } from "react";
import {
  COMPACT_WEB_MAX_CSS_PX,
  DEFAULT_CANVAS_WIDTH,
  DUAL_PANE_MIN_CSS_PX,
  isCoverShaped,
  NARROW_TOUCH_MAX_CSS_PX,
  PHONE_MAX_CSS_PX,
  type ViewportSegment,
  viewportSegments,
} from "./deviceClass";
import { IS_MOBILE, IS_WEB_BUILD } from "./platform";

export * from "./deviceClass";
export * as deviceClassification from "./deviceClass";

const PHONE_QUERY = "(max-width: 519px), (max-height: 519px)";
const POLL_MS = 250;

const win = (): (Window & { __ZUVO_DUO?: unknown }) | undefined =>
  typeof window === "undefined" ? undefined : window;
const root = (): HTMLElement | undefined =>
  typeof document === "undefined" ? undefined : document.documentElement;
const positive = (value: number | undefined): value is number =>
  value !== undefined && Number.isFinite(value) && value > 0;

function matches(query: string): boolean {
  const w = win();
  try {
    return typeof w?.matchMedia === "function" && w.matchMedia(query).matches;
  } catch {
    return false;
  }
}

export function isDualScreen(): boolean {
  const duo = win()?.__ZUVO_DUO;
  return duo === true || (typeof duo === "number" && duo > 0);
}

export function isIpadDevice(): boolean {
  const nav = win()?.navigator;
  if (!nav) return false;
  const ua = nav.userAgent;
  if (ua.includes("iPad")) return true;
  return nav.platform === "MacIntel" && nav.maxTouchPoints > 1 && !/iPhone|iPod/.test(ua);
}

export function isAndroidDevice(): boolean {
  const nav = win()?.navigator as (Navigator & { userAgentData?: { platform?: string } }) | undefined;
  if (!nav) return false;
  return /android/i.test(nav.userAgentData?.platform ?? "") || /android/i.test(nav.userAgent);
}

export function smallestViewportSide(): number {
  const w = win();
  if (!w) return 0;
  const doc = root();
  const candidates = [
    w.innerWidth,
    w.innerHeight,
    w.visualViewport?.width,
    w.visualViewport?.height,
    doc ? Math.min(doc.clientWidth, doc.clientHeight) : undefined,
  ].filter(positive);
  const smallest = candidates.length > 0 ? Math.min(...candidates) : 0;
  if (matches(PHONE_QUERY) && (smallest === 0 || smallest >= PHONE_MAX_CSS_PX)) return PHONE_MAX_CSS_PX - 1;
  return smallest;
}

export function isPhoneOverlay(): boolean {
  const w = win();
  if (!w) return false;
  if (isDualScreen()) {
    if (isIpadDevice()) return false;
    const side = smallestViewportSide();
    if (side > 0 && side < PHONE_MAX_CSS_PX) return true;
    return root()?.getAttribute("data-zuvo-overlay") === "phone";
  }
  if (!isAndroidDevice() || isIpadDevice()) return false;
  const sides = [w.innerWidth, w.innerHeight].filter(positive);
  const smaller = sides.length > 0 ? Math.min(...sides) : 0;
  return (smaller > 0 && smaller < PHONE_MAX_CSS_PX) || isCoverShaped(w.innerWidth, w.innerHeight);
}

export function isDualScreenWide(): boolean {
  return isDualScreen() && !isPhoneOverlay();
}

/** Marks the root element for the stylesheet and the shell; returns whether the phone overlay applies. */
export function applyShellAttributes(): boolean {
  const el = root();
  const phone = isPhoneOverlay();
  if (!el) return phone;
  if (isDualScreen()) {
    el.setAttribute("data-zuvo-duo", "1");
    el.removeAttribute("data-zuvo-android");
    el.setAttribute("data-zuvo-overlay", phone ? "phone" : "wide");
    return phone;
  }
  el.removeAttribute("data-zuvo-duo");
  el.removeAttribute("data-zuvo-strip");
  if (isAndroidDevice()) {
    el.setAttribute("data-zuvo-android", "1");
    if (phone) el.setAttribute("data-zuvo-overlay", "phone");
    else el.removeAttribute("data-zuvo-overlay");
  } else {
    el.removeAttribute("data-zuvo-android");
    el.removeAttribute("data-zuvo-overlay");
  }
  return phone;
}

export function shouldOverlayRails(): boolean {
  const w = win();
  if (!w) return false;
  if (isPhoneOverlay()) return true;
  if (IS_MOBILE && w.innerWidth < NARROW_TOUCH_MAX_CSS_PX) return true;
  if (isDualScreen()) {
    return w.innerHeight > w.innerWidth || root()?.getAttribute("data-zuvo-posture") === "half";
  }
  return false;
}

export function isNarrowTouchLayout(): boolean {
  const w = win();
  if (!w) return false;
  if (isPhoneOverlay()) return true;
  const touch = w.navigator.maxTouchPoints > 0;
  return touch && !isIpadDevice() && w.innerWidth < NARROW_TOUCH_MAX_CSS_PX;
}

export function isCompactWeb(width: number = win()?.innerWidth ?? 0): boolean {
  return IS_WEB_BUILD && width > 0 && width < COMPACT_WEB_MAX_CSS_PX && !isDualScreen() && !isPhoneOverlay();
}

export interface SceneSize {
  canvasWidth: number;
  hingeLeft: number;
  hingeWidth: number;
  insetLeft: number;
  insetRight: number;
}

function cssNumber(name: string): number | undefined {
  const el = root();
  const w = win();
  if (!el || !w) return undefined;
  const value = Number.parseFloat(w.getComputedStyle(el).getPropertyValue(name));
  return Number.isFinite(value) ? value : undefined;
}

export function sceneSize(): SceneSize {
  const w = win();
  const inner = w && positive(w.innerWidth) ? w.innerWidth : undefined;
  const innerHeight = w?.innerHeight ?? 0;
  const scene = cssNumber("--zuvo-scene-width");
  const sceneWidth = positive(scene) ? scene : undefined;
  let canvasWidth: number;
  if (inner !== undefined && Math.min(inner, innerHeight) < PHONE_MAX_CSS_PX) {
    canvasWidth = inner;
  } else if (sceneWidth !== undefined && inner !== undefined && Math.abs(sceneWidth - inner) > 40) {
    canvasWidth = Math.max(sceneWidth, inner);
  } else {
    canvasWidth = sceneWidth ?? inner ?? DEFAULT_CANVAS_WIDTH;
  }
  return {
    canvasWidth,
    hingeLeft: cssNumber("--zuvo-hinge-left") ?? 0,
    hingeWidth: cssNumber("--zuvo-hinge-width") ?? 0,
    insetLeft: cssNumber("--zuvo-inset-left") ?? 0,
    insetRight: cssNumber("--zuvo-inset-right") ?? 0,
  };
}

export interface Hinge {
  start: number;
  end: number;
}

/** The hinge: the gap between the first two viewport segments when there are two, else the shell's variables. */
export function hingeFrom(segments: readonly ViewportSegment[] | null, scene: SceneSize): Hinge {
  if (segments && segments.length === 2) {
    const [first, second] = [...segments].sort((a, b) => a.x - b.x) as [ViewportSegment, ViewportSegment];
    return { start: first.x + first.width, end: second.x };
  }
  return { start: scene.hingeLeft, end: scene.hingeLeft + scene.hingeWidth };
}

export function currentHinge(): Hinge {
  const w = win();
  return hingeFrom(w ? viewportSegments(w) : null, sceneSize());
}

export interface DualSplit {
  leftWidth: number;
  gap: number;
  rightStart: number;
  rightWidth: number;
  /** Both panes are wide enough for a split layout. */
  usable: boolean;
}

export function dualSplit(
  canvasWidth: number,
  hinge: Hinge,
  insets: { left: number; right: number },
): DualSplit {
  const usableStart = Math.max(0, insets.left);
  const usableEnd = Math.max(usableStart, canvasWidth - Math.max(0, insets.right));
  const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));
  const start = clamp(hinge.start, usableStart, usableEnd);
  const end = clamp(hinge.end, start, usableEnd);
  const gap = Math.max(1, end - start);
  const leftWidth = start - usableStart;
  const rightStart = start + gap;
  const rightWidth = Math.max(0, usableEnd - rightStart);
  return {
    leftWidth,
    gap,
    rightStart,
    rightWidth,
    usable: leftWidth >= DUAL_PANE_MIN_CSS_PX && rightWidth >= DUAL_PANE_MIN_CSS_PX,
  };
}

export interface RailRestore {
  explorerOpen: true;
  chatCollapsed: boolean;
  activityCollapsed: true;
}

/** The rail state to restore when an Android device has just left the phone overlay layout; otherwise null. */
export function railsAfterOverlayExit(input: {
  isAndroid: boolean;
  wasOverlay: boolean;
  isOverlay: boolean;
  userFoldedChat: boolean;
  chatCollapsed: boolean;
}): RailRestore | null {
  if (!input.isAndroid || !input.wasOverlay || input.isOverlay) return null;
  return {
    explorerOpen: true,
    chatCollapsed: input.userFoldedChat ? input.chatCollapsed : false,
    activityCollapsed: true,
  };
}

/** Re-evaluates `read` on the given triggers; re-renders only when the answer changed. */
function useWatched<T>(
  read: () => T,
  same: (a: T, b: T) => boolean,
  subscribe: (update: () => void) => () => void,
): T {
  const [value, setValue] = useState(read);
  useEffect(() => {
    const update = () =>
      setValue((previous) => {
        const next = read();
        return same(previous, next) ? previous : next;
      });
    update();
    return subscribe(update);
  }, [read, same, subscribe]);
  return value;
}

function observeRoot(attributes: string[], update: () => void): () => void {
  const el = root();
  if (!el || typeof MutationObserver === "undefined") return () => {};
  const observer = new MutationObserver(update);
  observer.observe(el, { attributes: true, attributeFilter: attributes });
  return () => observer.disconnect();
}

const sameValue = <T>(a: T, b: T) => a === b;
const sameScene = (a: SceneSize, b: SceneSize) =>
  a.canvasWidth === b.canvasWidth &&
  a.hingeLeft === b.hingeLeft &&
  a.hingeWidth === b.hingeWidth &&
  a.insetLeft === b.insetLeft &&
  a.insetRight === b.insetRight;

function subscribeDualScreen(update: () => void): () => void {
  const stopObserving = observeRoot(["data-zuvo-strip", "class"], update);
  const timer = setInterval(update, POLL_MS);
  return () => {
    stopObserving();
    clearInterval(timer);
  };
}

function subscribePhoneOverlay(update: () => void): () => void {
  const w = win();
  if (!w) return () => {};
  w.addEventListener("resize", update);
  w.visualViewport?.addEventListener("resize", update);
  const media = typeof w.matchMedia === "function" ? w.matchMedia(PHONE_QUERY) : undefined;
  media?.addEventListener?.("change", update);
  const stopObserving = observeRoot(["data-zuvo-overlay"], update);
  return () => {
    w.removeEventListener("resize", update);
    w.visualViewport?.removeEventListener("resize", update);
    media?.removeEventListener?.("change", update);
    stopObserving();
  };
}

function subscribeSceneSize(update: () => void): () => void {
  const w = win();
  if (!w) return () => {};
  w.addEventListener("resize", update);
  w.addEventListener("zuvo-insets", update);
  w.visualViewport?.addEventListener("resize", update);
  const stopObserving = observeRoot(["style", "class", "data-zuvo-strip", "data-zuvo-posture"], update);
  const timer = setInterval(update, POLL_MS);
  return () => {
    w.removeEventListener("resize", update);
    w.removeEventListener("zuvo-insets", update);
    w.visualViewport?.removeEventListener("resize", update);
    stopObserving();
    clearInterval(timer);
  };
}

export function useDualScreen(): boolean {
  return useWatched(isDualScreen, sameValue, subscribeDualScreen);
}

export function usePhoneOverlay(): boolean {
  return useWatched(applyShellAttributes, sameValue, subscribePhoneOverlay);
}

export function useSceneSize(): SceneSize {
  return useWatched(sceneSize, sameScene, subscribeSceneSize);
}

export { WebSidebar, type WebSidebarProps, type WebSidebarSide } from "./deviceWebSidebar";
