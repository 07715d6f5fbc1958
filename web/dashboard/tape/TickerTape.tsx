// The scrolling strip of quotes at the top of the dashboard. React only hands it the items; the
// track element is kept by `createTapeTrack`, and the loop pauses while off-screen or hidden.
import { useEffect, useMemo, useRef } from "react";
import { useLocaleStore } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useDashboardStore } from "../index";
import { useMacroPolling, useMacroStore } from "../macro";
import { selectDashboardData } from "../store";
import { extractTickerItems, type MacroTenYear } from "../tickerItems";
import { createTapeTrack, type TapeTrack } from "./track";
import "./tape.css";

/** The share of the strip that must be on screen for the loop to run. */
export const TAPE_VISIBLE_RATIO = 0.01;

export function TickerTape({ macro }: { macro?: MacroTenYear | null }) {
  useMacroPolling();
  const macroData = useMacroStore((state) => state.data);
  const tenYearSource = macro === undefined ? macroData : macro;
  const overview = useDashboardStore(selectDashboardData);
  const locale = useLocaleStore((state) => state.locale);
  const strip = useRef<HTMLDivElement>(null);
  const trackEl = useRef<HTMLDivElement>(null);
  const track = useRef<TapeTrack | null>(null);

  // biome-ignore lint/correctness/useExhaustiveDependencies: the commodity names follow the language
  const items = useMemo(() => extractTickerItems(overview, tenYearSource), [overview, tenYearSource, locale]);

  useEffect(() => {
    const el = trackEl.current;
    if (!el) return;
    const tape = createTapeTrack(el, {
      setTimeout: (callback, ms) => window.setTimeout(callback, ms),
      clearTimeout: (handle) => window.clearTimeout(handle as number),
      requestAnimationFrame: (callback) => window.requestAnimationFrame(callback),
      cancelAnimationFrame: (handle) => window.cancelAnimationFrame(handle as number),
      onOpen: (item) =>
        useLayoutStore.getState().openAssetTab({
          symbol: item.realSymbol,
          name: item.name,
          type: item.type ?? "STOCK",
        }),
    });
    track.current = tape;
    return () => {
      tape.dispose();
      track.current = null;
    };
  }, []);

  useEffect(() => {
    track.current?.update(items);
  }, [items]);

  useEffect(() => {
    const root = strip.current;
    const el = trackEl.current;
    if (!root || !el) return;
    let onScreen = true;
    const apply = () => {
      el.style.animationPlayState = onScreen && document.visibilityState !== "hidden" ? "running" : "paused";
    };
    const observer =
      typeof IntersectionObserver === "function"
        ? new IntersectionObserver(
            (entries) => {
              for (const entry of entries) onScreen = entry.intersectionRatio >= TAPE_VISIBLE_RATIO;
              apply();
            },
            { threshold: [0, TAPE_VISIBLE_RATIO] },
          )
        : null;
    observer?.observe(root);
    document.addEventListener("visibilitychange", apply);
    apply();
    return () => {
      observer?.disconnect();
      document.removeEventListener("visibilitychange", apply);
    };
  }, []);

  return (
    <div ref={strip} className="tk-strip" data-testid="ticker-tape">
      <div ref={trackEl} className="tk-track" />
    </div>
  );
}
