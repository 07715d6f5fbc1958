// Returns of the first ten entries over 1 day, 5 days, 1 month and 6 months; recomputed only when
// the set of symbols changes, not when prices do.
import { useEffect, useMemo, useState } from "react";
import { fetchBars } from "../../asset/fetchers";
import { formatDecimal, isShowable, pricePrecision } from "../../foundation/format";
import { type TranslationKey, useResolvedLocale, useT } from "../../foundation/i18n";
import { openAsset } from "../explorer/actions";
import type { WatchlistAsset } from "../types";
import { formatReturn, PERFORMANCE_DAYS, PERFORMANCE_MAX_ROWS, returnOverDays } from "./logic";

type Returns = { d5: number | null; m1: number | null; m6: number | null };

const COLUMNS: readonly TranslationKey[] = [
  "watchlistPane.perf.sym",
  "watchlistPane.perf.price",
  "watchlistPane.perf.d1",
  "watchlistPane.perf.d5",
  "watchlistPane.perf.m1",
  "watchlistPane.perf.m6",
];

const tone = (v: number | null | undefined) =>
  v === null || v === undefined || !Number.isFinite(v)
    ? "text-zinc-500"
    : v >= 0
      ? "text-green-400"
      : "text-red-400";

export function PerformanceTable({ entries }: { entries: readonly WatchlistAsset[] }) {
  const t = useT();
  const locale = useResolvedLocale();
  const shown = entries.slice(0, PERFORMANCE_MAX_ROWS);
  const key = shown.map((e) => `${e.type}:${e.symbol}`).join(",");
  const targets = useMemo(
    () =>
      key.split(",").map((k) => ({
        type: k.slice(0, k.indexOf(":")) as WatchlistAsset["type"],
        symbol: k.slice(k.indexOf(":") + 1),
      })),
    [key],
  );
  const [returns, setReturns] = useState<Map<string, Returns> | null>(null);

  useEffect(() => {
    let live = true;
    setReturns(null);
    Promise.all(
      targets.map(async ({ symbol, type }): Promise<[string, Returns]> => {
        try {
          const bars = await fetchBars(symbol, type, "1Y");
          return [
            symbol,
            {
              d5: returnOverDays(bars, PERFORMANCE_DAYS.d5),
              m1: returnOverDays(bars, PERFORMANCE_DAYS.m1),
              m6: returnOverDays(bars, PERFORMANCE_DAYS.m6),
            },
          ];
        } catch {
          return [symbol, { d5: null, m1: null, m6: null }];
        }
      }),
    ).then((rows) => {
      if (live) setReturns(new Map(rows));
    });
    return () => {
      live = false;
    };
  }, [targets]);

  if (!returns)
    return <p className="px-3 py-2 text-[11px] text-zinc-500">{t("watchlistPane.perf.loading")}</p>;
  return (
    <table data-testid="performance-table" className="mt-1 w-full text-[10px] tabular-nums">
      <thead>
        <tr className="text-zinc-500">
          {COLUMNS.map((c) => (
            <th key={c} className="px-1 text-right font-normal first:pl-2 first:text-left">
              {t(c)}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {shown.map((e) => {
          const r = returns.get(e.symbol);
          return (
            <tr key={e.symbol} className="cursor-pointer hover:bg-zinc-800/60" onClick={() => openAsset(e)}>
              <td className="pl-2 text-left text-zinc-200">{e.symbol}</td>
              <td className="px-1 text-right">
                {isShowable(e.price)
                  ? formatDecimal(e.price, locale, pricePrecision(e.type, e.price, e.currency))
                  : "--"}
              </td>
              {[e.changePercent, r?.d5, r?.m1, r?.m6].map((v, i) => (
                // biome-ignore lint/suspicious/noArrayIndexKey: the columns are fixed.
                <td key={i} className={`px-1 text-right ${tone(v)}`}>
                  {formatReturn(v)}
                </td>
              ))}
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
