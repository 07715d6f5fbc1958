// The last four or eight reported periods as cards of isolated facts, with point charts only
// where the points provably share unit, currency and source. A card asks the AI about its period.
import { useMemo, useState } from "react";
import { plainDecimal } from "../ai/plainDecimal";
import {
  type EvidenceLabels,
  epsBasisLabel,
  figureOf,
  formatPeriodNote,
  formatUnitCurrencyNote,
  latestStatements,
  metricLabel,
  rowText,
  type StatementMetric,
  type StatementRow,
} from "./evidence";
import { ENGLISH_EVIDENCE_LABELS } from "./labels";
import { PointChart } from "./PointChart";
import { pointSeries, rowIdentity, upTo } from "./reportedFacts";
import { ToggleButton } from "./ToggleButton";
import { useFactsLabels } from "./useFactsLabels";

const CARD_FIGURES: readonly StatementMetric[] = ["revenue", "netIncome", "basicEps", "dilutedEps"];

/** The question about one period, in English for the model. */
export function periodPrompt(symbol: string, row: StatementRow): string {
  const en: EvidenceLabels = ENGLISH_EVIDENCE_LABELS;
  const figure = (metric: StatementMetric) => {
    const value = figureOf(row, metric);
    return value === null ? "not reported" : plainDecimal(value);
  };
  const details = `${formatPeriodNote(row, "income", en)}; revenue ${figure("revenue")} (${formatUnitCurrencyNote(row, "revenue", en)}); EPS ${figure("basicEps")} (${epsBasisLabel(row, "basicEps", en)})`;
  const period = rowText(row, "period") ?? en.unknown;
  return `Analyze the reported facts for ${symbol}, raw period ${period}: ${details}. Period duration, units and scope may be unknown; do not infer QoQ, TTM or a comparable trend.`;
}

export interface ReportedPeriodFactsProps {
  symbol: string;
  rows: readonly StatementRow[];
  onAsk(title: string, prompt: string): void;
}

export function ReportedPeriodFacts({ symbol, rows, onAsk }: ReportedPeriodFactsProps) {
  const { locale, labels, metrics } = useFactsLabels();
  const [count, setCount] = useState<4 | 8>(4);
  const shown = useMemo(() => latestStatements(rows, count).reverse(), [rows, count]);
  const charts = useMemo(
    () =>
      [
        { metric: "revenue" as const, title: labels.revenueFacts },
        { metric: "basicEps" as const, title: labels.epsFacts },
      ].flatMap(({ metric, title }) => {
        const series = pointSeries(shown, metric);
        return series ? [{ metric, title: `${title} · ${series.unit}`, points: series.points }] : [];
      }),
    [shown, labels],
  );
  if (rows.length < 2) return null;
  const SYMBOL = symbol.toUpperCase();
  return (
    <section data-testid="reported-period-facts" className="rounded border border-stone-800 p-3 text-xs">
      <h3 className="mb-2 font-semibold text-[11px] text-stone-300 uppercase tracking-wide">
        {labels.title}
      </h3>
      <div className="flex gap-1">
        {([4, 8] as const).map((n) => (
          <ToggleButton key={n} on={count === n} onPress={() => setCount(n)}>
            {`${labels.last} ${n} ${labels.periods}`}
          </ToggleButton>
        ))}
      </div>
      <p className="mt-1 text-[10px] text-stone-500">{labels.duration}</p>
      {charts.length > 0 && (
        <div className="mt-2 grid gap-2 sm:grid-cols-2">
          {charts.map((chart) => (
            <PointChart key={chart.metric} title={chart.title} points={chart.points} />
          ))}
        </div>
      )}
      <div className="mt-2 grid gap-2 sm:grid-cols-2">
        {shown.map((row) => {
          const period = rowText(row, "period") ?? labels.unknown;
          return (
            <button
              key={rowIdentity(row)}
              type="button"
              data-testid="period-fact-card"
              title={labels.analyzeRevenueIncome}
              onClick={() => onAsk(`${labels.analyze} ${SYMBOL} ${period}`, periodPrompt(SYMBOL, row))}
              className="rounded border border-stone-800 p-2 text-left hover:border-amber-500/40"
            >
              <div className="font-semibold text-stone-100">{period}</div>
              <div className="text-[10px] text-stone-500">{formatPeriodNote(row, "income", labels)}</div>
              {CARD_FIGURES.map((metric) => {
                const base = `${metricLabel(row, metric, metrics)}: ${upTo(figureOf(row, metric), 8, locale, labels.unknown)} · ${formatUnitCurrencyNote(row, metric, labels)}`;
                const eps = metric === "basicEps" || metric === "dilutedEps";
                return (
                  <div key={metric} className="text-stone-300">
                    {eps ? `${base} · ${labels.basis}: ${epsBasisLabel(row, metric, labels)}` : base}
                  </div>
                );
              })}
            </button>
          );
        })}
      </div>
      <p className="mt-2 text-[10px] text-stone-500">{labels.withheld}</p>
    </section>
  );
}
