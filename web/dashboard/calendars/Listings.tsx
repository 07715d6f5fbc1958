// The IPO and dividend calendars.
import { useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import type { DividendRow, IpoRow } from "../api";
import { dashboardApi } from "../index";
import { Empty, Failure, GOLD, RefreshButton, Spinner, shortDate } from "./CalendarParts";
import { daysUntilNoon, isValidDate } from "./dates";
import { useLoaded } from "./useLoaded";

const DIVIDEND_WINDOW_DAYS = 90;

const price = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : null);
const dollars = (value: number) => `$${value.toFixed(2)}`;

export function ipoPriceRange(row: IpoRow, tbd: string): string {
  const low = price(row.priceRangeLow);
  const high = price(row.priceRangeHigh);
  if (low !== null && high !== null) return `${dollars(low)} - ${dollars(high)}`;
  const one = low ?? high;
  return one === null ? tbd : dollars(one);
}

/** Dated entries first by date text, then the undated ones in their order. */
export function sortIpos(rows: readonly IpoRow[]): IpoRow[] {
  const dated = rows.filter((row) => isValidDate(row.expectedDate));
  const undated = rows.filter((row) => !isValidDate(row.expectedDate));
  dated.sort((a, b) =>
    (a.expectedDate ?? "") < (b.expectedDate ?? "") ? -1 : a.expectedDate === b.expectedDate ? 0 : 1,
  );
  return [...dated, ...undated];
}

function Toolbar({ onRefresh, loading }: { onRefresh: () => void; loading: boolean }) {
  return (
    <div className="flex justify-end px-2 pt-1">
      <RefreshButton onClick={onRefresh} spinning={loading} />
    </div>
  );
}

export function IpoCalendar({ load = dashboardApi.fetchIpoCalendar }: { load?: () => Promise<IpoRow[]> }) {
  const t = useT();
  const { data, loading, failed, reload } = useLoaded(load);
  if (data === null || data.length === 0) {
    if (loading) return <Spinner />;
    if (failed) return <Failure text={t("dashboard.ipo.loadFailed")} onRetry={reload} />;
  }
  const rows = sortIpos(data ?? []);
  const now = Date.now();
  return (
    <div className="flex h-full flex-col text-xs" data-testid="ipo-calendar">
      <Toolbar onRefresh={reload} loading={loading} />
      {rows.length === 0 ? (
        <Empty>{t("dashboard.ipo.none")}</Empty>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto">
          {rows.map((row, i) => {
            const dated = isValidDate(row.expectedDate) ? row.expectedDate : null;
            const days = dated === null ? null : daysUntilNoon(dated, now);
            const past = days !== null && days < 0;
            return (
              <div
                key={`${row.symbol}:${i}`}
                data-testid="ipo-row"
                className={`flex items-center gap-2 border-b border-zinc-800 px-2 py-1 ${past ? "opacity-50" : ""}`}
              >
                <span className="w-16 shrink-0 text-zinc-400">
                  {dated === null ? t("dashboard.ipo.dateTbd") : shortDate(dated)}
                </span>
                <span
                  className={`w-8 shrink-0 font-mono ${days !== null && days <= 3 ? GOLD : "text-zinc-500"}`}
                >
                  {days === null || past
                    ? ""
                    : days === 0
                      ? t("dashboard.fomc.today")
                      : t("dashboard.fomc.inDays", { days })}
                </span>
                <span className="w-12 shrink-0 font-mono text-zinc-100">{row.symbol || "---"}</span>
                <span className="w-12 shrink-0 truncate text-zinc-500">
                  {typeof row.exchange === "string" ? row.exchange : ""}
                </span>
                <span className="min-w-0 flex-1 truncate text-zinc-300">{row.companyName}</span>
                <span className="shrink-0 font-mono text-zinc-300">
                  {ipoPriceRange(row, t("dashboard.ipo.tbd"))}
                </span>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}

/** Plain listed symbols with an ex-date within the next 90 days, each with its rounded-up day count. */
export function shownDividends(
  rows: readonly DividendRow[],
  now: number,
): { row: DividendRow; days: number }[] {
  return rows
    .filter((row) => row.symbol.length <= 5 && !/[./-]/.test(row.symbol) && isValidDate(row.exDate))
    .map((row) => ({ row, days: daysUntilNoon(row.exDate, now) }))
    .filter(({ days }) => !(days > DIVIDEND_WINDOW_DAYS));
}

function yieldClass(value: number): string {
  if (value >= 5) return "text-emerald-400";
  if (value >= 3) return "text-emerald-200";
  return "text-zinc-500";
}

export function DividendCalendar({
  load = dashboardApi.fetchDividendCalendar,
}: {
  load?: () => Promise<DividendRow[]>;
}) {
  const t = useT();
  const { data, loading, failed, reload } = useLoaded(load);
  if (data === null) {
    if (failed && !loading) return <Failure text={t("dashboard.dividends.loadFailed")} onRetry={reload} />;
    return <Spinner />;
  }
  const rows = shownDividends(data, Date.now());
  return (
    <div className="flex h-full flex-col text-xs" data-testid="dividend-calendar">
      <Toolbar onRefresh={reload} loading={loading} />
      {rows.length === 0 ? (
        <Empty>{t("dashboard.dividends.none")}</Empty>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto">
          {rows.map(({ row, days }, i) => {
            const yieldValue = price(row.yield);
            const company = typeof row.companyName === "string" ? row.companyName : "";
            return (
              <button
                key={`${row.symbol}:${row.exDate}:${i}`}
                type="button"
                data-testid="dividend-row"
                className={`flex w-full items-center gap-2 border-b border-zinc-800 px-2 py-1 text-left hover:bg-zinc-900 ${days < 0 ? "opacity-50" : ""}`}
                onClick={() =>
                  useLayoutStore
                    .getState()
                    .openAssetTab({ symbol: row.symbol, name: company || row.symbol, type: "STOCK" })
                }
              >
                <span className="w-12 shrink-0 text-zinc-400">{shortDate(row.exDate)}</span>
                <span className={`w-8 shrink-0 font-mono ${days >= 0 && days <= 3 ? GOLD : "text-zinc-500"}`}>
                  {days === 0
                    ? t("dashboard.fomc.today")
                    : days > DIVIDEND_WINDOW_DAYS
                      ? "90+"
                      : t("dashboard.fomc.inDays", { days })}
                </span>
                <span className="w-12 shrink-0 font-mono text-zinc-100">{row.symbol}</span>
                <span className="min-w-0 flex-1 truncate text-zinc-400">{company}</span>
                <span className="shrink-0 font-mono text-zinc-200">{dollars(row.amount)}</span>
                <span
                  className={`w-12 shrink-0 text-right font-mono ${yieldValue === null ? "text-zinc-600" : yieldClass(yieldValue)}`}
                >
                  {yieldValue === null ? "—" : `${yieldValue.toFixed(2)}%`}
                </span>
              </button>
            );
          })}
        </div>
      )}
    </div>
  );
}
