// The statistics row: counts, cost basis, the largest holding, wins against losses and the manual beta.
import { useMemo } from "react";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { holdingValue } from "../figures";
import { usePortfolio } from "../panel/context";
import { masked, money } from "../panel/money";
import { selectHoldings } from "../store";
import { portfolioStats } from "./allocation";
import { manualBeta } from "./risk";

export function StatsRow() {
  const t = useT();
  const holdings = usePortfolio(selectHoldings);
  const metrics = usePortfolio((s) => s.riskMetrics);
  const riskLoading = usePortfolio((s) => s.riskLoading);
  const riskError = usePortfolio((s) => s.riskError);
  const stats = useMemo(() => portfolioStats(holdings ?? [], holdingValue), [holdings]);
  if (!holdings || holdings.length === 0) return null;
  const beta = metrics ? manualBeta(metrics) : null;
  const betaLabel = riskLoading
    ? t("portfolio.stats.manualBetaRefreshing")
    : riskError
      ? t("portfolio.stats.manualBetaPrevious")
      : t("portfolio.stats.manualBeta");
  return (
    <dl data-testid="portfolio-stats" className="grid grid-cols-3 gap-2 px-4 text-xs sm:grid-cols-6">
      <Stat label={t("portfolio.stats.holdings")} value={String(stats.holdings)} />
      <Stat label={t("portfolio.stats.costBasis")} value={money(stats.costBasis)} mask />
      <Stat
        label={t("portfolio.stats.largest")}
        value={stats.largest ? `${stats.largest.symbol} ${stats.largest.share}%` : "—"}
      />
      <Stat label={t("portfolio.stats.assetTypes")} value={String(stats.assetTypes)} />
      <Stat
        label={t("portfolio.stats.winLoss")}
        value={`${stats.wins} / ${stats.losses}`}
        valueClass={stats.wins >= stats.losses ? "text-green-400" : "text-red-400"}
      />
      {metrics && (
        <Stat
          testId="stat-manual-beta"
          label={betaLabel}
          value={beta === null ? t("portfolio.stats.unavailable") : formatNumber(beta, 2)}
        />
      )}
    </dl>
  );
}

function Stat({
  label,
  value,
  valueClass = "text-zinc-100",
  mask = false,
  testId,
}: {
  label: string;
  value: string;
  valueClass?: string;
  mask?: boolean;
  testId?: string;
}) {
  const props = mask ? masked(valueClass) : { className: valueClass };
  return (
    <div data-testid={testId} className="rounded border border-zinc-800 bg-zinc-900/40 px-2 py-1.5">
      <dt className="text-[10px] text-zinc-500">{label}</dt>
      <dd {...props}>{value}</dd>
    </div>
  );
}
