// The running tour on screen: a veil with a spotlight on the step's anchor, the card beside it,
// and the watchers that move a step on when the user does what it asks.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { useChatStore } from "../../chat";
import { isDualScreenWide } from "../../foundation/device";
import { emitAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { openDialogCount } from "../../foundation/ui";
import { useCommandPaletteStore } from "../command/paletteStore";
import { useLayoutStore } from "../layout/useLayoutStore";
import { useShortcutSheetStore } from "../shortcuts/sheetStore";
import { watchAdvance } from "./advance";
import { findTour, type TourStep } from "./definitions";
import { useTourStore } from "./index";
import { CARD_WIDTH, cardPosition, type Rect, rectChanged } from "./placement";
import "./tours.css";

/** The workspace settles before the welcome tour starts by itself. */
export const WELCOME_TOUR_DELAY_MS = 1_200;
/** The settings tab is there before it is asked to scroll. */
export const SCROLL_TO_TOURS_DELAY_MS = 250;
/** The card has its new content before its primary button takes the focus. */
export const PRIMARY_FOCUS_DELAY_MS = 60;
export const GHOST_REST_MS = 350;
export const GHOST_TRAVEL_MS = 1_300;
export const GHOST_DROP_MS = 1_500;

const CUTOUT_PAD = 6;
const GLOW_PAD = 3;

function rectOf(selector: string | undefined): Rect | null {
  if (!selector) return null;
  const element = document.querySelector(selector);
  if (!element) return null;
  const r = element.getBoundingClientRect();
  return { top: r.top, left: r.left, width: r.width, height: r.height };
}

/** Follows the selector's box on every frame; the state changes only when the box does. */
function useTrackedRect(selector: string | undefined): Rect | null {
  const [rect, setRect] = useState<Rect | null>(() => rectOf(selector));
  useEffect(() => {
    let last = rectOf(selector);
    setRect(last);
    let frame = requestAnimationFrame(function track() {
      const now = rectOf(selector);
      if (rectChanged(now, last)) {
        last = now;
        setRect(now);
      }
      frame = requestAnimationFrame(track);
    });
    return () => cancelAnimationFrame(frame);
  }, [selector]);
  return rect;
}

const grow = (rect: Rect, by: number): Rect => ({
  top: rect.top - by,
  left: rect.left - by,
  width: rect.width + 2 * by,
  height: rect.height + 2 * by,
});

/** Starts the welcome tour once, a while after the workspace first shows. */
function useAutomaticWelcomeTour() {
  useEffect(() => {
    const tours = useTourStore.getState();
    if (tours.completed.welcome || tours.status === "running" || isDualScreenWide()) return;
    const timer = setTimeout(() => {
      const now = useTourStore.getState();
      if (now.status !== "idle" || isDualScreenWide()) return;
      // Done before it starts: a reload during the tour does not show it again.
      now.markDone("welcome");
      now.start("welcome");
    }, WELCOME_TOUR_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
}

export function TourRunner() {
  useAutomaticWelcomeTour();
  // Owned here, not by the step: the step is gone by the time the settings tab is asked to scroll.
  const scrollTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (scrollTimer.current !== null) clearTimeout(scrollTimer.current);
    },
    [],
  );
  const openSettingsTours = () => {
    useLayoutStore.getState().openSettingsTab();
    if (scrollTimer.current !== null) clearTimeout(scrollTimer.current);
    scrollTimer.current = setTimeout(() => {
      scrollTimer.current = null;
      emitAppEvent("zuvo:scroll-to-tours");
    }, SCROLL_TO_TOURS_DELAY_MS);
  };
  const status = useTourStore((state) => state.status);
  const tourId = useTourStore((state) => state.currentTourId);
  const stepIndex = useTourStore((state) => state.step);
  if (status !== "running" || tourId === null) return null;
  const tour = findTour(tourId);
  const step = tour?.steps[stepIndex];
  if (!tour || !step) return null;
  return (
    <RunningStep
      key={`${tourId}:${stepIndex}`}
      step={step}
      index={stepIndex}
      total={tour.steps.length}
      onFinale={openSettingsTours}
    />
  );
}

function useStepWatchers(step: TourStep) {
  useEffect(
    () =>
      watchAdvance(step, {
        subscribePalette: (listener) =>
          useCommandPaletteStore.subscribe((state, previous) => {
            if (state.open !== previous.open) listener(state.open);
          }),
        chipCount: () => useChatStore.getState().activeTab().currentContext.length,
        subscribeChips: (listener) =>
          useChatStore.subscribe(() => listener(useChatStore.getState().activeTab().currentContext.length)),
        advance: (method) => useTourStore.getState().next(method),
      }),
    [step],
  );
  // Escape skips the tour unless it is closing a dialog (the palette at the ⌘K step) first.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      if (
        openDialogCount() > 0 ||
        useCommandPaletteStore.getState().open ||
        useShortcutSheetStore.getState().open
      ) {
        return;
      }
      useTourStore.getState().skip("esc");
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);
}

function RunningStep({
  step,
  index,
  total,
  onFinale,
}: {
  step: TourStep;
  index: number;
  total: number;
  onFinale: () => void;
}) {
  const t = useT();
  useStepWatchers(step);
  const rect = useTrackedRect(step.anchor);
  const secondary = useTrackedRect(step.secondaryAnchor);
  const card = useRef<HTMLDivElement>(null);
  const primary = useRef<HTMLButtonElement>(null);
  const [cardHeight, setCardHeight] = useState(180);
  const [viewport, setViewport] = useState({ width: window.innerWidth, height: window.innerHeight });

  useLayoutEffect(() => {
    const height = card.current?.offsetHeight ?? 0;
    if (height > 0 && height !== cardHeight) setCardHeight(height);
  });
  useEffect(() => {
    const onResize = () => setViewport({ width: window.innerWidth, height: window.innerHeight });
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  useEffect(() => {
    const timer = setTimeout(() => primary.current?.focus(), PRIMARY_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const onPrimary = () => {
    if (index === total - 1 && step.finaleAction === "open-settings-tours") onFinale();
    useTourStore.getState().next("click");
  };
  const skip = () => useTourStore.getState().skip("click");

  const centred = rect === null || step.placement === "center";
  const position = cardPosition({ rect, placement: step.placement, viewport, cardHeight });
  const passThrough = step.advance === "drag" || step.advance === "shortcut";
  const hole = rect ? grow(rect, CUTOUT_PAD) : null;

  return (
    <div className="fixed inset-0 z-[190]" data-testid="tour-runner">
      {hole ? (
        <Spotlight hole={hole} viewport={viewport} passThrough={passThrough} />
      ) : (
        <div className="absolute inset-0 bg-black/70" data-testid="tour-veil" />
      )}
      {secondary ? (
        <div
          aria-hidden="true"
          className="zuvo-tour-dash pointer-events-none absolute rounded-lg border-2 border-dashed border-amber-300"
          style={boxStyle(grow(secondary, GLOW_PAD))}
        />
      ) : null}
      {step.showDragGhost && rect && secondary ? <DragGhost from={rect} to={secondary} /> : null}
      <div
        ref={card}
        role="dialog"
        aria-modal="false"
        aria-labelledby="zuvo-tour-title"
        data-testid="tour-card"
        data-centred={centred ? "true" : "false"}
        className="absolute rounded-xl border border-stone-700 bg-stone-900 p-4 text-stone-100 shadow-2xl"
        style={{ width: CARD_WIDTH, top: position.top, left: position.left }}
      >
        <button
          type="button"
          aria-label={t("onboarding.tour.skip")}
          className="absolute right-2 top-2 rounded px-1 text-stone-400 hover:text-stone-100"
          onClick={skip}
          data-testid="tour-close"
        >
          ×
        </button>
        <h2 id="zuvo-tour-title" className="pr-6 text-sm font-semibold">
          {step.title}
        </h2>
        <p aria-live="polite" className="mt-2 text-xs leading-relaxed text-stone-300">
          {step.body}
        </p>
        <div className="mt-4 flex items-center justify-between gap-2">
          <span
            role="img"
            className="flex items-center gap-1"
            aria-label={t("onboarding.tour.step", { current: index + 1, total })}
          >
            {Array.from({ length: total }, (_, i) => (
              <span
                // biome-ignore lint/suspicious/noArrayIndexKey: the dots are positions.
                key={i}
                className={`h-1.5 w-1.5 rounded-full ${i === index ? "bg-amber-400" : "bg-stone-600"}`}
              />
            ))}
          </span>
          <span className="flex gap-2">
            {step.secondaryLabel ? (
              <button
                type="button"
                className="rounded-md px-2 py-1 text-xs text-stone-300 hover:bg-stone-800"
                onClick={skip}
                data-testid="tour-secondary"
              >
                {step.secondaryLabel}
              </button>
            ) : null}
            <button
              ref={primary}
              type="button"
              className="rounded-md bg-amber-500 px-3 py-1 text-xs font-semibold text-stone-950 hover:bg-amber-400"
              onClick={onPrimary}
              data-testid="tour-primary"
            >
              {step.primaryLabel}
            </button>
          </span>
        </div>
      </div>
    </div>
  );
}

const boxStyle = (rect: Rect) => ({ top: rect.top, left: rect.left, width: rect.width, height: rect.height });

/** The veil with a rounded hole; the four blockers around it take the clicks outside the hole. */
function Spotlight({
  hole,
  viewport,
  passThrough,
}: {
  hole: Rect;
  viewport: { width: number; height: number };
  passThrough: boolean;
}) {
  const right = hole.left + hole.width;
  const bottom = hole.top + hole.height;
  const blockers: Rect[] = [
    { top: 0, left: 0, width: viewport.width, height: Math.max(0, hole.top) },
    { top: bottom, left: 0, width: viewport.width, height: Math.max(0, viewport.height - bottom) },
    { top: hole.top, left: 0, width: Math.max(0, hole.left), height: hole.height },
    { top: hole.top, left: right, width: Math.max(0, viewport.width - right), height: hole.height },
  ];
  return (
    <>
      <div
        aria-hidden="true"
        data-testid="tour-spotlight"
        className="zuvo-tour-move pointer-events-none absolute rounded-lg"
        style={{ ...boxStyle(hole), boxShadow: "0 0 0 9999px rgba(0, 0, 0, 0.65)" }}
      />
      <div
        aria-hidden="true"
        className="zuvo-tour-glow zuvo-tour-move pointer-events-none absolute rounded-[11px] border-2 border-amber-400"
        style={boxStyle(grow(hole, GLOW_PAD))}
      />
      {blockers.map((box, i) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: four fixed sides.
        <div key={i} className="absolute" style={boxStyle(box)} />
      ))}
      {passThrough ? null : (
        <div className="absolute" style={boxStyle(hole)} data-testid="tour-hole-blocker" />
      )}
    </>
  );
}

/** The pointer that shows the drag: rests, travels to the chat, then drops BTC into its context. */
function DragGhost({ from, to }: { from: Rect; to: Rect }) {
  const [phase, setPhase] = useState<"rest" | "travel">("rest");
  useEffect(() => {
    const travel = setTimeout(() => setPhase("travel"), GHOST_REST_MS);
    const drop = setTimeout(
      () => useChatStore.getState().addContext({ symbol: "BTC", name: "Bitcoin", type: "CRYPTO" }),
      GHOST_REST_MS + GHOST_DROP_MS,
    );
    return () => {
      clearTimeout(travel);
      clearTimeout(drop);
    };
  }, []);
  const start = { x: from.left + from.width / 2, y: from.top + from.height / 2 };
  const end = { x: to.left + 28, y: to.top + to.height / 2 };
  const at = phase === "rest" ? start : end;
  return (
    <div
      aria-hidden="true"
      data-testid="tour-drag-ghost"
      className="pointer-events-none absolute flex items-center gap-1 rounded-md bg-stone-800 px-2 py-1 text-xs text-stone-100 shadow-lg"
      style={{
        left: at.x,
        top: at.y,
        transition:
          phase === "travel"
            ? `left ${GHOST_TRAVEL_MS}ms ease-in-out, top ${GHOST_TRAVEL_MS}ms ease-in-out`
            : "none",
      }}
    >
      <span>➤</span>
      <span>BTC · Bitcoin</span>
    </div>
  );
}
