// The NAV, its returns and the bot's risk metrics, with the advanced cards behind a toggle.
import { ArrowDownRight, ArrowUpRight } from "lucide-react";
import { useT } from "../../../foundation/i18n";
import { formatPlainNumber, formatSignedPercent, formatUsd, NO_VALUE, signColorClass } from "../format";
import { lastVsBenchmarkPercent } from "../series";
import { selectActiveSummary } from "../store";
import { finiteOrNull } from "../thesis";
import { useBotActions, useBotStore } from "./context";

const times100 = (value: number | null | undefined) => {
  const v = finiteOrNull(value);
  return v === null ? null : v * 100;
};

function Cell({
  label,
  value,
  className = "text-zinc-100",
  tooltip,
}: {
  label: string;
  value: string;
  className?: string;
  tooltip?: string;
}) {
  return (
    <div className="flex flex-col rounded border border-zinc-800 px-2 py-1" title={tooltip}>
      <span className="text-[10px] text-zinc-500 uppercase">{label}</span>
      <span className={`font-mono text-sm ${className}`}>{value}</span>
    </div>
  );
}

export function MetricsHeader() {
  const t = useT();
  const { setMetricsPanelExpanded } = useBotActions();
  const summary = useBotStore(selectActiveSummary);
  const id = useBotStore((s) => s.activePortfolioId);
  const metrics = useBotStore((s) => (id ? s.metricsById[id] : undefined));
  const performance = useBotStore((s) => (id ? s.performanceById[id] : undefined));
  const expanded = useBotStore((s) => s.metricsPanelExpanded);
  const total = times100(summary?.totalReturnPct);
  const ytd = times100(summary?.ytdReturnPct);
  const nav = finiteOrNull(summary?.currentNavUsd);
  const start = finiteOrNull(summary?.startingCash);
  const pnl = nav !== null && start !== null ? nav - start : null;
  const vs = lastVsBenchmarkPercent(performance);
  const winRate = times100(metrics?.winRate);
  const maxDd = times100(metrics?.maxDdPct);
  const avgHold = finiteOrNull(metrics?.avgHoldDays);
  return (
    <section data-testid="metrics-header" className="flex flex-col gap-2">
      <div className="flex flex-wrap items-end gap-3">
        <div className="flex flex-col">
          <span className="text-[10px] text-zinc-500 uppercase">
            {summary?.kind === "CRYPTO" ? t("botPortfolio.metrics.navCrypto") : t("botPortfolio.metrics.nav")}
          </span>
          <span data-testid="bot-nav" className="font-mono text-2xl text-zinc-50">
            {formatUsd(nav)}
          </span>
          <span className={`flex items-center gap-1 text-xs ${signColorClass(total)}`}>
            {total !== null && total > 0 ? <ArrowUpRight aria-hidden="true" size={12} /> : null}
            {total !== null && total < 0 ? <ArrowDownRight aria-hidden="true" size={12} /> : null}
            {formatSignedPercent(total)}
            {pnl !== null ? (
              <>
                <span className="text-zinc-600">·</span>
                {pnl > 0 ? "+" : ""}
                {formatUsd(pnl, { compact: true })}
              </>
            ) : null}
            <span className="text-zinc-500">{t("botPortfolio.metrics.total")}</span>
          </span>
        </div>
        <Cell
          label={t("botPortfolio.metrics.ytd")}
          value={formatSignedPercent(ytd)}
          className={signColorClass(ytd)}
          tooltip={t("botPortfolio.metrics.ytdTooltip")}
        />
        <Cell
          label={t("botPortfolio.metrics.vsBenchmark")}
          value={formatSignedPercent(vs)}
          className={signColorClass(vs)}
          tooltip={t("botPortfolio.metrics.vsBenchmarkTooltip")}
        />
        <Cell
          label={t("botPortfolio.metrics.winRate")}
          value={winRate === null ? NO_VALUE : `${formatPlainNumber(winRate, 1)}%`}
          tooltip={t("botPortfolio.metrics.winRateTooltip")}
        />
        <button
          type="button"
          aria-expanded={expanded}
          onClick={() => setMetricsPanelExpanded(!expanded)}
          className="ml-auto rounded bg-zinc-800 px-2 py-0.5 text-[11px] text-zinc-300 hover:bg-zinc-700"
        >
          {expanded ? t("botPortfolio.metrics.hideAdvanced") : t("botPortfolio.metrics.showAdvanced")}
        </button>
      </div>
      {expanded ? (
        <div data-testid="advanced-metrics" className="grid grid-cols-3 gap-2 sm:grid-cols-5">
          <Cell
            label={t("botPortfolio.metrics.sharpe")}
            value={formatPlainNumber(metrics?.sharpe30d)}
            tooltip={t("botPortfolio.metrics.sharpeTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.sortino")}
            value={formatPlainNumber(metrics?.sortino30d)}
            tooltip={t("botPortfolio.metrics.sortinoTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.calmar")}
            value={formatPlainNumber(metrics?.calmar)}
            tooltip={t("botPortfolio.metrics.calmarTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.maxDrawdown")}
            value={maxDd === null ? NO_VALUE : `${formatPlainNumber(maxDd)}%`}
            className="text-red-400"
            tooltip={t("botPortfolio.metrics.maxDrawdownTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.beta")}
            value={formatPlainNumber(metrics?.beta)}
            tooltip={t("botPortfolio.metrics.betaTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.avgHold")}
            value={avgHold === null ? NO_VALUE : t("botPortfolio.metrics.days", { n: avgHold.toFixed(1) })}
          />
          <Cell
            label={t("botPortfolio.metrics.avgWin")}
            value={formatUsd(metrics?.avgWin)}
            className={signColorClass(metrics?.avgWin)}
            tooltip={t("botPortfolio.metrics.avgWinTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.avgLoss")}
            value={formatUsd(metrics?.avgLoss)}
            className={signColorClass(metrics?.avgLoss)}
            tooltip={t("botPortfolio.metrics.avgLossTooltip")}
          />
          <Cell
            label={t("botPortfolio.metrics.totalTrades")}
            value={finiteOrNull(metrics?.totalTrades)?.toString() ?? NO_VALUE}
          />
        </div>
      ) : null}
    </section>
  );
}
