// Where an inline chart is drawn: a small surface over the chart library that takes whole drawings
// (candles, volume and lines, or percentage lines). Components get the factory from a context, so
// tests count the surfaces made and removed without a canvas.
import {
  CandlestickSeries,
  createChart,
  HistogramSeries,
  type IChartApi,
  type IPriceLine,
  type ISeriesApi,
  LineSeries,
  LineStyle,
  type SeriesDefinition,
  type SeriesPartialOptionsMap,
  type SeriesType,
  type UTCTimestamp,
} from "lightweight-charts";
import { createContext, type RefObject, useCallback, useContext, useEffect, useRef, useState } from "react";
import { intlLocaleTag } from "../../foundation/format";
import { CHART_COLORS, CHART_THEME } from "../../foundation/format/constants";
import { getLocale } from "../../foundation/i18n";
import { IdleQueue, pageIdleTime } from "./idleQueue";
import { followSize, type WholeSize, wholeSize } from "./sizes";
import { Spares } from "./spares";
import type { Candle, LinePoint } from "./transforms";

export interface LineSpec {
  name: string;
  color: string;
  data: LinePoint[];
  /** Overlays share the price scale; oscillators go on their own "indicators" scale. */
  scale: "price" | "indicators";
}

export interface PriceDrawing {
  candles: Candle[];
  volumes: (LinePoint & { color: string })[];
  lines: LineSpec[];
}

export interface PercentDrawing {
  series: { symbol: string; color: string; points: LinePoint[] }[];
}

export interface ChartSurface {
  drawPrice(drawing: PriceDrawing): void;
  drawPercent(drawing: PercentDrawing): void;
  remove(): void;
}

/**
 * Makes a surface in `container`. A surface that draws later than it is asked to hands a failure
 * to `fail`; one that draws when asked throws.
 */
export type ChartFactory = (container: HTMLElement, fail: (error: unknown) => void) => ChartSurface;

const at = (time: number) => time as UTCTimestamp;
const percentLabel = (v: number) => (v === 0 ? "0%" : `${v.toFixed(Math.abs(v) < 10 ? 2 : 1)}%`);

/** Charts kept off the page for the next one; with the six drawn, at most eight are kept. */
const SPARE_CHARTS = 2;

const DEFINITIONS = {
  candles: CandlestickSeries,
  volume: HistogramSeries,
  line: LineSeries,
} as const;

/** One series of a drawing: what it is, where it is scaled, how it looks and what it shows. */
interface SeriesSpec {
  kind: keyof typeof DEFINITIONS;
  scale: string;
  options: SeriesPartialOptionsMap[SeriesType];
  data: { time: UTCTimestamp }[];
  zeroLine: boolean;
}

interface DrawnSeries {
  kind: SeriesSpec["kind"];
  scale: string;
  looks: string;
  series: ISeriesApi<SeriesType>;
  zeroLine: IPriceLine | null;
}

/** A chart of the library in a box of its own, which moves between containers. */
interface MadeChart {
  box: HTMLDivElement;
  chart: IChartApi;
  drawn: DrawnSeries[];
  size: WholeSize;
  locale: string;
}

/** A spare is made ahead only in an idle period at least this long: making one takes about that. */
const IDLE_MS_TO_MAKE_SPARE = 30;

/** Chart work waits for an idle period at least this long: drawing a chart takes about that. */
const IDLE_MS_FOR_CHART_WORK = 8;

/** On a busy page, chart work waits this long at most for an idle period long enough. */
const CHART_WORK_WAIT_MS = 300;

/** The size and language of the chart drawn last: spares made ahead are made like it. */
let lastDrawn: { size: WholeSize; locale: string } | null = null;

/**
 * Where charts are drawn before they are shown, and where spares made ahead wait. Laid out like the
 * page, so their canvases keep their size and what was painted in them, and never painted on screen.
 */
let lot: HTMLDivElement | null = null;

function parkingLot(): HTMLDivElement {
  if (lot?.isConnected) return lot;
  lot = document.createElement("div");
  lot.setAttribute("aria-hidden", "true");
  lot.dataset.testid = "chart-parking";
  Object.assign(lot.style, {
    position: "fixed",
    left: "0",
    top: "0",
    width: "0",
    height: "0",
    overflow: "hidden",
    visibility: "hidden",
    pointerEvents: "none",
    contain: "strict",
  });
  document.body.appendChild(lot);
  return lot;
}

/**
 * Moves a chart's box into the lot, where `like` (a card's container) is: a canvas at another
 * fraction of a pixel may have another size in device pixels, and would be painted again when
 * moved into the card.
 */
function park(box: HTMLElement, size: WholeSize, like?: HTMLElement): void {
  const { left, top } = like?.getBoundingClientRect() ?? { left: 0, top: 0 };
  Object.assign(box.style, {
    position: "absolute",
    left: `${left}px`,
    top: `${top}px`,
    width: `${size.width}px`,
    height: `${size.height}px`,
  });
  const here = parkingLot();
  if (box.parentElement !== here) here.appendChild(box);
}

/**
 * Moves a chart's box from the lot into `container`, and lays it out there at once: done in the
 * idle period it is shown in, not in the list's next frame.
 */
function show(made: MadeChart, container: HTMLElement): void {
  Object.assign(made.box.style, { position: "", left: "", top: "", width: "", height: "100%" });
  container.appendChild(made.box);
  made.box.getBoundingClientRect();
}

/** A chart of the library in a box of its own, in the lot where `like` is. */
function makeChart(size: WholeSize, locale: string, like?: HTMLElement): MadeChart {
  const box = document.createElement("div");
  // The chart lives in a tree of its own: the style element the library adds for its logo then
  // restyles only that tree, where in the page's it made the whole page's style sheets be looked
  // at again each time a chart came or went.
  const inner = document.createElement("div");
  inner.style.height = "100%";
  box.attachShadow({ mode: "open" }).appendChild(inner);
  park(box, size, like);
  const chart = createChart(inner, {
    ...CHART_THEME,
    layout: { ...CHART_THEME.layout, background: { ...CHART_THEME.layout.background } },
    ...size,
    handleScroll: false,
    handleScale: false,
    localization: { locale },
  } as Parameters<typeof createChart>[1]);
  return { box, chart, drawn: [], size, locale };
}

function discard(made: MadeChart): void {
  made.chart.remove();
  made.box.remove();
}

const idleTime = pageIdleTime(CHART_WORK_WAIT_MS);

/** Charts' first drawings, and removals of charts not kept: one an idle period. */
const idleWork = new IdleQueue(idleTime, IDLE_MS_FOR_CHART_WORK, CHART_WORK_WAIT_MS);

const spares = new Spares<MadeChart>(
  SPARE_CHARTS,
  // Removing a chart costs about as much as drawing one. It waits out of sight until then.
  (made) => idleWork.add(() => discard(made)),
  // Without idle callbacks (some web views) no spare is made ahead.
  typeof requestIdleCallback === "function"
    ? {
        make: () => {
          if (!lastDrawn) return null;
          const made = makeChart(lastDrawn.size, lastDrawn.locale);
          // Painted now, in its idle period, not by the library in the list's next frame.
          paintNow(made);
          return made;
        },
        idle: idleTime,
        minIdleMs: IDLE_MS_TO_MAKE_SPARE,
      }
    : undefined,
);

/** A spare at `size`, or a new chart, in the lot where `container` is. */
function chartLike(container: HTMLElement, size: WholeSize, locale: string): MadeChart {
  lastDrawn = { size, locale };
  const spare = spares.take();
  if (!spare) return makeChart(size, locale, container);
  // The pointer left with the card it was taken from, without the chart seeing it go.
  spare.chart.clearCrosshairPosition();
  if (spare.size.width !== size.width || spare.size.height !== size.height) {
    spare.chart.resize(size.width, size.height);
    spare.size = size;
  }
  park(spare.box, size, container);
  if (spare.locale !== locale) {
    spare.chart.applyOptions({ localization: { locale } });
    spare.locale = locale;
  }
  return spare;
}

/**
 * Paints a chart now rather than in the library's next animation frame. The library paints at once
 * only on a resize that changes its size, so it is resized twice.
 */
function paintNow(made: MadeChart): void {
  const { width, height } = made.size;
  made.chart.resize(width, height + 2);
  made.chart.resize(width, height, true);
}

/**
 * Draws `specs` with the series the chart already has where they are of the same kind on the same
 * scale: new data, and new looks only where the looks changed. The rest are removed or added.
 */
function drawSeries(made: MadeChart, specs: readonly SeriesSpec[]): void {
  const { chart } = made;
  const next: DrawnSeries[] = [];
  specs.forEach((spec, i) => {
    const looks = JSON.stringify(spec.options);
    let drawn = made.drawn[i];
    if (drawn && (drawn.kind !== spec.kind || drawn.scale !== spec.scale)) {
      chart.removeSeries(drawn.series);
      drawn = undefined;
    }
    if (!drawn) {
      drawn = {
        kind: spec.kind,
        scale: spec.scale,
        looks,
        series: chart.addSeries(DEFINITIONS[spec.kind] as SeriesDefinition<SeriesType>, spec.options),
        zeroLine: null,
      };
    } else if (drawn.looks !== looks) {
      drawn.series.applyOptions(spec.options);
      drawn.looks = looks;
    }
    drawn.series.setData(spec.data);
    if (spec.zeroLine && !drawn.zeroLine) {
      drawn.zeroLine = drawn.series.createPriceLine({
        price: 0,
        color: CHART_COLORS.fgDim,
        lineWidth: 1,
        lineStyle: LineStyle.Dashed,
        axisLabelVisible: false,
      });
    } else if (!spec.zeroLine && drawn.zeroLine) {
      drawn.series.removePriceLine(drawn.zeroLine);
      drawn.zeroLine = null;
    }
    next.push(drawn);
  });
  for (const extra of made.drawn.slice(specs.length)) chart.removeSeries(extra.series);
  made.drawn = next;
  chart.timeScale().fitContent();
}

function priceSpecs({ candles, volumes, lines }: PriceDrawing): SeriesSpec[] {
  const specs: SeriesSpec[] = [
    {
      kind: "candles",
      scale: "right",
      options: {
        upColor: CHART_COLORS.green,
        downColor: CHART_COLORS.red,
        wickUpColor: CHART_COLORS.green,
        wickDownColor: CHART_COLORS.red,
        borderVisible: false,
      },
      data: candles.map((c) => ({ ...c, time: at(c.time) })),
      zeroLine: false,
    },
  ];
  if (volumes.length > 0) {
    specs.push({
      kind: "volume",
      scale: "volume",
      options: { priceScaleId: "volume", priceFormat: { type: "volume" } },
      data: volumes.map((v) => ({ ...v, time: at(v.time) })),
      zeroLine: false,
    });
  }
  for (const line of lines) {
    const indicators = line.scale === "indicators";
    specs.push({
      kind: "line",
      scale: indicators ? "indicators" : "right",
      options: {
        color: line.color,
        lineWidth: 1,
        priceLineVisible: false,
        lastValueVisible: false,
        ...(indicators ? { priceScaleId: "indicators" } : {}),
      },
      data: line.data.map((p) => ({ ...p, time: at(p.time) })),
      zeroLine: false,
    });
  }
  return specs;
}

function percentSpecs({ series }: PercentDrawing): SeriesSpec[] {
  // Its own kind of scale: the formatter makes these lines unlike price lines on the same scale.
  return series.map((s, index) => ({
    kind: "line",
    scale: "percent",
    options: {
      color: s.color,
      lineWidth: 2,
      priceLineVisible: false,
      priceFormat: { type: "custom", formatter: percentLabel, minMove: 0.01 },
    },
    data: s.points.map((p) => ({ ...p, time: at(p.time) })),
    zeroLine: index === 0,
  }));
}

/**
 * The chart library's surface: fitted content, no scrolling or zooming, width from the container.
 * Its first drawing is made and painted off the page in an idle period, and shown once painted;
 * later ones are drawn at once. A removed surface's chart is kept as a spare while there are few.
 */
export const lightweightChartFactory: ChartFactory = (container, fail) => {
  let size = wholeSize(container);
  const locale = intlLocaleTag(getLocale()) ?? "en-US";
  /** The chart, once its first drawing is being made; shown in `container` unless `broken`. */
  let made: MadeChart | null = null;
  let removed = false;
  // A draw that threw may have left series the chart holds but `made` does not know of: such a
  // chart is not kept as a spare, where the next chart would show them.
  let broken = false;
  /** The drawing asked for last, while the first one waits for its idle period. */
  let waiting: ((made: MadeChart) => void) | null = null;
  let cancelFirst: (() => void) | null = null;

  const unfollow = followSize(container, size, (next) => {
    size = next;
    if (!made) return;
    made.chart.resize(next.width, next.height);
    made.size = next;
  });
  const drawFirst = () => {
    cancelFirst = null;
    const draw = waiting;
    waiting = null;
    if (!draw || removed) return;
    const chart = chartLike(container, size, locale);
    made = chart;
    try {
      draw(chart);
      paintNow(chart);
    } catch (error) {
      broken = true;
      fail(error);
      return;
    }
    show(chart, container);
  };
  const ask = (draw: (made: MadeChart) => void) => {
    // A failed chart waits for its card to take it down.
    if (broken) return;
    if (!made) {
      waiting = draw;
      cancelFirst ??= idleWork.add(drawFirst);
      return;
    }
    try {
      draw(made);
    } catch (error) {
      broken = true;
      throw error;
    }
  };
  return {
    drawPrice(drawing) {
      ask((chart) => {
        drawSeries(chart, priceSpecs(drawing));
        if (drawing.volumes.length > 0) {
          chart.chart.priceScale("volume").applyOptions({ scaleMargins: { top: 0.7, bottom: 0 } });
        }
      });
    },
    drawPercent(drawing) {
      ask((chart) => drawSeries(chart, percentSpecs(drawing)));
    },
    remove: () => {
      if (removed) return;
      removed = true;
      cancelFirst?.();
      unfollow();
      if (!made) return;
      if (broken) discard(made);
      else {
        // Off the document until it is taken again: moved into the lot now, it would be laid out
        // in the list's next frame.
        made.box.remove();
        spares.give(made);
      }
    },
  };
};

export const ChartFactoryContext = createContext<ChartFactory>(lightweightChartFactory);

/**
 * Hands a failure from an effect (the chart library throws there, not in render) to the nearest
 * error boundary by throwing it in the next render.
 */
export function useBoundaryFailure(): (error: unknown) => void {
  const [, setState] = useState<undefined>();
  return useCallback((error: unknown) => {
    setState(() => {
      throw error;
    });
  }, []);
}

/**
 * A surface on the returned element for as long as the component is mounted, drawing `drawing`
 * whenever it changes. A surface that fails to be made or to draw goes to the error boundary.
 */
export function useChartSurface<D>(
  drawing: D,
  draw: (surface: ChartSurface, drawing: D) => void,
): RefObject<HTMLDivElement | null> {
  const factory = useContext(ChartFactoryContext);
  const box = useRef<HTMLDivElement>(null);
  const surface = useRef<ChartSurface | null>(null);
  const drawWith = useRef(draw);
  drawWith.current = draw;
  const fail = useBoundaryFailure();
  useEffect(() => {
    const el = box.current;
    if (!el) return;
    try {
      surface.current = factory(el, fail);
    } catch (error) {
      fail(error);
      return;
    }
    return () => {
      surface.current?.remove();
      surface.current = null;
    };
  }, [factory, fail]);
  useEffect(() => {
    if (!surface.current) return;
    try {
      drawWith.current(surface.current, drawing);
    } catch (error) {
      fail(error);
    }
  }, [drawing, fail]);
  return box;
}
