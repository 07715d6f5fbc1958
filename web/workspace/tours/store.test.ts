import { describe, expect, it } from "vitest";
import { type AdvanceSources, DRAG_ADVANCE_MS, SHORTCUT_ADVANCE_MS, watchAdvance } from "./advance";
import { findTour, getTours, TOUR_IDS, type TourStep } from "./definitions";
import { BOTTOM_MARGIN, CARD_GAP, CARD_WIDTH, cardPosition, EDGE_MARGIN, type Rect } from "./placement";
import { createTourStore, tourDoneKey } from "./store";

function setup(stored: Record<string, string> = {}) {
  const storage = new Map(Object.entries(stored));
  const events: [string, unknown][] = [];
  const store = createTourStore({
    storage: () => ({
      getItem: (key) => storage.get(key) ?? null,
      setItem: (key, value) => void storage.set(key, value),
      removeItem: (key) => void storage.delete(key),
    }),
    emit: (name, params) => events.push([name, params]),
  });
  return { store, storage, events };
}

describe("tour store", () => {
  it("loads what is done, runs a tour to its end and stores it as done", () => {
    const { store, storage, events } = setup({ [tourDoneKey("watchlist")]: "done" });
    expect(store.getState().completed).toEqual({ welcome: false, watchlist: true, "chat-advanced": false });

    store.getState().start("chat-advanced");
    expect(store.getState()).toMatchObject({ status: "running", currentTourId: "chat-advanced", step: 0 });
    store.getState().next();
    store.getState().next("shortcut");
    expect(store.getState().step).toBe(2);
    store.getState().next();
    expect(store.getState()).toMatchObject({ status: "idle", step: 0 });
    expect(store.getState().completed["chat-advanced"]).toBe(true);
    expect(storage.get(tourDoneKey("chat-advanced"))).toBe("done");
    expect(events).toEqual([
      ["tour_started", { tour_id: "chat-advanced" }],
      ["tour_step_shown", { tour_id: "chat-advanced", step: 0 }],
      ["tour_step_advanced", { tour_id: "chat-advanced", step: 0, method: "click" }],
      ["tour_step_shown", { tour_id: "chat-advanced", step: 1 }],
      ["tour_step_advanced", { tour_id: "chat-advanced", step: 1, method: "shortcut" }],
      ["tour_step_shown", { tour_id: "chat-advanced", step: 2 }],
      ["tour_step_advanced", { tour_id: "chat-advanced", step: 2, method: "click" }],
      ["tour_completed", { tour_id: "chat-advanced" }],
    ]);
  });

  it("a skip at step 2 marks the tour done; resetting lets it start again", () => {
    const { store, storage, events } = setup();
    store.getState().start("welcome");
    store.getState().next();
    store.getState().skip();
    expect(store.getState().status).toBe("idle");
    expect(store.getState().completed.welcome).toBe(true);
    expect(storage.get(tourDoneKey("welcome"))).toBe("done");
    expect(events.at(-1)).toEqual(["tour_skipped", { tour_id: "welcome", step: 1, method: "esc" }]);

    store.getState().resetTour("welcome");
    expect(storage.has(tourDoneKey("welcome"))).toBe(false);
    expect(store.getState().completed.welcome).toBe(false);
    store.getState().start("welcome");
    expect(store.getState().status).toBe("running");
    store.getState().resetAll();
    expect(store.getState().status).toBe("idle");
    expect(storage.size).toBe(0);
  });

  it("ignores next and skip while idle, and an unknown tour", () => {
    const { store, events } = setup();
    store.getState().next();
    store.getState().skip();
    store.getState().start("nope" as never);
    expect(store.getState().status).toBe("idle");
    expect(events).toEqual([]);
  });

  it("storage that throws counts as nothing done and loses nothing else", () => {
    const store = createTourStore({
      storage: () => {
        throw new Error("denied");
      },
      emit: () => {},
    });
    expect(store.getState().completed.welcome).toBe(false);
    store.getState().start("watchlist");
    store.getState().skip("click");
    expect(store.getState().completed.watchlist).toBe(true);
  });
});

describe("tour definitions", () => {
  it("every language has the same steps, with its own texts", () => {
    const english = getTours("en");
    for (const locale of ["es", "de", "fr"] as const) {
      const other = getTours(locale);
      expect(
        other.map((t) =>
          t.steps.map((s) => [s.anchor, s.placement, s.advance, s.secondaryLabel === undefined]),
        ),
      ).toEqual(
        english.map((t) =>
          t.steps.map((s) => [s.anchor, s.placement, s.advance, s.secondaryLabel === undefined]),
        ),
      );
      expect(other[0]?.steps[1]?.title).not.toBe(english[0]?.steps[1]?.title);
    }
    expect(getTours("de")).toBe(getTours("de"));
    expect(english.map((t) => t.meta.id)).toEqual([...TOUR_IDS]);
  });
});

const view = { width: 1000, height: 800 };
const at = (rect: Rect, placement: TourStep["placement"], cardHeight = 200) =>
  cardPosition({ rect, placement, viewport: view, cardHeight });

describe("card placement", () => {
  const mid: Rect = { top: 300, left: 400, width: 200, height: 100 };
  it.each([
    ["top", mid, { top: 300 - CARD_GAP - 200, left: 500 - CARD_WIDTH / 2 }],
    ["bottom", mid, { top: 400 + CARD_GAP, left: 500 - CARD_WIDTH / 2 }],
    ["right", mid, { top: 350 - 100, left: 600 + CARD_GAP }],
    ["left", mid, { top: 350 - 100, left: 400 - CARD_GAP - CARD_WIDTH }],
    // At the window's edges the card stays inside it.
    ["left", { top: 300, left: 5, width: 40, height: 40 }, { top: 220, left: EDGE_MARGIN }],
    [
      "right",
      { top: 300, left: 900, width: 90, height: 40 },
      { top: 220, left: view.width - CARD_WIDTH - EDGE_MARGIN },
    ],
    ["top", { top: 0, left: 400, width: 200, height: 30 }, { top: EDGE_MARGIN, left: 340 }],
    [
      "bottom",
      { top: 760, left: 400, width: 200, height: 30 },
      { top: view.height - 200 - BOTTOM_MARGIN, left: 340 },
    ],
  ] as const)("%s of %j sits at %j", (placement, rect, position) => {
    expect(at(rect, placement)).toEqual(position);
  });

  it("centres the card without a rectangle or for a centred step", () => {
    const centre = { top: 300, left: 340 };
    expect(cardPosition({ rect: null, placement: "right", viewport: view, cardHeight: 200 })).toEqual(centre);
    expect(at(mid, "center")).toEqual(centre);
  });
});

function sources(initialChips: string[] = []) {
  const chips = new Set(initialChips);
  const chipListeners = new Set<(n: number) => void>();
  const paletteListeners = new Set<(open: boolean) => void>();
  const advanced: string[] = [];
  const api: AdvanceSources = {
    subscribePalette: (l) => {
      paletteListeners.add(l);
      return () => paletteListeners.delete(l);
    },
    chipCount: () => chips.size,
    subscribeChips: (l) => {
      chipListeners.add(l);
      return () => chipListeners.delete(l);
    },
    advance: (method) => advanced.push(method),
  };
  return {
    api,
    advanced,
    addChip: (symbol: string) => {
      chips.add(symbol);
      for (const l of chipListeners) l(chips.size);
    },
    palette: (open: boolean) => {
      for (const l of paletteListeners) l(open);
    },
  };
}

describe("advance on action", () => {
  const welcome = findTour("welcome", "en");
  const drag = welcome?.steps[1] as TourStep;
  const shortcut = welcome?.steps[3] as TourStep;

  it("a drag step advances 500 ms after the chip count grows", () => {
    vi.useFakeTimers();
    const s = sources(["AAPL"]);
    const stop = watchAdvance(drag, s.api);
    s.addChip("BTC");
    vi.advanceTimersByTime(DRAG_ADVANCE_MS - 1);
    expect(s.advanced).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(s.advanced).toEqual(["drag"]);
    s.addChip("ETH");
    vi.advanceTimersByTime(DRAG_ADVANCE_MS);
    expect(s.advanced).toEqual(["drag"]);
    stop();
    vi.useRealTimers();
  });

  it("BTC already a chip does not advance the drag step", () => {
    vi.useFakeTimers();
    const s = sources(["BTC"]);
    const stop = watchAdvance(drag, s.api);
    s.addChip("BTC");
    vi.advanceTimersByTime(10_000);
    expect(s.advanced).toEqual([]);
    stop();
    vi.useRealTimers();
  });

  it("a shortcut step advances 450 ms after the palette opens, once, and not after disposal", () => {
    vi.useFakeTimers();
    const s = sources();
    const stop = watchAdvance(shortcut, s.api);
    s.palette(false);
    s.palette(true);
    vi.advanceTimersByTime(SHORTCUT_ADVANCE_MS - 1);
    expect(s.advanced).toEqual([]);
    s.palette(false);
    s.palette(true);
    vi.advanceTimersByTime(SHORTCUT_ADVANCE_MS);
    expect(s.advanced).toEqual(["shortcut"]);

    const again = sources();
    const stopAgain = watchAdvance(shortcut, again.api);
    again.palette(true);
    stopAgain();
    vi.advanceTimersByTime(SHORTCUT_ADVANCE_MS);
    expect(again.advanced).toEqual([]);
    stop();
    vi.useRealTimers();
  });

  it("an auto step advances after its time; a plain step never by itself", () => {
    vi.useFakeTimers();
    const s = sources();
    watchAdvance({ ...drag, advance: "auto", autoMs: 900 }, s.api);
    watchAdvance(welcome?.steps[0] as TourStep, s.api);
    vi.advanceTimersByTime(899);
    expect(s.advanced).toEqual([]);
    vi.advanceTimersByTime(10_000);
    expect(s.advanced).toEqual(["auto"]);
    vi.useRealTimers();
  });
});
