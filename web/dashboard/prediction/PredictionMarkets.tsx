// The prediction-markets list: the ten largest event markets of a category with their yes/no split,
// each a link to its event page.
import { useCallback, useState } from "react";
import { BuildEnv } from "../../foundation/buildEnv";
import { formatCompactLarge, intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";
import { Failure, RefreshButton, Spinner } from "../calendars/CalendarParts";
import { useLoaded } from "../calendars/useLoaded";
import { dashboardApi } from "../index";
import {
  eventUrl,
  filterMarkets,
  type MarketCategory,
  type MarketFilter,
  type PredictionMarket,
  toPredictionMarkets,
} from "./markets";

const FILTERS: readonly MarketFilter[] = ["all", "finance", "crypto", "politics"];
const BADGE: Record<MarketCategory, string> = {
  finance: "bg-emerald-500/15 text-emerald-300",
  crypto: "bg-yellow-500/15 text-yellow-300",
  politics: "bg-cyan-500/15 text-cyan-300",
  other: "bg-zinc-700/40 text-zinc-400",
};

function MarketRow({ market }: { market: PredictionMarket }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const href = eventUrl(BuildEnv.PREDICTION_EVENT_BASE, market.eventSlug);
  const yes = Math.round(market.yesPrice * 100);
  const no = Math.round(market.noPrice * 100);
  const end = market.endDate ? new Date(market.endDate) : null;
  return (
    <a
      href={href ?? undefined}
      target="_blank"
      rel="noopener noreferrer"
      data-testid="prediction-market"
      className="block rounded px-2 py-1.5 hover:bg-zinc-800/60"
      onClick={(event) => {
        event.preventDefault();
        if (href !== null) void openUrl(href).catch(() => undefined);
      }}
    >
      <div className="flex items-start gap-2">
        <span className="line-clamp-2 flex-1 text-zinc-100">{market.question}</span>
        <span className={`shrink-0 rounded px-1 text-[9px] ${BADGE[market.category]}`}>
          {t(`dashboard.prediction.category.${market.category}`)}
        </span>
      </div>
      <div className="mt-1 flex h-3.5 overflow-hidden rounded text-[9px] font-semibold">
        <div className="flex items-center bg-emerald-600/70 pl-1" style={{ width: `${yes}%` }}>
          {yes >= 20 ? t("dashboard.prediction.yes", { pct: yes }) : null}
        </div>
        <div className="flex flex-1 items-center justify-end bg-red-600/70 pr-1">
          {no >= 20 ? t("dashboard.prediction.no", { pct: no }) : null}
        </div>
      </div>
      <div className="mt-0.5 flex gap-2 text-[10px] text-zinc-500">
        <span>{t("dashboard.prediction.volume", { volume: formatCompactLarge(market.volume) })}</span>
        {end && !Number.isNaN(end.getTime()) ? (
          <span>
            {t("dashboard.prediction.ends", {
              date: new Intl.DateTimeFormat(intlLocaleTag(locale), { month: "short", day: "numeric" }).format(
                end,
              ),
            })}
          </span>
        ) : null}
      </div>
    </a>
  );
}

export function PredictionMarkets() {
  const t = useT();
  const [filter, setFilter] = useState<MarketFilter>("all");
  const load = useCallback(
    async () => toPredictionMarkets(await dashboardApi.fetchPredictionMarkets(40)),
    [],
  );
  const { data, loading, failed, reload } = useLoaded(load);
  const shown = data === null ? [] : filterMarkets(data, filter);
  return (
    <div className="flex h-full flex-col text-xs" data-testid="prediction-markets">
      <div className="flex items-center gap-1 border-b border-zinc-800 px-2 py-1">
        {FILTERS.map((value) => (
          <button
            key={value}
            type="button"
            aria-pressed={filter === value}
            className={`rounded px-1.5 py-0.5 text-[10px] ${filter === value ? "bg-zinc-700 text-zinc-50" : "text-zinc-400 hover:bg-zinc-800"}`}
            onClick={() => setFilter(value)}
          >
            {t(`dashboard.prediction.filter.${value}`)}
          </button>
        ))}
        <div className="ml-auto">
          <RefreshButton onClick={reload} spinning={loading} />
        </div>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {data === null ? (
          failed ? (
            <Failure text={t("dashboard.prediction.failed")} onRetry={reload} />
          ) : (
            <Spinner />
          )
        ) : shown.length === 0 ? (
          <p className="p-4 text-center text-zinc-500">{t("dashboard.prediction.empty")}</p>
        ) : (
          shown.map((market) => <MarketRow key={market.id} market={market} />)
        )}
      </div>
      <div className="border-t border-zinc-800 px-2 py-1 text-[10px] text-zinc-600">
        {t("dashboard.prediction.poweredBy")}
      </div>
    </div>
  );
}

export default PredictionMarkets;
