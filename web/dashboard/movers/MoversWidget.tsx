// "Movers": pre-market movers, unusual volume and 52-week extremes, with exchange and sector
// filters and a sortable table. Each view keeps its last good rows through a failed refresh.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { formatCompact, formatCurrency, MISSING_VALUE_TEXT } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { ErrorRetry, useContainerWidth } from "../../foundation/ui";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { dashboardApi } from "../index";
import {
  DEFAULT_SORT,
  filterSectors,
  loadMovers,
  MOVERS_REFRESH_MS,
  type MoversApi,
  type MoversChoice,
  type MoversMeta,
  type MoversRow,
  type MoversView,
  moversError,
  nextSort,
  type SortDirection,
  type SortKey,
  sortMovers,
} from "./logic";

const VIEWS: readonly MoversView[] = ["premarket", "unusual-volume", "52w-extremes"];
const EXCHANGES = [
  ["", "dashboard.movers.exchangeAll"],
  ["NYSE", null],
  ["NASDAQ", null],
  ["IBEX", null],
  ["DAX", null],
  ["EURONEXT", null],
  ["OTHER", "dashboard.movers.exchangeOther"],
] as const;
const EXCHANGE_LABEL: Readonly<Record<string, string>> = { EURONEXT: "Euronext" };
const SECTORS = [
  ["Technology", "technology"],
  ["Financial", "financial"],
  ["Healthcare", "healthcare"],
  ["Consumer", "consumer"],
  ["Energy", "energy"],
  ["Industrial", "industrial"],
  ["Materials", "materials"],
  ["Real Estate", "realEstate"],
  ["Communication", "communication"],
  ["Utilities", "utilities"],
] as const;
/** What an empty view says. */
const EMPTY_KEY: Readonly<Record<MoversView, TranslationKey>> = {
  premarket: "dashboard.movers.emptyPremarket",
  "unusual-volume": "dashboard.movers.emptyUnusual",
  "52w-extremes": "dashboard.movers.empty52w",
};
/** What an empty view says out of its session, for the views that have one. */
const EMPTY_CLOSED_KEY: Readonly<Partial<Record<MoversView, TranslationKey>>> = {
  premarket: "dashboard.movers.emptyOpensAt",
  "unusual-volume": "dashboard.movers.emptyUnusualClosed",
};
const SKELETON_LINES = 8;
/** At or below this width the table stacks its cells and the sector chips fold behind a toggle. */
export const MOVERS_NARROW_MAX_PX = 420;

interface ViewState {
  rows: MoversRow[];
  loading: boolean;
  error: unknown;
  meta: MoversMeta;
}

const EMPTY: ViewState = { rows: [], loading: false, error: null, meta: {} };

function openRow(symbol: string) {
  try {
    useLayoutStore.getState().openAssetTab({ symbol, name: symbol, type: "STOCK" });
  } catch {
    emitAppEvent("zuvo:open-asset", { symbol, type: "STOCK" });
  }
}

const changeClass = (value: number | null) => ((value ?? 0) >= 0 ? "text-emerald-400" : "text-rose-400");

const signedPercent = (value: number | null) =>
  value === null ? MISSING_VALUE_TEXT : `${value >= 0 ? "+" : ""}${value.toFixed(2)}%`;

export interface MoversWidgetProps {
  /** The service calls; the page's dashboard API by default. */
  api?: MoversApi;
}

export function MoversWidget({ api = dashboardApi }: MoversWidgetProps) {
  const t = useT();
  const [view, setView] = useState<MoversView>("premarket");
  const [choice, setChoice] = useState<MoversChoice>({ exchange: "", direction: "up", extremes: "highs" });
  const [sectors, setSectors] = useState<string[]>([]);
  const [sort, setSort] = useState<{ key: SortKey; direction: SortDirection }>({
    key: DEFAULT_SORT.premarket,
    direction: "desc",
  });
  const [states, setStates] = useState<Record<MoversView, ViewState>>({
    premarket: EMPTY,
    "unusual-volume": EMPTY,
    "52w-extremes": EMPTY,
  });
  const tickets = useRef<Partial<Record<MoversView, number>>>({});
  const { width, ref: root } = useContainerWidth();
  const narrow = width > 0 && width <= MOVERS_NARROW_MAX_PX;
  const [sectorsOpen, setSectorsOpen] = useState(false);

  const load = useCallback(async () => {
    // A newer load of the same view wins; other views keep their own.
    const ticket = (tickets.current[view] ?? 0) + 1;
    tickets.current[view] = ticket;
    const current = () => tickets.current[view] === ticket;
    const patch = (change: Partial<ViewState>) =>
      setStates((all) => ({ ...all, [view]: { ...all[view], ...change } }));
    patch({ loading: true, error: null });
    try {
      const { rows, meta } = await loadMovers(api, view, choice);
      if (current()) patch({ rows, meta, loading: false });
    } catch (error) {
      if (current())
        patch({ loading: false, error: error instanceof Error ? error : new Error(moversError(error)) });
    }
  }, [api, view, choice]);

  useEffect(() => {
    void load();
    const timer = setInterval(() => {
      if (document.visibilityState !== "hidden") void load();
    }, MOVERS_REFRESH_MS);
    return () => clearInterval(timer);
  }, [load]);

  const state = states[view];
  const rows = useMemo(
    () => sortMovers(filterSectors(state.rows, sectors), sort.key, sort.direction),
    [state.rows, sectors, sort],
  );
  const fallback = view === "52w-extremes" && state.meta.fallback === "daily-movers";

  const chooseView = (next: MoversView) => {
    setView(next);
    setSort({ key: DEFAULT_SORT[next], direction: "desc" });
  };

  // On narrow widths the change sits under the price and the sector under the symbol.
  const columns: {
    key: SortKey | "sector";
    label: TranslationKey;
    under?: { key: SortKey; label: TranslationKey };
  }[] = [
    { key: "symbol", label: "dashboard.movers.column.symbol" },
    narrow
      ? {
          key: "price",
          label: "dashboard.movers.column.price",
          under: { key: "percent_change", label: "dashboard.movers.column.change" },
        }
      : { key: "price", label: "dashboard.movers.column.price" },
  ];
  if (!narrow) columns.push({ key: "percent_change", label: "dashboard.movers.column.change" });
  columns.push({ key: "volume", label: "dashboard.movers.column.volume" });
  if (view === "unusual-volume")
    columns.push({ key: "vol_ratio", label: "dashboard.movers.column.volRatio" });
  if (view === "52w-extremes" && !fallback)
    columns.push({ key: "distance_pct", label: "dashboard.movers.column.distance" });
  if (!narrow) columns.push({ key: "sector", label: "dashboard.movers.column.sector" });
  const sortButton = (key: SortKey, label: TranslationKey) => (
    <button type="button" onClick={() => setSort((current) => nextSort(current, key))}>
      {t(label)}
      {sort.key === key ? (sort.direction === "asc" ? " ▲" : " ▼") : ""}
    </button>
  );

  const session = state.meta.window;
  let body: React.ReactNode;
  if (state.rows.length === 0 && state.loading) {
    body = (
      <div className="flex flex-col gap-1 p-2" data-testid="movers-skeleton">
        {Array.from({ length: SKELETON_LINES }, (_, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: placeholders without identity
          <div key={i} className="h-4 animate-pulse rounded bg-zinc-800/60" />
        ))}
      </div>
    );
  } else if (state.rows.length === 0 && state.error) {
    body = <ErrorRetry error={state.error} onRetry={() => void load()} testId="movers-error" />;
  } else if (rows.length === 0) {
    const lines: string[] = [];
    const closed = EMPTY_CLOSED_KEY[view];
    if (view === "premarket" && session?.unsupported_exchange)
      lines.push(t("dashboard.movers.emptyUsOnly"), t("dashboard.movers.emptyUseHiLo"));
    else if (closed && session?.available_now === false)
      lines.push(t(closed), `${t("dashboard.movers.now")} ${session.server_et ?? ""}`);
    else lines.push(t(EMPTY_KEY[view]));
    body = (
      <div className="p-3 text-center text-xs text-zinc-500" data-testid="movers-empty">
        {lines.map((line) => (
          <p key={line}>{line}</p>
        ))}
      </div>
    );
  } else {
    body = (
      <>
        {state.error ? (
          <p className="px-2 py-1 text-[10px] text-amber-300" data-testid="movers-stale">
            {t("dashboard.movers.staleSnapshot")}
          </p>
        ) : null}
        {fallback ? (
          <p className="px-2 py-1 text-[10px] text-zinc-400" data-testid="movers-fallback">
            {t(
              choice.extremes === "highs"
                ? "dashboard.movers.fallbackHighs"
                : "dashboard.movers.fallbackLows",
            )}
          </p>
        ) : null}
        <table
          className="w-full text-[11px]"
          data-testid="movers-table"
          data-layout={narrow ? "narrow" : "wide"}
        >
          <thead className="sticky top-0 bg-zinc-900 text-zinc-400">
            <tr>
              {columns.map((column) => (
                <th
                  key={column.key}
                  className="px-2 py-1 text-left font-medium"
                  aria-sort={
                    sort.key === column.key || sort.key === column.under?.key
                      ? sort.direction === "asc"
                        ? "ascending"
                        : "descending"
                      : undefined
                  }
                >
                  {column.key === "sector" ? t(column.label) : sortButton(column.key, column.label)}
                  {column.under ? <div>{sortButton(column.under.key, column.under.label)}</div> : null}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr
                key={row.symbol}
                data-symbol={row.symbol}
                className="cursor-pointer border-t border-zinc-800 text-zinc-200 hover:bg-white/5"
                onClick={() => openRow(row.symbol)}
              >
                <td className="px-2 py-0.5 font-semibold">
                  {row.symbol}
                  {row.session === "premarket" ? (
                    <span className="ml-1 rounded bg-sky-900/60 px-1 text-[9px] text-sky-200">
                      {t("dashboard.movers.preBadge")}
                    </span>
                  ) : null}
                  {narrow ? (
                    <div
                      className="truncate text-[10px] font-normal text-zinc-400"
                      data-testid="movers-sector"
                    >
                      {row.sector ?? "—"}
                    </div>
                  ) : null}
                </td>
                <td className="px-2 py-0.5 tabular-nums">
                  {row.price === null
                    ? MISSING_VALUE_TEXT
                    : formatCurrency(row.price, row.currency ?? "USD", 2)}
                  {narrow ? (
                    <div
                      className={`text-[10px] ${changeClass(row.percent_change)}`}
                      data-testid="movers-change"
                    >
                      {signedPercent(row.percent_change)}
                    </div>
                  ) : null}
                </td>
                {narrow ? null : (
                  <td className={`px-2 py-0.5 tabular-nums ${changeClass(row.percent_change)}`}>
                    {signedPercent(row.percent_change)}
                  </td>
                )}
                <td className="px-2 py-0.5 tabular-nums">{formatCompact(row.volume)}</td>
                {view === "unusual-volume" ? (
                  <td className="px-2 py-0.5 tabular-nums">
                    {row.vol_ratio == null ? MISSING_VALUE_TEXT : `${row.vol_ratio.toFixed(1)}×`}
                  </td>
                ) : null}
                {view === "52w-extremes" && !fallback ? (
                  <td className="px-2 py-0.5 tabular-nums">{signedPercent(row.distance_pct ?? null)}</td>
                ) : null}
                {narrow ? null : <td className="truncate px-2 py-0.5 text-zinc-400">{row.sector ?? "—"}</td>}
              </tr>
            ))}
          </tbody>
        </table>
      </>
    );
  }

  const toggle = (on: boolean, set: () => void, label: string, testId?: string) => (
    <button
      key={label}
      type="button"
      aria-pressed={on}
      data-testid={testId}
      className={`rounded px-1.5 py-0.5 text-[10.5px] ${on ? "bg-zinc-700 text-zinc-100" : "text-zinc-400 hover:text-zinc-200"}`}
      onClick={set}
    >
      {label}
    </button>
  );

  return (
    <div ref={root} className="flex h-full flex-col" data-testid="movers-widget">
      <div className="flex flex-wrap items-center gap-1 border-b border-zinc-800 px-2 py-1">
        {VIEWS.map((candidate) =>
          toggle(view === candidate, () => chooseView(candidate), t(`dashboard.movers.view.${candidate}`)),
        )}
        <select
          aria-label={t("dashboard.movers.exchange")}
          value={choice.exchange}
          className="ml-auto rounded border border-zinc-700 bg-zinc-900 px-1 text-[10.5px] text-zinc-200"
          onChange={(event) => setChoice((c) => ({ ...c, exchange: event.target.value }))}
        >
          {EXCHANGES.map(([value, key]) => (
            <option key={value} value={value}>
              {key ? t(key) : (EXCHANGE_LABEL[value] ?? value)}
            </option>
          ))}
        </select>
      </div>
      <div className="flex flex-wrap items-center gap-1 px-2 py-1 text-[10px] text-zinc-500">
        {view === "premarket" ? (
          <>
            {toggle(
              choice.direction === "up",
              () => setChoice((c) => ({ ...c, direction: "up" })),
              t("dashboard.movers.gainers"),
            )}
            {toggle(
              choice.direction === "down",
              () => setChoice((c) => ({ ...c, direction: "down" })),
              t("dashboard.movers.losers"),
            )}
            {session?.unsupported_exchange ? <span>{t("dashboard.movers.unsupportedExchange")}</span> : null}
            {!session?.unsupported_exchange && session?.available_now === false ? (
              <span>{t("dashboard.movers.premarketClosed")}</span>
            ) : null}
          </>
        ) : null}
        {view === "52w-extremes" ? (
          <>
            {toggle(
              choice.extremes === "highs",
              () => setChoice((c) => ({ ...c, extremes: "highs" })),
              t("dashboard.movers.highs"),
            )}
            {toggle(
              choice.extremes === "lows",
              () => setChoice((c) => ({ ...c, extremes: "lows" })),
              t("dashboard.movers.lows"),
            )}
          </>
        ) : null}
        {view === "unusual-volume" ? <span>{t("dashboard.movers.volumeNote")}</span> : null}
      </div>
      {narrow ? (
        <div className="px-2 pb-1">
          <button
            type="button"
            aria-expanded={sectorsOpen}
            data-testid="movers-sectors-toggle"
            className="rounded border border-zinc-700 px-1.5 py-0.5 text-[10.5px] text-zinc-300 hover:text-zinc-100"
            onClick={() => setSectorsOpen((open) => !open)}
          >
            {sectors.length > 0
              ? t("dashboard.movers.sectorsCount", { count: sectors.length })
              : t("dashboard.movers.sectors")}
          </button>
        </div>
      ) : null}
      {!narrow || sectorsOpen ? (
        <fieldset className="flex flex-wrap gap-1 px-2 pb-1" aria-label={t("dashboard.movers.sectors")}>
          {SECTORS.map(([name, key]) =>
            toggle(
              sectors.includes(name),
              () =>
                setSectors((all) => (all.includes(name) ? all.filter((s) => s !== name) : [...all, name])),
              t(`dashboard.movers.sector.${key}`),
              `sector-${key}`,
            ),
          )}
        </fieldset>
      ) : null}
      <div className="min-h-0 flex-1 overflow-auto">{body}</div>
    </div>
  );
}
