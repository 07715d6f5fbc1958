// The portfolio header: total value, today's and total P/L, the feed badge (re-read every 5 s)
// and the refresh and add buttons. Only this component renders on the badge's tick.
import { Plus, RefreshCw } from "lucide-react";
import { useMemo } from "react";
import { formatPercent, intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { FEED_TICK_MS, type FeedState, feedState, headerFigures } from "../figures";
import { selectHoldings, selectLastRefresh, selectPortfolio, selectRiskLoading } from "../store";
import { usePanelDeps, usePortfolio, usePortfolioActions } from "./context";
import { useFlashRef, useTick } from "./hooks";
import { masked, money, signClass, signedMoney } from "./money";

const BADGE_CLASS: Record<FeedState, string> = {
  live: "border-green-600/50 text-green-400",
  delayed: "border-amber-600/50 text-amber-400",
  closed: "border-zinc-600 text-zinc-400",
};

export function PortfolioHeader() {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const { now } = usePanelDeps();
  const portfolio = usePortfolio(selectPortfolio);
  const holdings = usePortfolio(selectHoldings);
  const lastRefresh = usePortfolio(selectLastRefresh);
  const refreshing = usePortfolio(selectRiskLoading);
  const { refresh, setAddModalOpen } = usePortfolioActions();
  const time = useTick(FEED_TICK_MS, now);

  const figures = useMemo(() => headerFigures(holdings ?? []), [holdings]);
  const valueRef = useFlashRef<HTMLDivElement>(figures.totalValue);
  const state = feedState(lastRefresh, time, holdings ?? []);
  const badgeTitle =
    state === "delayed"
      ? t("portfolio.feed.stale")
      : state === "closed"
        ? t("portfolio.feed.marketClosed")
        : undefined;
  const asOf = lastRefresh
    ? new Date(lastRefresh).toLocaleTimeString(intlLocaleTag(locale), {
        hour: "2-digit",
        minute: "2-digit",
        second: "2-digit",
      })
    : null;
  const partlyPriced = figures.priced < figures.count;

  return (
    <header
      data-testid="portfolio-header"
      className="flex flex-wrap items-start justify-between gap-3 px-4 pt-4"
    >
      {/* The total takes this colour unless it flashes. */}
      <div className="min-w-0 text-zinc-100">
        <div className="flex items-center gap-2 text-xs text-zinc-400">
          <span className="truncate">{portfolio?.name}</span>
          <span
            data-testid="portfolio-feed-badge"
            data-state={state}
            title={badgeTitle}
            className={`rounded border px-1.5 py-px text-[10px] uppercase tracking-wide ${BADGE_CLASS[state]}`}
          >
            {t(`portfolio.header.${state}`)}
          </span>
        </div>
        <div
          ref={valueRef}
          data-testid="portfolio-total-value"
          {...masked("mt-1 text-2xl font-semibold tabular-nums transition-colors")}
        >
          {money(figures.totalValue)}
        </div>
        <div {...masked("mt-1 flex flex-wrap gap-x-4 gap-y-1 text-xs tabular-nums")}>
          <span data-testid="portfolio-day-change" className={signClass(figures.dayChange)}>
            <span className="text-zinc-500">{t("portfolio.header.today")} </span>
            {signedMoney(figures.dayChange)} ({formatPercent(figures.dayChangePercent)})
            {partlyPriced && (
              <span
                data-testid="portfolio-day-partial"
                title={t("portfolio.header.pricedToday", { priced: figures.priced, count: figures.count })}
              >
                *
              </span>
            )}
          </span>
          <span data-testid="portfolio-total-pl" className={signClass(figures.totalPL)}>
            <span className="text-zinc-500">{t("portfolio.header.total")} </span>
            {signedMoney(figures.totalPL)} ({formatPercent(figures.totalPLPercent)})
          </span>
        </div>
        {asOf && (
          <div className="mt-1 text-[11px] text-zinc-500">{t("portfolio.header.asOf", { time: asOf })}</div>
        )}
      </div>
      <div className="flex items-center gap-2">
        <button
          type="button"
          onClick={() => void refresh()}
          aria-label={t("portfolio.header.refresh")}
          title={t("portfolio.header.refresh")}
          className="rounded border border-zinc-700 p-1.5 text-zinc-300 hover:bg-zinc-800"
        >
          <RefreshCw size={14} aria-hidden="true" className={refreshing ? "animate-spin" : ""} />
        </button>
        <button
          type="button"
          data-testid="portfolio-add-holding"
          onClick={() => setAddModalOpen(true)}
          className="inline-flex items-center gap-1 rounded bg-amber-500/90 px-2.5 py-1.5 text-xs font-medium text-zinc-950 hover:bg-amber-400"
        >
          <Plus size={14} aria-hidden="true" />
          {t("portfolio.header.addHolding")}
        </button>
      </div>
    </header>
  );
}
