// The cards of an answer's charts: a price chart, a correlation matrix, an asset comparison table
// and a percentage comparison of several assets.
import { ChevronDown, ChevronRight } from "lucide-react";
import { useMemo, useState } from "react";
import { CHART_COLORS } from "../../foundation/format/constants";
import { useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { InlineChart } from "./InlineChart";
import { LazyChartHost } from "./LazyChartHost";
import { PinButton } from "./PinButton";
import { CHART_BOX_CLASS, CHART_BOX_STYLE } from "./sizes";
import { type ChartSurface, useChartSurface } from "./surface";
import {
  type ComparisonSeries,
  type CorrelationModel,
  comparisonOf,
  correlationColor,
  formatChange,
  formatCorrelation,
  formatMetric,
  markOf,
  type PriceChartModel,
  type SortDirection,
  sortRows,
  type TableModel,
} from "./transforms";

const CARD = "flex flex-col gap-1.5 rounded border border-stone-800 bg-stone-950/60 p-2";

export function PriceChartCard({
  model,
  payload,
  messageId,
  index,
}: {
  model: PriceChartModel;
  payload: unknown;
  messageId: string;
  index: number;
}) {
  const t = useT();
  const [open, setOpen] = useState(true);
  const { symbol, name, kind } = model;
  const title = symbol ? t("chatCharts.price.title", { symbol }) : t("chatCharts.price.untitled");
  return (
    <section className={CARD} data-testid="price-chart-card">
      <div className="flex items-center gap-1.5">
        <button
          type="button"
          aria-expanded={open}
          title={t(open ? "chatCharts.price.collapse" : "chatCharts.price.expand")}
          aria-label={t(open ? "chatCharts.price.collapse" : "chatCharts.price.expand")}
          className="rounded p-0.5 text-stone-400 hover:bg-white/5"
          onClick={() => setOpen((o) => !o)}
        >
          {open ? (
            <ChevronDown size={12} aria-hidden="true" />
          ) : (
            <ChevronRight size={12} aria-hidden="true" />
          )}
        </button>
        <button
          type="button"
          disabled={!symbol}
          title={symbol ? t("chatCharts.price.openDetails", { symbol }) : undefined}
          className="flex min-w-0 items-baseline gap-1.5 rounded px-1 text-left hover:bg-white/5 disabled:cursor-default disabled:hover:bg-transparent"
          onClick={() => {
            if (symbol) useLayoutStore.getState().openAssetTab({ symbol, name: name || symbol, type: kind });
          }}
        >
          <span className="text-[12px] font-semibold text-stone-100">
            {symbol ?? t("chatCharts.price.untitled")}
          </span>
          {name ? <span className="truncate text-[11px] text-stone-400">{name}</span> : null}
        </button>
        <span className="ml-auto">
          <PinButton
            sourceMessageId={messageId}
            {...(index > 0 ? { sourceToolName: `chart-${index}` } : {})}
            payload={payload}
            title={title}
            messageRole="assistant"
            kind="chart"
          />
        </span>
      </div>
      {open ? <InlineChart bars={model.bars} indicatorSeries={model.indicatorSeries} lazy /> : null}
    </section>
  );
}

export function CorrelationMatrix({ model }: { model: CorrelationModel }) {
  const t = useT();
  const { symbols, matrix, periodDays } = model;
  const tooltip = (a: string, b: string, value: string) =>
    periodDays !== null
      ? t("chatCharts.matrix.cellTitleDays", { a, b, value, days: periodDays })
      : t("chatCharts.matrix.cellTitle", { a, b, value });
  const pairList = (label: string, pairs: CorrelationModel["mostPositive"]) =>
    pairs.length > 0 ? (
      <div className="flex flex-col gap-0.5">
        <span className="text-[10.5px] font-medium text-stone-400">{label}</span>
        {pairs.map((p) => (
          <span key={`${p.a}/${p.b}`} className="flex justify-between gap-2 text-[11px] text-stone-300">
            <span>
              {p.a} / {p.b}
            </span>
            <span>{formatCorrelation(p.correlation)}</span>
          </span>
        ))}
      </div>
    ) : null;
  return (
    <section className={CARD} data-testid="correlation-matrix">
      <div className="flex items-baseline gap-2">
        <h4 className="text-[12px] font-semibold text-stone-100">{t("chatCharts.matrix.title")}</h4>
        {periodDays !== null ? (
          <span className="text-[10.5px] text-stone-500">
            {t("chatCharts.matrix.lookback", { days: periodDays })}
          </span>
        ) : null}
      </div>
      <div className="overflow-x-auto">
        <table className="border-separate border-spacing-0.5 text-[11px]">
          <thead>
            <tr>
              <th />
              {symbols.map((s) => (
                <th key={s} scope="col" className="px-1 font-medium text-stone-400">
                  {s}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {symbols.map((rowSymbol, r) => (
              <tr key={rowSymbol}>
                <th scope="row" className="px-1 text-left font-medium text-stone-400">
                  {rowSymbol}
                </th>
                {symbols.map((colSymbol, c) => {
                  const value = r === c ? 1 : (matrix[r]![c] ?? null);
                  const text = r === c ? "1.00" : formatCorrelation(value);
                  const colour = value === null ? null : correlationColor(value);
                  return (
                    <td
                      key={colSymbol}
                      title={tooltip(rowSymbol, colSymbol, text)}
                      className="min-w-[3rem] rounded px-1 py-0.5 text-center tabular-nums"
                      style={
                        colour
                          ? {
                              background: colour.background,
                              color: colour.text === "light" ? "#fff" : "#1c1917",
                            }
                          : undefined
                      }
                    >
                      {text}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="grid grid-cols-2 gap-3">
        {pairList(t("chatCharts.matrix.mostPositive"), model.mostPositive)}
        {pairList(t("chatCharts.matrix.mostNegative"), model.mostNegative)}
      </div>
      <p className="text-[10px] text-stone-500">{t("chatCharts.matrix.footer", { count: symbols.length })}</p>
    </section>
  );
}

export function AssetComparisonTable({ model }: { model: TableModel }) {
  const t = useT();
  const [sort, setSort] = useState<{ key: string; direction: SortDirection } | null>(null);
  const rows = sort ? sortRows(model.rows, sort.key, sort.direction) : model.rows;
  const valuesOf = (key: string) => model.rows.map((r) => r.metrics[key] ?? null);
  const onHeader = (key: string) =>
    setSort((s) =>
      s?.key === key
        ? { key, direction: s.direction === "desc" ? "asc" : "desc" }
        : { key, direction: "desc" },
    );
  return (
    <section className={CARD} data-testid="asset-comparison">
      <div className="flex items-baseline gap-2">
        <h4 className="text-[12px] font-semibold text-stone-100">{t("chatCharts.table.title")}</h4>
        <span className="text-[10.5px] text-stone-500">
          {t("chatCharts.table.counts", { assets: model.rows.length, metrics: model.columns.length })}
        </span>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full text-[11px]">
          <thead>
            <tr className="text-stone-400">
              <th scope="col" className="px-1 text-left font-medium">
                {t("chatCharts.table.symbol")}
              </th>
              {model.columns.map((key) => (
                <th
                  key={key}
                  scope="col"
                  aria-sort={
                    sort?.key === key ? (sort.direction === "desc" ? "descending" : "ascending") : "none"
                  }
                  className="px-1 text-right font-medium"
                >
                  <button type="button" className="hover:text-stone-100" onClick={() => onHeader(key)}>
                    {model.labels[key]}
                    {sort?.key === key ? (sort.direction === "desc" ? " ▼" : " ▲") : ""}
                  </button>
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.symbol} className="border-t border-stone-800 text-stone-200">
                <th scope="row" className="px-1 text-left font-medium">
                  {row.symbol}
                </th>
                {model.columns.map((key) => {
                  const value = row.metrics[key] ?? null;
                  const mark = markOf(key, valuesOf(key), value);
                  return (
                    <td key={key} className="px-1 text-right tabular-nums">
                      {formatMetric(key, value)}
                      {mark ? (
                        <span
                          data-mark={mark.tone}
                          className={`ml-0.5 ${mark.tone === "good" ? "text-emerald-400" : "text-rose-400"}`}
                        >
                          {mark.sign}
                        </span>
                      ) : null}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="text-[10px] text-stone-500">{t("chatCharts.table.hint")}</p>
    </section>
  );
}

const drawPercent = (surface: ChartSurface, series: readonly ComparisonSeries[]) =>
  surface.drawPercent({ series: series.map(({ symbol, color, points }) => ({ symbol, color, points })) });

function PercentLines({ series }: { series: readonly ComparisonSeries[] }) {
  const box = useChartSurface(series, drawPercent);
  return <div ref={box} className={CHART_BOX_CLASS} style={CHART_BOX_STYLE} />;
}

const PALETTE = {
  violet: CHART_COLORS.violet,
  cyan: CHART_COLORS.cyan,
  orange: CHART_COLORS.orange,
  green: CHART_COLORS.green,
  red: CHART_COLORS.red,
  gold: CHART_COLORS.gold,
};

export function ComparisonChart({ chart }: { chart: Record<string, unknown> }) {
  const t = useT();
  const all = useMemo(() => comparisonOf(chart, PALETTE), [chart]);
  const [hidden, setHidden] = useState<ReadonlySet<string>>(new Set());
  const shown = useMemo(() => all.filter((s) => !hidden.has(s.symbol)), [all, hidden]);
  if (all.length === 0) return null;
  const toggle = (symbol: string) => {
    const next = new Set(hidden);
    if (next.has(symbol)) next.delete(symbol);
    else if (shown.length > 1) next.add(symbol);
    setHidden(next);
  };
  return (
    <section className={CARD} data-testid="comparison-chart">
      <div className="flex flex-wrap gap-1">
        {all.map((s) => {
          const isHidden = hidden.has(s.symbol);
          const lastVisible = !isHidden && shown.length === 1;
          return (
            <button
              key={s.symbol}
              type="button"
              aria-pressed={!isHidden}
              disabled={lastVisible}
              title={t(isHidden ? "chatCharts.comparison.show" : "chatCharts.comparison.hide", {
                symbol: s.symbol,
              })}
              className={`flex items-center gap-1 rounded border border-stone-800 px-1.5 py-0.5 text-[11px] ${isHidden ? "opacity-40" : ""}`}
              onClick={() => toggle(s.symbol)}
            >
              <span
                aria-hidden="true"
                className="inline-block h-2 w-2 rounded-full"
                style={{ background: s.color }}
              />
              <span className="text-stone-200">{s.symbol}</span>
              <span className={s.changePct >= 0 ? "text-emerald-400" : "text-rose-400"}>
                {formatChange(s.changePct)}
              </span>
            </button>
          );
        })}
      </div>
      <LazyChartHost>{() => <PercentLines series={shown} />}</LazyChartHost>
      <p className="text-[10px] text-stone-500">{t("chatCharts.comparison.hint")}</p>
    </section>
  );
}
