// The service's risk analytics of the manual portfolio: status line, calculation details, metric
// cards and the per-holding table, then the benchmark, correlation and sector views.
import { useMemo } from "react";
import { formatNumber, intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { usePortfolio, usePortfolioActions } from "../panel/context";
import { masked, money } from "../panel/money";
import { ErrorPanel } from "../panel/states";
import type { RiskMetrics } from "../types";
import { BenchmarkChart } from "./BenchmarkChart";
import {
  correlationClass,
  detailSentences,
  holdingRiskCells,
  metricCards,
  sectorColor,
  sectorsShown,
  TONE_CLASS,
} from "./risk";

const pulse = "animate-pulse rounded bg-zinc-800/70";
const format = (value: number, digits: number) => formatNumber(value, digits);

export function RiskAnalytics() {
  const t = useT();
  const metrics = usePortfolio((s) => s.riskMetrics);
  const loading = usePortfolio((s) => s.riskLoading);
  const error = usePortfolio((s) => s.riskError);
  const { loadRiskMetrics } = usePortfolioActions();

  if (!metrics) {
    if (!loading) return error ? <ErrorPanel onRetry={() => void loadRiskMetrics()} /> : null;
    return (
      <output data-testid="risk-loading" aria-label={t("portfolio.risk.loading")} className="block px-4">
        <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
          {Array.from({ length: 9 }, (_, i) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: placeholder cards have no identity.
            <div key={i} className={`${pulse} h-14`} />
          ))}
        </div>
        <SectorsLoading />
      </output>
    );
  }
  return (
    <div data-testid="risk-analytics" className="flex flex-col gap-3">
      {error && <ErrorPanel onRetry={() => void loadRiskMetrics()} />}
      {(loading || error) && (
        <output data-testid="risk-status" className="block px-4 text-[11px] text-amber-400">
          {t(error && !loading ? "portfolio.risk.refreshFailed" : "portfolio.risk.refreshing")}
        </output>
      )}
      <Details metrics={metrics} />
      <Cards metrics={metrics} />
      <HoldingRiskTable metrics={metrics} />
      <BenchmarkChart metrics={metrics} />
      <Correlation metrics={metrics} />
      <Sectors metrics={metrics} />
    </div>
  );
}

function Details({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const lines = useMemo(() => {
    const utc = new Intl.DateTimeFormat(intlLocaleTag(locale) ?? "en-US", {
      dateStyle: "medium",
      timeStyle: "short",
      timeZone: "UTC",
    });
    return detailSentences(
      metrics,
      t,
      (ms) => utc.format(ms),
      (rate) => formatNumber(rate, 1),
    );
  }, [metrics, t, locale]);
  return (
    <details open data-testid="risk-details" className="px-4 text-[11px] text-zinc-400">
      <summary className="cursor-pointer text-xs text-zinc-300">{t("portfolio.risk.details")}</summary>
      {lines.map((line) => (
        <p key={line} className="mt-1">
          {line}
        </p>
      ))}
    </details>
  );
}

function Cards({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const cards = metricCards(metrics, t, format);
  return (
    <div className="grid grid-cols-2 gap-2 px-4 sm:grid-cols-3">
      {cards.map((card) => (
        <div
          key={card.key}
          data-testid={`risk-card-${card.key}`}
          className="rounded border border-zinc-800 bg-zinc-900/40 px-2 py-1.5"
        >
          <div className="text-[10px] text-zinc-500">{card.label}</div>
          <div data-tone={card.tone} className={`text-sm font-medium ${TONE_CLASS[card.tone]}`}>
            {card.text}
          </div>
          {card.note && <div className="text-[10px] text-zinc-500">{card.note}</div>}
        </div>
      ))}
    </div>
  );
}

function HoldingRiskTable({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const rows = Array.isArray(metrics.holdingRisk) ? metrics.holdingRisk : [];
  if (rows.length === 0) return null;
  return (
    <div className="px-4">
      <h3 className="mb-1 text-xs font-medium text-zinc-300">{t("portfolio.risk.holdingRisk.title")}</h3>
      <table data-testid="holding-risk" className="w-full text-[11px]">
        <thead className="text-zinc-500">
          <tr>
            <th className="text-left font-normal">{t("portfolio.risk.holdingRisk.symbol")}</th>
            <th className="text-right font-normal">{t("portfolio.risk.holdingRisk.weight")}</th>
            <th className="text-right font-normal">{t("portfolio.risk.holdingRisk.volatility")}</th>
            <th className="text-right font-normal">{t("portfolio.risk.holdingRisk.beta")}</th>
            <th className="text-right font-normal">{t("portfolio.risk.holdingRisk.sharpe")}</th>
            <th className="text-right font-normal">{t("portfolio.risk.holdingRisk.maxDrawdown")}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => {
            const cells = holdingRiskCells(row, t, format);
            return (
              <tr key={row.symbol} className="border-t border-zinc-900">
                <td className="py-1 text-zinc-200">
                  {row.symbol}
                  {cells[0]!.title && <div className="text-[10px] text-zinc-500">{cells[0]!.title}</div>}
                </td>
                <td className="text-right">
                  {Number.isFinite(row.weight) ? `${formatNumber(row.weight, 1)}%` : "—"}
                </td>
                {cells.map((cell, i) => (
                  // biome-ignore lint/suspicious/noArrayIndexKey: the columns are fixed.
                  <td key={i} className="text-right" title={cell.title ?? undefined}>
                    {cell.text}
                  </td>
                ))}
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

function Correlation({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const symbols = metrics.correlationMatrix?.symbols ?? [];
  const matrix = metrics.correlationMatrix?.matrix ?? [];
  if (!Array.isArray(symbols) || symbols.length < 2 || !Array.isArray(matrix) || matrix.length < 2)
    return null;
  return (
    <div className="px-4">
      <h3 className="mb-1 text-xs font-medium text-zinc-300">{t("portfolio.charts.correlation")}</h3>
      <table data-testid="correlation-matrix" className="text-[11px]">
        <thead>
          <tr>
            <th />
            {symbols.map((s) => (
              <th key={s} className="px-1.5 font-normal text-zinc-400">
                {s}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {symbols.map((rowSymbol, i) => (
            <tr key={rowSymbol}>
              <th className="pr-1.5 text-left font-normal text-zinc-400">{rowSymbol}</th>
              {symbols.map((colSymbol, j) => {
                if (i === j)
                  return (
                    <td key={colSymbol} className="px-1.5 text-center text-zinc-600">
                      1.00
                    </td>
                  );
                const raw = matrix[i]?.[j];
                const value = typeof raw === "number" && Number.isFinite(raw) ? raw : 0;
                return (
                  <td key={colSymbol} className={`px-1.5 text-center ${correlationClass(value)}`}>
                    {value.toFixed(2)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function Sectors({ metrics }: { metrics: RiskMetrics }) {
  const t = useT();
  const sectors = metrics.sectorAllocation;
  if (!sectorsShown(sectors)) return null;
  const list = sectors ?? [];
  const largest = Math.max(0, ...list.map((s) => (Number.isFinite(s.weight) ? s.weight : 0)));
  return (
    <div data-testid="sector-allocation" className="px-4">
      <h3 className="mb-1 text-xs font-medium text-zinc-300">{t("portfolio.charts.sectors")}</h3>
      {list.map((s) => (
        <div key={s.sector} className="mb-1 text-[11px]">
          <div className="flex justify-between">
            <span className="text-zinc-300">{s.sector}</span>
            <span className="text-zinc-400">
              {formatNumber(s.weight, 1)}% <span {...masked("text-zinc-500")}>{money(s.value)}</span>
            </span>
          </div>
          <div className="h-1 rounded bg-zinc-900">
            <div
              className="h-1 rounded"
              style={{
                width: `${largest > 0 ? (Math.max(0, s.weight) / largest) * 100 : 0}%`,
                background: sectorColor(s.sector),
              }}
            />
          </div>
        </div>
      ))}
    </div>
  );
}

/** The sector view's heading and four pulsing rows while the first risk load runs. */
export function SectorsLoading() {
  const t = useT();
  return (
    <div className="px-4">
      <h3 className="mb-1 text-xs font-medium text-zinc-300">{t("portfolio.charts.sectors")}</h3>
      {[0, 1, 2, 3].map((i) => (
        <div key={i} className={`${pulse} mb-1.5 h-5 w-full`} />
      ))}
    </div>
  );
}
