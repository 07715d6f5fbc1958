// One reported period of one statement at a time: its figures as reported, each with its unit
// and currency; nothing computed from them.
import { useState } from "react";
import {
  epsBasisLabel,
  fcfBasisLabel,
  formatPeriodNote,
  formatUnitCurrencyNote,
  latestStatements,
  metricLabel,
  rowText,
  type StatementKind,
  type StatementMetric,
  type StatementRow,
} from "./evidence";
import { rowIdentity, upTo } from "./reportedFacts";
import { ToggleButton } from "./ToggleButton";
import { useFactsLabels } from "./useFactsLabels";

const FIELDS: Readonly<Record<StatementKind, readonly StatementMetric[]>> = {
  income: ["revenue", "grossProfit", "operatingIncome", "ebitda", "netIncome", "basicEps", "dilutedEps"],
  balance: ["totalAssets", "totalLiabilities", "totalEquity", "longTermDebt", "cashAndEquivalents"],
  cashFlow: ["operatingCashFlow", "freeCashFlow"],
};
const STATEMENTS: readonly StatementKind[] = ["income", "balance", "cashFlow"];

export function FinancialPeriodTable({ rows }: { rows: readonly StatementRow[] }) {
  const { locale, labels, metrics } = useFactsLabels();
  const latest = latestStatements(rows, 8);
  const [chosen, setChosen] = useState<string | null>(null);
  const [statement, setStatement] = useState<StatementKind>("income");
  const row = latest.find((r) => rowIdentity(r) === chosen) ?? latest[0];
  if (!row) return null;
  const period = rowText(row, "period") ?? labels.unknown;
  return (
    <section data-testid="financial-period-table" className="rounded border border-stone-800 p-3 text-xs">
      <h3 className="mb-2 font-semibold text-[11px] text-stone-300 uppercase tracking-wide">
        {labels.title}
      </h3>
      <div className="flex flex-wrap items-center gap-2">
        <select
          aria-label={labels.period}
          value={rowIdentity(row)}
          onChange={(event) => setChosen(event.target.value)}
          className="rounded border border-stone-700 bg-stone-900 px-1 py-0.5 text-stone-200"
        >
          {latest.map((r) => (
            <option key={rowIdentity(r)} value={rowIdentity(r)}>
              {`${rowText(r, "period") ?? labels.unknown} · ${rowText(r, "endDate") ?? labels.unknown}`}
            </option>
          ))}
        </select>
        {STATEMENTS.map((kind) => (
          <ToggleButton key={kind} on={statement === kind} onPress={() => setStatement(kind)}>
            {labels[kind]}
          </ToggleButton>
        ))}
      </div>
      <p className="mt-1 text-[10px] text-stone-500">{formatPeriodNote(row, statement, labels)}</p>
      <table className="mt-1 w-full">
        <thead>
          <tr className="text-left text-stone-400">
            <th className="font-normal">{labels[statement]}</th>
            <th className="text-right font-normal">{period}</th>
          </tr>
        </thead>
        <tbody>
          {FIELDS[statement].map((metric) => {
            const value = row[metric];
            return (
              <tr key={metric} className="border-stone-800 border-t align-top">
                <td className="py-0.5 text-stone-300">{metricLabel(row, metric, metrics)}</td>
                <td className="py-0.5 text-right text-stone-200">
                  {upTo(typeof value === "number" ? value : null, 8, locale, labels.unknown)}
                  <span className="block text-[10px] text-stone-500">
                    {formatUnitCurrencyNote(row, metric, labels)}
                  </span>
                  {(metric === "basicEps" || metric === "dilutedEps") && (
                    <span className="block text-[10px] text-stone-500">
                      {`${labels.basis}: ${epsBasisLabel(row, metric, labels)}`}
                    </span>
                  )}
                  {metric === "freeCashFlow" && (
                    <span className="block text-[10px] text-stone-500">{fcfBasisLabel(row, labels)}</span>
                  )}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      <p className="mt-1 text-[10px] text-stone-500">{labels.withheld}</p>
    </section>
  );
}
