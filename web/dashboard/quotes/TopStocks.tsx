// "Top Stocks": the US ticker stocks and the international lists by region, as a grid of cells.
import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { formatCurrency, MISSING_VALUE_TEXT } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { snapshotChange, snapshotPrice } from "../helpers";
import { useDashboardStore } from "../index";
import {
  INTL_REGION_LABELS,
  INTL_REGIONS,
  INTL_STOCKS,
  type IntlRegion,
  type IntlStock,
} from "../intlStocks";
import type { MarketSnapshot } from "../types";
import { SkeletonCell } from "./parts";

export type StocksTab = "ALL" | "US" | IntlRegion;
const TABS: readonly StocksTab[] = ["ALL", "US", ...INTL_REGIONS];
const ALL_SKELETONS = 12;

const INTL_BY_SYMBOL = new Map<string, IntlStock>(
  INTL_REGIONS.flatMap((region) => INTL_STOCKS[region].map((entry) => [entry.symbol, entry] as const)),
);

export function StockGrid({ stocks }: { stocks: Readonly<Record<string, MarketSnapshot>> }) {
  return (
    <div className="grid gap-1.5" style={{ gridTemplateColumns: "repeat(auto-fill, minmax(100px, 1fr))" }}>
      {Object.entries(stocks).map(([symbol, snapshot]) => {
        const intl = INTL_BY_SYMBOL.get(symbol);
        const price = snapshotPrice(snapshot);
        const percent = snapshotChange(snapshot)?.percent ?? 0;
        return (
          <button
            key={symbol}
            type="button"
            data-testid={`stock-cell-${symbol}`}
            className="flex flex-col gap-0.5 rounded border border-zinc-800 bg-zinc-900/60 p-1.5 text-left hover:border-zinc-600"
            onClick={() =>
              useLayoutStore.getState().openAssetTab({ symbol, name: intl?.name ?? symbol, type: "STOCK" })
            }
          >
            <div className="flex items-center justify-between gap-1">
              <span className="truncate font-semibold text-[11px] text-zinc-100">{symbol}</span>
              <span
                className={`rounded px-1 text-[10px] tabular-nums ${percent >= 0 ? "bg-emerald-500/15 text-emerald-300" : "bg-rose-500/15 text-rose-300"}`}
              >
                {`${percent >= 0 ? "+" : ""}${percent.toFixed(2)}%`}
              </span>
            </div>
            {intl ? (
              <div className="truncate text-[9px]">
                <span className="text-amber-300">{intl.exchange}</span>{" "}
                <span className="text-zinc-500">{intl.name}</span>
              </div>
            ) : null}
            <span className="text-[11px] text-zinc-300 tabular-nums">
              {price > 0 ? formatCurrency(price, snapshot.currency ?? "USD") : MISSING_VALUE_TEXT}
            </span>
          </button>
        );
      })}
    </div>
  );
}

function tabLabel(tab: StocksTab, t: ReturnType<typeof useT>) {
  if (tab === "ALL") return t("dashboard.stocks.all");
  if (tab === "US") return t("dashboard.stocks.us");
  return INTL_REGION_LABELS[tab];
}

export function TopStocksWidget() {
  const t = useT();
  const [tab, setTab] = useState<StocksTab>("ALL");
  const tickerStocks = useDashboardStore((s) => s.data?.tickerStocks);
  const intlStocks = useDashboardStore((s) => s.intlStocks);
  const intlLoading = useDashboardStore((s) => s.intlLoading);
  const intlFetchedAt = useDashboardStore((s) => s.intlFetchedAt);

  useEffect(() => {
    const { fetchIntlStocks } = useDashboardStore.getState();
    if (tab === "ALL") for (const region of INTL_REGIONS) void fetchIntlStocks(region);
    else if (tab !== "US") void fetchIntlStocks(tab);
  }, [tab]);

  const spinning = (candidate: StocksTab) =>
    candidate === "ALL"
      ? INTL_REGIONS.some((region) => intlLoading[region])
      : candidate !== "US" && intlLoading[candidate];

  let body: React.ReactNode;
  if (tab === "US") body = <StockGrid stocks={tickerStocks ?? {}} />;
  else if (tab === "ALL") {
    const all = Object.assign({}, tickerStocks ?? {}, ...INTL_REGIONS.map((region) => intlStocks[region]));
    body =
      Object.keys(all).length === 0 && spinning("ALL") ? (
        <Skeletons count={ALL_SKELETONS} />
      ) : (
        <StockGrid stocks={all} />
      );
  } else {
    const own = intlStocks[tab];
    if (Object.keys(own).length > 0) body = <StockGrid stocks={own} />;
    else if (intlLoading[tab] || intlFetchedAt[tab] === null)
      body = <Skeletons count={INTL_STOCKS[tab].length} />;
    else
      body = (
        <p className="p-3 text-center text-xs text-zinc-500">
          {t("dashboard.stocks.noRegionData", { region: INTL_REGION_LABELS[tab] })}
        </p>
      );
  }

  return (
    <div className="flex h-full flex-col gap-1.5 p-2" data-testid="top-stocks">
      <div className="flex gap-1" role="tablist">
        {TABS.map((candidate) => (
          <button
            key={candidate}
            type="button"
            role="tab"
            aria-selected={tab === candidate}
            className={`flex items-center gap-1 rounded px-2 py-0.5 text-[11px] ${tab === candidate ? "bg-zinc-700 text-zinc-100" : "text-zinc-400 hover:text-zinc-200"}`}
            onClick={() => setTab(candidate)}
          >
            {tabLabel(candidate, t)}
            {spinning(candidate) ? <Loader2 size={10} className="animate-spin" aria-hidden="true" /> : null}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">{body}</div>
    </div>
  );
}

function Skeletons({ count }: { count: number }) {
  return (
    <div className="grid gap-1.5" style={{ gridTemplateColumns: "repeat(auto-fill, minmax(100px, 1fr))" }}>
      {Array.from({ length: count }, (_, i) => (
        // biome-ignore lint/suspicious/noArrayIndexKey: placeholders without identity
        <SkeletonCell key={i} />
      ))}
    </div>
  );
}
