// The sector heat map: the constituents of one market, sized by market cap and coloured by the
// day's change, from the page's shared entry of that market.
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";
import { WidgetAiMenu } from "../../chat/widgetAi";
import { onAppEvent } from "../../foundation/events";
import { formatTimeOfDay } from "../../foundation/format";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { ErrorRetry, NoDataNotice } from "../../foundation/ui";
import {
  DEFAULT_SECTOR_MARKET,
  type Heatmap,
  isSectorMarket,
  SECTOR_MARKETS,
  type SectorMarket,
} from "./api";
import { sectorFeeds as pageFeeds } from "./index";
import type { SectorFeeds } from "./sectorFeeds";
import { Notice, TileField } from "./TileField";

export interface SectorHeatmapProps {
  className?: string;
  feeds?: SectorFeeds;
}

function SourceBadge({ data }: { data: Heatmap }) {
  const t = useT();
  let badge: { text: string; tip: string } | null = null;
  if (data.tileMarketCapSource === "proxy" && data.marketCapProxy === true)
    badge = { text: t("dashboard.heatmap.proxy"), tip: t("dashboard.heatmap.proxyTip") };
  else if (data.tileMarketCapSource === "mixed") {
    const pct = data.mcapCoveragePct;
    if (pct === null) badge = { text: t("dashboard.heatmap.mixed"), tip: t("dashboard.heatmap.mixedTip") };
    else {
      const real = Math.round(pct);
      badge = {
        text: t("dashboard.heatmap.mixedPct", { pct: real }),
        tip: t("dashboard.heatmap.mixedPctTip", { real, proxy: 100 - real }),
      };
    }
  }
  if (!badge) return null;
  return (
    <span
      data-testid="heatmap-source-badge"
      title={badge.tip}
      className="rounded border border-amber-700/60 px-1 text-[10px] text-amber-300"
    >
      {badge.text}
    </span>
  );
}

const marketLabel = (t: TranslateFn, market: SectorMarket) => t(`dashboard.heatmap.${market}`);

export function SectorHeatmap({ className = "", feeds = pageFeeds }: SectorHeatmapProps) {
  const t = useT();
  const [market, setMarket] = useState<SectorMarket>(DEFAULT_SECTOR_MARKET);
  const subscribe = useCallback((listener: () => void) => feeds.subscribe(market, listener), [feeds, market]);
  const { data, error, loading } = useSyncExternalStore(subscribe, () => feeds.state(market));

  useEffect(
    () =>
      onAppEvent("zuvo:focus-widget", (detail) => {
        if (detail?.widget === "sector-heatmap" && isSectorMarket(detail.market)) setMarket(detail.market);
      }),
    [],
  );

  let body: React.ReactNode;
  if (!data && loading) body = <Notice title={t("dashboard.heatmap.loading")} />;
  else if (data?.unavailable)
    body = (
      <Notice
        title={
          market === "sp500"
            ? t("dashboard.heatmap.unavailable")
            : t("dashboard.heatmap.notLoaded", { market: marketLabel(t, market) })
        }
        reason={data.reason ?? t("dashboard.heatmap.tryLater")}
      />
    );
  else if (error && !data?.tiles.length)
    body = <ErrorRetry className="flex-1" error={error} onRetry={() => feeds.retry(market)} />;
  else if (data && data.tiles.length === 0) body = <NoDataNotice className="flex-1" />;
  else body = <TileField tiles={data?.tiles ?? []} />;

  return (
    <div className={`flex h-full flex-col bg-zinc-950 ${className}`} data-testid="sector-heatmap">
      <div className="flex shrink-0 items-center gap-2 px-2 py-1 text-[11px] text-zinc-400">
        <span>{t("dashboard.heatmap.market")}</span>
        {SECTOR_MARKETS.map((id) => (
          <button
            key={id}
            type="button"
            aria-pressed={id === market}
            onClick={() => setMarket(id)}
            className={`rounded px-1.5 py-0.5 ${id === market ? "bg-zinc-700 text-zinc-100" : "hover:bg-zinc-800"}`}
          >
            {marketLabel(t, id)}
          </button>
        ))}
        {data ? <SourceBadge data={data} /> : null}
        <span className="ml-auto tabular-nums" data-testid="heatmap-as-of">
          {data ? formatTimeOfDay(data.asOf) : null}
        </span>
        <WidgetAiMenu widgetId="sector-heatmap" widgetTitle="Heatmap" />
      </div>
      {body}
    </div>
  );
}

export default SectorHeatmap;
