// The insider widget: net insider buying of one stock over 90 days, same-day clusters and the
// largest recent trades; a trade's insider opens their history across companies.
import { useCallback, useEffect, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { analytics } from "../../telemetry";
import { flowApi, INSIDER_WINDOW_DAYS, type InsiderAggregate, insiderSymbol, isInsiderName } from "./api";
import { money, netTone, signedMoney, signedShares } from "./format";
import { InsiderHistoryDrawer } from "./InsiderHistoryDrawer";
import { SymbolWidget, useWidgetSymbol } from "./SymbolPicker";
import { TypeBadge } from "./TypeBadge";
import { useKeyedLoad } from "./useKeyedLoad";

const NET_CLASS = { buy: "text-emerald-400", sell: "text-red-400", flat: "text-zinc-400" } as const;

/** Opens the drawer for a name that passes the name rule, and counts the look. */
export function useInsiderDrawer() {
  const [name, setName] = useState<string | null>(null);
  const open = useCallback((candidate: string) => {
    const trimmed = candidate.trim();
    if (!isInsiderName(trimmed)) return;
    analytics.emit("insider", "cluster_viewed", { daysWindow: INSIDER_WINDOW_DAYS });
    setName(trimmed);
  }, []);
  useEffect(
    () =>
      onAppEvent("zuvo:open-insider-history", (detail) => {
        if (typeof detail?.name === "string") open(detail.name);
      }),
    [open],
  );
  const close = useCallback(() => setName(null), []);
  return { name, open, close };
}

function View({ data, onInsider }: { data: InsiderAggregate; onInsider: (name: string) => void }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const { summary } = data;
  if (summary.buyCount === 0 && summary.sellCount === 0 && data.topTransactions.length === 0)
    return (
      <p className="p-3 text-center text-zinc-500">
        {t("dashboard.insider.none", { days: data.windowDays, symbol: data.symbol })}
      </p>
    );
  const tone = netTone(summary.netValue);
  return (
    <div className="min-h-0 flex-1 space-y-2 overflow-y-auto p-2">
      <div className="flex items-center gap-2">
        <div>
          <div className="text-[10px] text-zinc-500">
            {t("dashboard.insider.netTitle", { days: data.windowDays })}
          </div>
          <div
            className={`font-mono text-base ${summary.netBuying ? "text-emerald-400" : summary.netValue < 0 ? "text-red-400" : "text-zinc-100"}`}
          >
            {signedMoney(summary.netValue, locale)}
          </div>
          <div className="text-[10px] text-zinc-500">
            {t("dashboard.insider.counts", {
              buys: summary.buyCount,
              sells: summary.sellCount,
              shares: signedShares(summary.netShares, locale),
            })}
          </div>
        </div>
        <span className={`rounded bg-zinc-800 px-1 text-[10px] ${NET_CLASS[tone]}`}>
          {t(`dashboard.insider.netBadge.${tone}`)}
        </span>
      </div>
      <div className="flex flex-wrap gap-1">
        {data.clusters.length === 0 ? (
          <span className="text-[10px] text-zinc-500">{t("dashboard.insider.noClusters")}</span>
        ) : (
          data.clusters.slice(0, 4).map((c) => (
            <span
              key={`${c.date}-${c.direction}`}
              className={`rounded px-1 text-[10px] ${c.direction === "buy" ? "bg-emerald-500/15 text-emerald-300" : "bg-red-500/15 text-red-300"}`}
              title={t("dashboard.insider.clusterTip", {
                count: c.insiderCount,
                value: money(c.totalValue, locale),
              })}
            >
              {t(`dashboard.insider.cluster.${c.direction}`, { count: c.insiderCount, date: c.date })}
            </span>
          ))
        )}
      </div>
      {data.topTransactions.length === 0 ? (
        <p className="text-zinc-500">{t("dashboard.insider.noTransactions")}</p>
      ) : (
        <table className="w-full text-left">
          <thead className="text-[10px] text-zinc-500">
            <tr>
              <th>{t("dashboard.insider.col.insider")}</th>
              <th>{t("dashboard.insider.col.title")}</th>
              <th>{t("dashboard.insider.col.type")}</th>
              <th>{t("dashboard.insider.col.date")}</th>
              <th>{t("dashboard.insider.col.value")}</th>
            </tr>
          </thead>
          <tbody>
            {data.topTransactions.map((row, i) => {
              const named = row.insider !== "" && row.insider !== "—";
              const open = () => onInsider(row.insider);
              return (
                <tr
                  key={`${row.date}-${row.insider}-${i}`}
                  data-testid="insider-row"
                  role={named ? "button" : undefined}
                  tabIndex={named ? 0 : undefined}
                  aria-label={named ? t("dashboard.insider.viewBy", { name: row.insider }) : undefined}
                  className={named ? "cursor-pointer hover:bg-zinc-800" : ""}
                  onClick={named ? open : undefined}
                  onKeyDown={
                    named
                      ? (event) => {
                          if (event.key === "Enter" || event.key === " ") {
                            event.preventDefault();
                            open();
                          }
                        }
                      : undefined
                  }
                >
                  <td className="truncate">{row.insider || "—"}</td>
                  <td className="truncate text-zinc-400">{row.title}</td>
                  <td>
                    <TypeBadge type={row.type} />
                  </td>
                  <td>{row.date}</td>
                  <td
                    className={row.type === "P" ? "text-emerald-400" : row.type === "S" ? "text-red-400" : ""}
                  >
                    {money(row.value, locale)}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </div>
  );
}

export function InsiderActivity() {
  const { symbol, setSymbol, watchlist } = useWidgetSymbol("insider", insiderSymbol);
  const load = useKeyedLoad(symbol, (key) => flowApi.fetchInsiderAggregated(key));
  const drawer = useInsiderDrawer();
  return (
    <>
      <SymbolWidget
        testId="insider-activity"
        symbol={symbol}
        watchlist={watchlist}
        onPick={setSymbol}
        load={load}
      >
        {(data) => <View data={data} onInsider={drawer.open} />}
      </SymbolWidget>
      <InsiderHistoryDrawer name={drawer.name} onClose={drawer.close} />
    </>
  );
}
