// The "News Feed" widget: the overview's headlines, or with filters on the service's filtered feed,
// under the sentiment timeline and the filter bar. A row opens its article in the browser; a
// symbol chip opens the asset instead.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { newsSourceLabel } from "../../foundation/errors";
import { formatRelativeTime } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { httpUrl, openUrl } from "../../shell/opener";
import { useAssetStore } from "../../watchlists";
import { useLayoutStore } from "../../workspace";
import { useDashboardStore } from "../index";
import { useMenuDismiss } from "../useMenuDismiss";
import {
  filtersActive,
  NEWS_FEED_LIMIT,
  type NewsApi,
  type NewsFilters,
  type NewsFiltersStore,
  type SentimentFilter,
  type SourceTier,
} from "./filters";
import { newsApi, useNewsFiltersStore } from "./index";
import { distinctSummary, guessAssetType, type NewsBand, type NewsItem, toNewsItems } from "./items";
import { SentimentTimeline } from "./SentimentTimeline";

export const OVERVIEW_NEWS_SHOWN = 12;

const SECTORS = [
  ["Technology", "technology"],
  ["Health Care", "healthCare"],
  ["Financials", "financials"],
  ["Consumer Discretionary", "consumerDiscretionary"],
  ["Consumer Staples", "consumerStaples"],
  ["Communication Services", "communicationServices"],
  ["Industrials", "industrials"],
  ["Energy", "energy"],
  ["Utilities", "utilities"],
  ["Materials", "materials"],
  ["Real Estate", "realEstate"],
] as const;

const BANDS: readonly { band: SentimentFilter; key: TranslationKey; idle: string }[] = [
  { band: "all", key: "dashboard.news.bandAll", idle: "text-zinc-400" },
  { band: "bullish", key: "dashboard.news.bandBullish", idle: "text-emerald-400" },
  { band: "neutral", key: "dashboard.news.bandNeutral", idle: "text-zinc-400" },
  { band: "bearish", key: "dashboard.news.bandBearish", idle: "text-red-400" },
];

const TIERS: readonly SourceTier[] = [1, 2, 3];
const TIER_DOTS: Readonly<Record<SourceTier, string>> = {
  1: "bg-emerald-500",
  2: "bg-amber-500",
  3: "bg-zinc-500",
};

const ROW_BANDS: Readonly<Record<NewsBand, { key: TranslationKey; dot: string }>> = {
  bullish: { key: "dashboard.news.bandBullish", dot: "bg-emerald-500" },
  bearish: { key: "dashboard.news.bandBearish", dot: "bg-red-500" },
  neutral: { key: "dashboard.news.bandNeutral", dot: "bg-zinc-500" },
};

const chip = (on: boolean) =>
  `rounded border px-1.5 py-0.5 text-[10px] ${on ? "border-zinc-400 bg-zinc-700 text-zinc-50" : "border-zinc-700 hover:bg-zinc-800"}`;

interface FilteredState {
  items: NewsItem[];
  loading: boolean;
  failed: boolean;
}

/** The filtered feed for the filters and watchlist; an answer for an older choice is dropped. */
function useFilteredNews(api: NewsApi, filters: NewsFilters, symbolsText: string): FilteredState {
  const [state, setState] = useState<FilteredState>({ items: [], loading: false, failed: false });
  const active = filtersActive(filters);
  const key = JSON.stringify(filters);
  const generation = useRef(0);
  useEffect(() => {
    const mine = ++generation.current;
    const chosen = JSON.parse(key) as NewsFilters;
    if (!active || (chosen.watchlistOnly && symbolsText === "")) {
      setState({ items: [], loading: false, failed: false });
      return;
    }
    setState({ items: [], loading: true, failed: false });
    api
      .fetchNewsFeed({
        symbols: chosen.watchlistOnly ? symbolsText.split(",") : [],
        sentiment: chosen.sentiment,
        sourceTiers: chosen.sourceTiers,
        sectors: chosen.sectors,
        limit: NEWS_FEED_LIMIT,
      })
      .then(
        (news) => {
          if (mine === generation.current)
            setState({ items: toNewsItems(news.slice(0, NEWS_FEED_LIMIT)), loading: false, failed: false });
        },
        () => {
          if (mine === generation.current) setState({ items: [], loading: false, failed: true });
        },
      );
  }, [api, active, key, symbolsText]);
  useEffect(
    () => () => {
      generation.current += 1;
    },
    [],
  );
  return state;
}

function SectorsMenu({ store }: { store: NewsFiltersStore }) {
  const t = useT();
  const sectors = store((state) => state.filters.sectors);
  const toggleSector = store((state) => state.toggleSector);
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useMenuDismiss(box, open, close);
  return (
    <div ref={box} className="relative">
      <button
        type="button"
        className={chip(sectors.length > 0)}
        onClick={() => setOpen((on) => !on)}
        aria-expanded={open}
      >
        {t("dashboard.news.sectors")}
        {sectors.length > 0 ? ` (${sectors.length})` : ""}
      </button>
      {open ? (
        <div className="absolute left-0 top-full z-20 mt-1 w-52 rounded border border-zinc-700 bg-zinc-900 p-2 shadow-lg">
          <div className="mb-1 text-[10px] uppercase text-zinc-500">{t("dashboard.news.sectorsHeading")}</div>
          {SECTORS.map(([value, key]) => (
            <label key={value} className="flex items-center gap-2 py-0.5 text-xs text-zinc-200">
              <input type="checkbox" checked={sectors.includes(value)} onChange={() => toggleSector(value)} />
              {t(`dashboard.news.sector.${key}`)}
            </label>
          ))}
        </div>
      ) : null}
    </div>
  );
}

function FilterBar({ store }: { store: NewsFiltersStore }) {
  const t = useT();
  const filters = store((state) => state.filters);
  const { setWatchlistOnly, setSentiment, toggleSourceTier, resetFilters } = store.getState();
  return (
    <div className="flex flex-wrap items-center gap-1 px-2 py-1 text-zinc-300" data-testid="news-filters">
      <button
        type="button"
        className={chip(filters.watchlistOnly)}
        title={t("dashboard.news.watchlistOnlyTip")}
        aria-pressed={filters.watchlistOnly}
        onClick={() => setWatchlistOnly(!filters.watchlistOnly)}
      >
        {t("dashboard.news.watchlistOnly")}
      </button>
      {BANDS.map(({ band, key, idle }) => (
        <button
          key={band}
          type="button"
          aria-pressed={filters.sentiment === band}
          className={`${chip(filters.sentiment === band)} ${filters.sentiment === band ? "" : idle}`}
          onClick={() => setSentiment(band)}
        >
          {t(key)}
        </button>
      ))}
      {TIERS.map((tier) => (
        <button
          key={tier}
          type="button"
          aria-pressed={filters.sourceTiers.includes(tier)}
          className={`${chip(filters.sourceTiers.includes(tier))} inline-flex items-center gap-1`}
          title={t(`dashboard.news.tier${tier}Tip`)}
          onClick={() => toggleSourceTier(tier)}
        >
          <span className={`h-1.5 w-1.5 rounded-full ${TIER_DOTS[tier]}`} aria-hidden="true" />
          {t("dashboard.news.tier", { tier })}
        </button>
      ))}
      <SectorsMenu store={store} />
      {filtersActive(filters) ? (
        <button
          type="button"
          className="ml-auto text-[10px] text-zinc-400 hover:text-zinc-100"
          title={t("dashboard.news.clearTip")}
          onClick={resetFilters}
        >
          {t("dashboard.news.clear")}
        </button>
      ) : null}
    </div>
  );
}

function openArticle(url: string) {
  const target = httpUrl(url);
  if (target !== null) openUrl(target).catch(() => undefined);
}

function NewsRow({ item }: { item: NewsItem }) {
  const t = useT();
  const summary = distinctSummary(item);
  const band = item.band === null ? null : ROW_BANDS[item.band];
  return (
    // biome-ignore lint/a11y/useSemanticElements: the row holds the chip buttons, which a button cannot
    <div
      role="button"
      tabIndex={0}
      data-testid="news-row"
      className="cursor-pointer border-b border-zinc-800 px-2 py-1.5 hover:bg-zinc-900"
      onClick={() => openArticle(item.url)}
      onKeyDown={(event) => {
        if (event.key === "Enter") openArticle(item.url);
      }}
    >
      <div className="line-clamp-2 text-xs text-zinc-100">{item.headline}</div>
      {summary ? <div className="truncate text-[11px] text-zinc-400">{summary}</div> : null}
      <div className="mt-0.5 flex flex-wrap items-center gap-1.5 text-[10px] text-zinc-500">
        <span>{newsSourceLabel(item.source)}</span>
        {item.sourceTier !== null ? (
          <span
            className="rounded bg-zinc-800 px-1"
            title={t("dashboard.news.tierBadgeTip", { tier: item.sourceTier })}
          >
            T{item.sourceTier}
          </span>
        ) : null}
        {item.createdAt !== "" ? <span>{formatRelativeTime(item.createdAt)}</span> : null}
        {band ? (
          <span className="inline-flex items-center gap-1" data-band={item.band}>
            <span className={`h-1.5 w-1.5 rounded-full ${band.dot}`} aria-hidden="true" />
            {t(band.key)}
          </span>
        ) : null}
        {item.symbols.map((symbol) => (
          <button
            key={symbol}
            type="button"
            data-testid="news-chip"
            className="rounded bg-zinc-800 px-1 font-mono text-zinc-200 hover:bg-zinc-700"
            onClick={(event) => {
              event.stopPropagation();
              useLayoutStore.getState().openAssetTab({
                symbol: symbol.toUpperCase(),
                name: symbol.toUpperCase(),
                type: guessAssetType(symbol),
              });
            }}
            onKeyDown={(event) => event.stopPropagation()}
          >
            {symbol}
          </button>
        ))}
      </div>
    </div>
  );
}

const selectSymbolsText = (state: { watchlist: readonly { symbol: string }[] }) =>
  state.watchlist
    .map((asset) => asset.symbol)
    .sort()
    .join(",");

export interface NewsFeedProps {
  /** The overview's news list. */
  news: readonly unknown[] | undefined;
  api?: NewsApi;
  store?: NewsFiltersStore;
}

export function NewsFeed({ news, api = newsApi, store = useNewsFiltersStore }: NewsFeedProps) {
  const t = useT();
  const filters = store((state) => state.filters);
  const symbolsText = useAssetStore(selectSymbolsText);
  const active = filtersActive(filters);
  const filtered = useFilteredNews(api, filters, symbolsText);
  const overview = useMemo(() => toNewsItems((news ?? []).slice(0, OVERVIEW_NEWS_SHOWN)), [news]);
  const emptyWatchlist = filters.watchlistOnly && symbolsText === "";
  const items = active ? filtered.items : overview;
  const symbolCount = symbolsText === "" ? 0 : symbolsText.split(",").length;

  let empty: TranslationKey = "dashboard.news.none";
  if (active) empty = emptyWatchlist ? "dashboard.news.emptyWatchlist" : "dashboard.news.noMatch";

  return (
    <div className="flex h-full flex-col" data-testid="news-feed">
      <SentimentTimeline api={api} symbolsText={symbolsText} />
      <FilterBar store={store} />
      {active ? (
        <div className="px-2 pb-1 text-[10px] text-zinc-500" data-testid="news-status">
          {filtered.failed ? (
            <span className="text-red-400">{t("dashboard.news.failed")}</span>
          ) : filtered.loading ? (
            t("dashboard.news.loadingFiltered")
          ) : (
            <>
              {t(items.length === 1 ? "dashboard.news.showingOne" : "dashboard.news.showingMany", {
                count: items.length,
              })}
              {filters.watchlistOnly && symbolCount > 0
                ? ` · ${t("dashboard.news.watchlistCount", { count: symbolCount })}`
                : ""}
            </>
          )}
        </div>
      ) : null}
      <div className="min-h-0 flex-1 overflow-y-auto" data-testid="news-list">
        {items.length === 0 && !filtered.loading && !filtered.failed ? (
          <div className="p-3 text-center text-xs text-zinc-500">{t(empty)}</div>
        ) : (
          items.map((item) => <NewsRow key={item.id} item={item} />)
        )}
      </div>
    </div>
  );
}

/** The widget's body in the registry: the overview's news from the dashboard store. */
export function NewsFeedWidget() {
  const news = useDashboardStore((state) => state.data?.news);
  return <NewsFeed news={news} />;
}
