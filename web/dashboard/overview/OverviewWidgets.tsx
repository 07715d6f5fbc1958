// The dashboard widgets that read the market overview (sector rotation, breadth, treasury yields,
// politician trades) and the watchlist widget.
import { Lock, RefreshCw, X } from "lucide-react";
import { type ReactNode, useCallback, useEffect, useMemo, useState } from "react";
import { formatCurrency, formatPercent, formatTimeAgo, pricePrecision } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { useLocaleStore } from "../../foundation/i18n/localeStore";
import { useAuthStore } from "../../session/authStore";
import { analytics } from "../../telemetry";
import { fetchDefaultWatchlist } from "../../watchlists";
import type { ServerWatchlistItem } from "../../watchlists/types";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { breadthSentiment, toSectorRows, validBreadth } from "../helpers";
import { dashboardApi, useDashboardStore } from "../index";
import { listingBadge, normalizeListingSymbol } from "../listing";
import { marketShortName } from "../marketConfig";
import { usMarketPhase } from "../quotes/math";
import { AsOfStamp } from "../quotes/parts";
import {
  bpsValue,
  filingDelay,
  filterTrades,
  gatherTrades,
  type Heat,
  HORIZONS,
  type Horizon,
  type PoliticianTrade,
  sectorHeat,
  sectorLines,
  shownYields,
  sortSectorLines,
  TRADES_PAGE,
  toTrade,
} from "./logic";

const tone = (value: number) => (value >= 0 ? "text-emerald-300" : "text-rose-300");
const Note = ({ children }: { children: ReactNode }) => (
  <p className="p-3 text-center text-xs text-zinc-500">{children}</p>
);

function Stamp() {
  const lastFullUpdated = useDashboardStore((s) => s.lastFullUpdated);
  const status = useDashboardStore((s) => s.data?.marketStatus);
  return <AsOfStamp asOf={lastFullUpdated} marketClosed={usMarketPhase(status) !== "open"} bottom />;
}

const HEAT_CLASS: Record<Heat, string> = {
  "strong-up": "bg-emerald-600/70 text-white",
  up: "bg-emerald-500/25 text-emerald-200",
  neutral: "bg-zinc-800/60 text-zinc-300",
  down: "bg-rose-500/25 text-rose-200",
  "strong-down": "bg-rose-600/70 text-white",
};

const SECTOR_KEYS = new Set([
  "Technology",
  "Financial",
  "Healthcare",
  "Energy",
  "Industrial",
  "Telecom",
  "Consumer Cyclical",
  "Consumer Defensive",
  "Utilities",
  "Real Estate",
  "Materials",
]);

export function SectorRotationWidget() {
  const t = useT();
  const performance = useDashboardStore((s) => s.data?.sectorPerformance);
  const multi = useDashboardStore((s) => s.data?.sectorMultiTimeframe);
  const breadth = useDashboardStore((s) => validBreadth(s.data?.marketBreadth));
  const loading = useDashboardStore((s) => s.loading);
  const [sortBy, setSortBy] = useState<Horizon>("1D");
  const lines = useMemo(
    () => sortSectorLines(sectorLines(toSectorRows(performance, multi), multi), sortBy),
    [performance, multi, sortBy],
  );
  if (lines.length === 0)
    return (
      <Note>{t(loading ? "dashboard.sectorRotation.loading" : "dashboard.sectorRotation.unavailable")}</Note>
    );
  const avg = typeof breadth?.marketAvgChange === "number" ? breadth.marketAvgChange : null;
  return (
    <div className="flex h-full flex-col p-2 text-[11px]" data-testid="sector-rotation">
      {avg !== null ? (
        <div className={`self-end text-[10px] ${tone(avg)}`}>
          {t("dashboard.sectorRotation.market", { pct: formatPercent(avg) })}
        </div>
      ) : null}
      <table className="w-full">
        <thead>
          <tr className="text-zinc-500">
            <th className="text-left font-normal">{t("dashboard.sectorRotation.sectorColumn")}</th>
            {HORIZONS.map((h) => (
              <th key={h} className="font-normal">
                <button
                  type="button"
                  onClick={() => setSortBy(h)}
                  className={h === sortBy ? "text-amber-300" : "hover:text-zinc-300"}
                >
                  {h}
                  {h === sortBy ? " ▼" : ""}
                </button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {lines.map((line) => (
            <tr key={line.sector} data-testid="sector-line">
              <td className="truncate pr-1 text-zinc-300">
                {SECTOR_KEYS.has(line.sector)
                  ? t(`dashboard.sectorRotation.sector.${line.sector}` as TranslationKey)
                  : line.sector}
              </td>
              {HORIZONS.map((h) => {
                const value = line.values[h];
                return (
                  <td
                    key={h}
                    data-heat={value === null ? undefined : sectorHeat(value, h)}
                    className={`rounded px-1 text-center tabular-nums ${value === null ? "text-zinc-600" : HEAT_CLASS[sectorHeat(value, h)]}`}
                  >
                    {value === null ? "---" : formatPercent(value)}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
      <Stamp />
    </div>
  );
}

const SENTIMENT_KEY = {
  "Strong Bullish": ["dashboard.breadthWidget.sentiment.strongBullish", "text-emerald-300"],
  Bullish: ["dashboard.breadthWidget.sentiment.bullish", "text-emerald-300"],
  Neutral: ["dashboard.breadthWidget.sentiment.neutral", "text-zinc-400"],
  Bearish: ["dashboard.breadthWidget.sentiment.bearish", "text-rose-300"],
  "Strong Bearish": ["dashboard.breadthWidget.sentiment.strongBearish", "text-rose-300"],
} as const;

export function MarketBreadthWidget() {
  const t = useT();
  const breadth = useDashboardStore((s) => validBreadth(s.data?.marketBreadth));
  if (!breadth) return <Note>{t("dashboard.breadthWidget.unavailable")}</Note>;
  const { ratio, label } = breadthSentiment(breadth);
  const count = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
  const adv = count(breadth.advancers);
  const dec = count(breadth.decliners);
  const unch = count(breadth.unchanged);
  const total = adv + dec + unch || 1;
  const share = (n: number) => (n / total) * 100;
  const [key, colour] = SENTIMENT_KEY[label];
  const group = new Intl.NumberFormat();
  const avg = typeof breadth.marketAvgChange === "number" ? breadth.marketAvgChange : null;
  return (
    <div className="flex h-full flex-col gap-1.5 p-2 text-xs" data-testid="market-breadth">
      <div className="flex items-baseline gap-2">
        <span
          className="text-lg font-semibold tabular-nums text-zinc-100"
          title={ratio === null ? t("dashboard.breadthWidget.noDecliners") : undefined}
        >
          {ratio === null ? "—" : ratio.toFixed(2)}
        </span>
        <span className="text-[10px] text-zinc-500">{t("dashboard.breadthWidget.ratio")}</span>
        <span className={`ml-auto ${colour}`}>{t(key)}</span>
      </div>
      <div className="flex h-4 overflow-hidden rounded text-[9px] text-white" data-testid="breadth-bar">
        <div className="flex items-center justify-center bg-emerald-600" style={{ width: `${share(adv)}%` }}>
          {share(adv) >= 15 ? `${Math.round(share(adv))}%` : ""}
        </div>
        {unch > 0 ? (
          <div className="bg-zinc-600" data-testid="breadth-unchanged" style={{ width: `${share(unch)}%` }} />
        ) : null}
        <div className="flex items-center justify-center bg-rose-600" style={{ width: `${share(dec)}%` }}>
          {share(dec) >= 15 ? `${Math.round(share(dec))}%` : ""}
        </div>
      </div>
      <div className="flex gap-3 text-[10px] text-zinc-400 tabular-nums">
        <span className="text-emerald-300">
          {group.format(adv)} {t("dashboard.breadthWidget.adv")}
        </span>
        {unch > 0 ? (
          <span>
            {group.format(unch)} {t("dashboard.breadthWidget.unch")}
          </span>
        ) : null}
        <span className="text-rose-300">
          {group.format(dec)} {t("dashboard.breadthWidget.dec")}
        </span>
      </div>
      {avg !== null ? (
        <div className="text-[10px] text-zinc-500">
          {t("dashboard.breadthWidget.marketAvg")} <span className={tone(avg)}>{formatPercent(avg)}</span>
        </div>
      ) : null}
      <Stamp />
    </div>
  );
}

const BOX = 100;
const MARGIN = 4;

export function TreasuryYieldsWidget() {
  const t = useT();
  const treasury = useDashboardStore((s) => s.data?.treasuryYields);
  const points = useMemo(() => shownYields(treasury?.yields), [treasury]);
  if (!treasury || !Array.isArray(treasury.yields) || treasury.yields.length === 0)
    return <Note>{t("dashboard.treasury.unavailable")}</Note>;
  const inverted = treasury.isInverted === true;
  const spread = typeof treasury.spread2Y10Y === "number" ? treasury.spread2Y10Y : null;
  const rates = points.map((p) => p.rate);
  const low = Math.min(...rates) - 0.1;
  const high = Math.max(...rates) + 0.1;
  const span = high - low || 1;
  const inner = BOX - 2 * MARGIN;
  const x = (i: number) => (points.length === 1 ? BOX / 2 : MARGIN + (i / (points.length - 1)) * inner);
  const y = (rate: number) => MARGIN + (1 - (rate - low) / span) * inner;
  const colour = inverted ? "#ef4444" : "#22c55e";
  return (
    <div className="flex h-full flex-col gap-1 p-2 text-xs" data-testid="treasury-yields">
      <div className="flex justify-between">
        {points.map((p) => (
          <div key={p.maturity} className="flex flex-col items-center" data-testid="treasury-column">
            <span className="text-[10px] text-zinc-500">{p.maturity}</span>
            <span className="tabular-nums text-zinc-100">{p.rate.toFixed(3)}%</span>
            {p.change !== null ? (
              <span className={`text-[10px] ${tone(p.change)}`}>
                {t("dashboard.treasury.bps", { value: bpsValue(p.change) })}
              </span>
            ) : null}
          </div>
        ))}
      </div>
      {points.length > 0 ? (
        <svg
          viewBox={`0 0 ${BOX} ${BOX}`}
          className="min-h-0 w-full flex-1"
          preserveAspectRatio="none"
          aria-hidden="true"
        >
          <polyline
            fill="none"
            stroke={colour}
            strokeWidth={1.5}
            points={points.map((p, i) => `${x(i)},${y(p.rate)}`).join(" ")}
          />
          {points.map((p, i) => (
            <circle key={p.maturity} cx={x(i)} cy={y(p.rate)} r={2} fill={colour} />
          ))}
        </svg>
      ) : null}
      {spread !== null ? (
        <div className="flex items-center gap-2 text-[11px]">
          <span className="text-zinc-500">{t("dashboard.treasury.spread")}</span>
          <span className={inverted ? "text-rose-300" : "text-emerald-300"}>
            {t("dashboard.treasury.bps", { value: bpsValue(spread) })}
          </span>
          {inverted ? <span className="text-rose-300">{t("dashboard.treasury.inverted")}</span> : null}
        </div>
      ) : null}
      <Stamp />
    </div>
  );
}

const PARTY: Record<string, [string, string]> = {
  Democrat: ["D", "bg-cyan-500/20 text-cyan-300"],
  Republican: ["R", "bg-rose-500/20 text-rose-300"],
  Independent: ["I", "bg-yellow-500/20 text-yellow-300"],
};
const DELAY_CLASS = { green: "text-emerald-300", yellow: "text-yellow-300", red: "text-rose-300" } as const;

type TradesState =
  | { status: "loading" }
  | { status: "failed" }
  | { status: "ready"; trades: PoliticianTrade[] };

export function PoliticianTradesWidget() {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const sent = useDashboardStore((s) => s.data?.politicianTrades);
  const [fetched, setFetched] = useState<TradesState>({ status: "loading" });
  const [filter, setFilter] = useState("");
  const [shown, setShown] = useState(TRADES_PAGE);
  const present = Array.isArray(sent);

  useEffect(() => {
    if (present) return;
    let live = true;
    gatherTrades((symbol) => dashboardApi.fetchPoliticianTrades(symbol, 10)).then(
      (trades) => live && setFetched({ status: "ready", trades }),
      () => live && setFetched({ status: "failed" }),
    );
    return () => {
      live = false;
    };
  }, [present]);

  const chamberName = useCallback(
    (chamber: string) =>
      chamber === "Senate"
        ? t("dashboard.politician.senate")
        : chamber === "House"
          ? t("dashboard.politician.house")
          : chamber,
    [t],
  );
  const state: TradesState = present
    ? { status: "ready", trades: (sent as unknown[]).map(toTrade) }
    : fetched;
  const matching = useMemo(
    () => (state.status === "ready" ? filterTrades(state.trades, filter, chamberName) : []),
    [state, filter, chamberName],
  );
  if (state.status === "loading") return <Note>{t("dashboard.politician.loading")}</Note>;
  if (state.status === "failed") return <Note>{t("dashboard.politician.failed")}</Note>;

  const open = (trade: PoliticianTrade) => {
    analytics.emit("congress", "trade_viewed", { type: trade.type, chamber: trade.chamber });
    useLayoutStore
      .getState()
      .openAssetTab({ symbol: trade.ticker, name: trade.assetName || trade.ticker, type: "STOCK" });
  };
  const remaining = matching.length - shown;
  return (
    <div className="flex h-full flex-col gap-1 p-2 text-[11px]" data-testid="politician-trades">
      <div className="flex items-center gap-1 rounded border border-zinc-700 px-1">
        <input
          value={filter}
          onChange={(e) => {
            setFilter(e.target.value);
            setShown(TRADES_PAGE);
          }}
          placeholder={t("dashboard.politician.filter")}
          className="min-w-0 flex-1 bg-transparent py-0.5 outline-none"
        />
        {filter ? (
          <button
            type="button"
            aria-label={t("dashboard.politician.clear")}
            onClick={() => {
              setFilter("");
              setShown(TRADES_PAGE);
            }}
          >
            <X size={11} />
          </button>
        ) : null}
      </div>
      {matching.length === 0 ? (
        <Note>{t(filter.trim() ? "dashboard.politician.noMatch" : "dashboard.politician.none")}</Note>
      ) : (
        <ul className="min-h-0 flex-1 overflow-y-auto">
          {matching.slice(0, shown).map((trade) => {
            const [badge, badgeClass] = PARTY[trade.party] ?? ["?", "bg-zinc-700 text-zinc-300"];
            const delay = filingDelay(trade);
            const action =
              trade.type === "Purchase" ? (
                <span className="text-emerald-300">{t("dashboard.politician.bought")}</span>
              ) : trade.type === "Sale" ? (
                <span className="text-rose-300">{t("dashboard.politician.sold")}</span>
              ) : (
                <span>{t("dashboard.politician.exchanged")}</span>
              );
            return (
              <li key={`${trade.politician}|${trade.ticker}|${trade.transactionDate}`}>
                <button
                  type="button"
                  data-testid="politician-trade"
                  onClick={() => open(trade)}
                  className="flex w-full items-center gap-1.5 border-t border-zinc-800/60 py-0.5 text-left hover:bg-zinc-800/40"
                >
                  <span className={`rounded px-1 text-[9px] ${badgeClass}`}>{badge}</span>
                  <span className="min-w-0 flex-1 truncate">
                    <span className="text-zinc-100">{trade.politician}</span>{" "}
                    <span className="text-zinc-500">{chamberName(trade.chamber)}</span> {action}{" "}
                    <span className="font-semibold text-zinc-200">{trade.ticker}</span>{" "}
                    <span className="text-zinc-500">{trade.amount}</span>
                  </span>
                  <span className="flex flex-col items-end text-[9px] text-zinc-500">
                    <span>{formatTimeAgo(trade.transactionDate, locale)}</span>
                    {delay ? (
                      <span
                        className={DELAY_CLASS[delay.tone]}
                        data-delay={delay.tone}
                        title={t("dashboard.politician.filedTip", {
                          days: delay.days,
                          date: trade.disclosureDate,
                        })}
                      >
                        {t("dashboard.politician.filed", { days: delay.days })}
                      </span>
                    ) : null}
                  </span>
                </button>
              </li>
            );
          })}
          {remaining > 0 ? (
            <li>
              <button
                type="button"
                onClick={() => setShown((n) => n + TRADES_PAGE)}
                className="w-full py-1 text-amber-300"
              >
                {t("dashboard.politician.loadMore", { count: remaining })}
              </button>
            </li>
          ) : null}
        </ul>
      )}
    </div>
  );
}

type WatchState =
  | { status: "loading" }
  | { status: "failed" }
  | { status: "ready"; items: ServerWatchlistItem[] };

function priceText(item: ServerWatchlistItem & { dayChange?: number | null }) {
  const price = item.currentPrice;
  if (typeof price !== "number" || !Number.isFinite(price)) return "--";
  const type = item.assetType ?? "STOCK";
  if (type === "FOREX") return price.toFixed(4);
  return formatCurrency(price, item.currency ?? "USD", pricePrecision(type, price, item.currency));
}

export function WatchlistWidget() {
  const t = useT();
  const signedIn = useAuthStore((s) => s.isAuthenticated);
  const [state, setState] = useState<WatchState>({ status: "loading" });
  const load = useCallback(async (force: boolean) => {
    try {
      const list = await fetchDefaultWatchlist(force);
      setState({ status: "ready", items: list.items });
    } catch {
      setState({ status: "failed" });
    }
  }, []);
  useEffect(() => {
    if (signedIn) void load(false);
  }, [signedIn, load]);

  if (!signedIn)
    return (
      <div
        className="flex h-full flex-col items-center justify-center gap-1 text-xs text-zinc-500"
        data-testid="watchlist-locked"
      >
        <Lock size={16} aria-hidden="true" />
        {t("dashboard.watchlistWidget.signIn")}
      </div>
    );
  let body: ReactNode;
  if (state.status === "loading") body = <Note>{t("dashboard.watchlistWidget.loading")}</Note>;
  else if (state.status === "failed")
    body = (
      <div className="flex flex-col items-center gap-1 p-3 text-xs text-zinc-500">
        {t("dashboard.watchlistWidget.failed")}
        <button type="button" onClick={() => void load(true)} className="text-amber-300">
          {t("dashboard.watchlistWidget.retry")}
        </button>
      </div>
    );
  else if (state.items.length === 0) body = <Note>{t("dashboard.watchlistWidget.empty")}</Note>;
  else
    body = (
      <ul className="min-h-0 flex-1 overflow-y-auto text-[11px]">
        {state.items.map((item) => {
          const badge = listingBadge(item.symbol);
          const change = (item as { dayChange?: unknown }).dayChange;
          const sign = typeof change === "number" ? change : (item.dayChangePercent ?? 0);
          return (
            <li key={item.id}>
              <button
                type="button"
                data-testid="watchlist-row"
                className="flex w-full items-center gap-1.5 border-t border-zinc-800/60 py-0.5 text-left hover:bg-zinc-800/40"
                onClick={() =>
                  useLayoutStore.getState().openAssetTab({
                    symbol: item.symbol,
                    name: item.name ?? item.symbol,
                    type: (item.assetType ?? "STOCK") as "STOCK",
                  })
                }
              >
                <span className="font-semibold text-zinc-100">
                  {normalizeListingSymbol(item.symbol, marketShortName).toUpperCase()}
                </span>
                {badge ? (
                  <span className="rounded bg-zinc-800 px-1 text-[9px] text-amber-300">{badge}</span>
                ) : null}
                <span className="min-w-0 flex-1 truncate text-zinc-500">{item.name}</span>
                <span className="tabular-nums text-zinc-200">{priceText(item)}</span>
                <span className={`w-14 text-right tabular-nums ${tone(sign)}`}>
                  {typeof item.dayChangePercent === "number" ? formatPercent(item.dayChangePercent) : "--"}
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    );
  return (
    <div className="flex h-full flex-col p-2" data-testid="watchlist-widget">
      <button
        type="button"
        aria-label={t("dashboard.watchlistWidget.refresh")}
        onClick={() => void load(true)}
        className="self-end text-zinc-500 hover:text-zinc-300"
      >
        <RefreshCw size={11} />
      </button>
      {body}
    </div>
  );
}
