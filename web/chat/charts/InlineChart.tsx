// A compact price chart: candles, volume and indicator lines over a chosen range, with a filter of
// the indicators. The answer's chart card and the dashboard's pinned charts both draw with it.
import { type ReactNode, useMemo, useState } from "react";
import { VOLUME_DOWN, VOLUME_UP } from "../../asset/chart/series";
import { CHART_COLORS } from "../../foundation/format/constants";
import { useT } from "../../foundation/i18n";
import { LazyChartHost } from "./LazyChartHost";
import { CHART_BOX_CLASS, CHART_BOX_STYLE } from "./sizes";
import { type ChartSurface, type LineSpec, type PriceDrawing, useChartSurface } from "./surface";
import {
  CHART_RANGES,
  type ChartRange,
  DEFAULT_CHART_RANGE,
  drawableBars,
  drawablePoints,
  type IndicatorSeries,
  type RawBar,
  rangeCut,
  sharesPriceScale,
} from "./transforms";

const LINE_CYCLE = [
  CHART_COLORS.cyan,
  CHART_COLORS.orange,
  CHART_COLORS.violet,
  CHART_COLORS.gold,
  CHART_COLORS.purple,
];

const drawPrice = (surface: ChartSurface, drawing: PriceDrawing) => surface.drawPrice(drawing);

export interface InlineChartProps {
  bars: readonly RawBar[];
  indicatorSeries: readonly IndicatorSeries[];
  headerSlot?: ReactNode;
  /** Drawn only near view, within the page's budget of drawn charts (an answer's chart). */
  lazy?: boolean;
}

/** Which named indicators are drawn: all of them, or the chosen ones. */
type Chosen = "all" | ReadonlySet<string>;

function IndicatorFilter({
  names,
  chosen,
  onChange,
}: {
  names: readonly string[];
  chosen: Chosen;
  onChange: (next: Chosen) => void;
}) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const isOn = (name: string) => chosen === "all" || chosen.has(name);
  let value: string;
  if (chosen === "all") value = t("chatCharts.indicators.all");
  else if (chosen.size === 0) value = t("chatCharts.indicators.none");
  else if (chosen.size === 1) value = [...chosen][0]!;
  else value = String(chosen.size);
  const toggle = (name: string) => {
    const next = new Set(chosen === "all" ? names : chosen);
    if (next.has(name)) next.delete(name);
    else next.add(name);
    onChange(next.size === names.length ? "all" : next);
  };
  return (
    <div className="relative">
      <button
        type="button"
        aria-expanded={open}
        className="rounded border border-stone-700 px-1.5 py-0.5 text-[10.5px] text-stone-300 hover:bg-white/5"
        onClick={() => setOpen((o) => !o)}
      >
        {t("chatCharts.indicators.button", { value })}
      </button>
      {open ? (
        <div
          role="menu"
          className="absolute right-0 z-10 mt-1 flex min-w-[9rem] flex-col rounded border border-stone-700 bg-stone-900 p-1 text-[11px] text-stone-200 shadow"
        >
          <button
            type="button"
            role="menuitem"
            className="rounded px-1.5 py-0.5 text-left hover:bg-white/5"
            onClick={() => onChange("all")}
          >
            {t("chatCharts.indicators.all")}
          </button>
          <button
            type="button"
            role="menuitem"
            className="rounded px-1.5 py-0.5 text-left hover:bg-white/5"
            onClick={() => onChange(new Set())}
          >
            {t("chatCharts.indicators.none")}
          </button>
          {names.map((name) => (
            <label key={name} className="flex items-center gap-1.5 rounded px-1.5 py-0.5 hover:bg-white/5">
              <input type="checkbox" checked={isOn(name)} onChange={() => toggle(name)} />
              {name}
            </label>
          ))}
        </div>
      ) : null}
    </div>
  );
}

function PriceBox({ drawing }: { drawing: PriceDrawing }) {
  const box = useChartSurface(drawing, drawPrice);
  return (
    <div
      ref={box}
      className={CHART_BOX_CLASS}
      style={CHART_BOX_STYLE}
      data-testid="inline-chart-canvas"
      data-candles={drawing.candles.length}
    />
  );
}

export function InlineChart({ bars, indicatorSeries, headerSlot, lazy = false }: InlineChartProps) {
  const [range, setRange] = useState<ChartRange>(DEFAULT_CHART_RANGE);
  const [chosen, setChosen] = useState<Chosen>("all");
  const names = useMemo(
    () => [...new Set(indicatorSeries.map((s) => s.name).filter((n) => n !== ""))],
    [indicatorSeries],
  );

  const drawing = useMemo((): PriceDrawing => {
    const cut = rangeCut(bars, indicatorSeries, range);
    const { candles, volumes } = drawableBars(cut.bars);
    const lines: LineSpec[] = [];
    cut.indicatorSeries.forEach((series, index) => {
      if (series.name !== "" && chosen !== "all" && !chosen.has(series.name)) return;
      lines.push({
        name: series.name,
        color: series.color ?? LINE_CYCLE[index % LINE_CYCLE.length]!,
        data: drawablePoints(series.data),
        scale: sharesPriceScale(series.name) ? "price" : "indicators",
      });
    });
    return {
      candles,
      volumes: volumes.map(({ up, ...v }) => ({ ...v, color: up ? VOLUME_UP : VOLUME_DOWN })),
      lines,
    };
  }, [bars, indicatorSeries, range, chosen]);

  return (
    <div className="flex flex-col gap-1" data-testid="inline-chart">
      <div className="flex flex-wrap items-center gap-1">
        {headerSlot}
        <div className="ml-auto flex gap-0.5">
          {CHART_RANGES.map((r) => (
            <button
              key={r}
              type="button"
              aria-pressed={r === range}
              className={`rounded px-1.5 py-0.5 text-[10.5px] ${r === range ? "bg-sky-900/60 text-sky-100" : "text-stone-400 hover:bg-white/5"}`}
              onClick={() => setRange(r)}
            >
              {r}
            </button>
          ))}
        </div>
        {names.length > 0 ? <IndicatorFilter names={names} chosen={chosen} onChange={setChosen} /> : null}
      </div>
      {lazy ? (
        <LazyChartHost>{() => <PriceBox drawing={drawing} />}</LazyChartHost>
      ) : (
        <PriceBox drawing={drawing} />
      )}
    </div>
  );
}
