// Every trade of the chosen portfolio, fifty at a time, with a status filter. Rows are memoised:
// loading another page renders only the new rows.
import { memo, useCallback, useEffect, useState } from "react";
import { useT } from "../../../foundation/i18n";
import { formatAgo, formatQuantity, formatUsd, signColorClass } from "../format";
import { finiteOrNull, isClosedTrade } from "../thesis";
import type { BotTrade } from "../types";
import { useBotActions, useBotStore } from "./context";
import { type TradeFilter, TradeFilterButtons } from "./TradeFilter";

const STATUS_OF: Readonly<Record<TradeFilter, string | undefined>> = {
  all: undefined,
  open: "OPEN",
  closed: "CLOSED",
};
const statusOf = (filter: TradeFilter) => STATUS_OF[filter];

export const TradeRow = memo(function TradeRow({
  trade,
  onSelect,
}: {
  trade: BotTrade;
  onSelect(tradeId: string): void;
}) {
  const closed = isClosedTrade(trade);
  const pnl = finiteOrNull(trade.realizedPnl);
  const exit = finiteOrNull(trade.exitPrice);
  return (
    <tr
      data-testid="trade-row"
      data-trade-id={trade.id}
      onClick={() => onSelect(trade.id)}
      className="cursor-pointer border-b border-zinc-900 hover:bg-zinc-800/40"
    >
      <td className="px-2 py-1 font-mono font-semibold text-zinc-100">{trade.ticker}</td>
      <td className={`px-2 py-1 font-mono ${trade.side === "SELL" ? "text-rose-400" : "text-emerald-400"}`}>
        {trade.side}
      </td>
      <td className="px-2 py-1 text-zinc-400">{trade.status}</td>
      <td className="px-2 py-1 text-right text-zinc-300">{formatQuantity(finiteOrNull(trade.qty))}</td>
      <td className="px-2 py-1 text-right text-zinc-300">{formatUsd(finiteOrNull(trade.entryPrice))}</td>
      <td className="px-2 py-1 text-right text-zinc-300">{exit === null ? "" : formatUsd(exit)}</td>
      <td className={`px-2 py-1 text-right ${closed ? signColorClass(pnl) : "text-zinc-500"}`}>
        {closed ? formatUsd(pnl) : formatAgo(trade.openedAt)}
      </td>
    </tr>
  );
});

const NO_TRADES: readonly BotTrade[] = [];

export function TradesTable({ onSelect }: { onSelect(tradeId: string): void }) {
  const t = useT();
  const { loadTradesPage } = useBotActions();
  const [filter, setFilter] = useState<TradeFilter>("all");
  const id = useBotStore((s) => s.activePortfolioId);
  const pages = useBotStore((s) => (id ? s.allTradesById[id] : undefined));
  const loading = useBotStore((s) => s.loading.trades);
  const error = useBotStore((s) => (id ? (s.errors[`allTrades:${id}`] ?? null) : null));
  const trades = pages?.trades ?? NO_TRADES;
  const select = useCallback((tradeId: string) => onSelect(tradeId), [onSelect]);

  useEffect(() => {
    if (id) void loadTradesPage(id, { reset: true, status: statusOf(filter) });
  }, [id, filter, loadTradesPage]);

  const loadMore = () => {
    if (id && pages?.nextCursor)
      void loadTradesPage(id, { cursor: pages.nextCursor, status: statusOf(filter) });
  };

  return (
    <section data-testid="trades-table" className="flex min-h-0 flex-1 flex-col gap-1.5">
      <header className="flex items-center gap-2">
        <TradeFilterButtons value={filter} onChange={setFilter} />
        <span className="ml-auto text-[10px] text-zinc-500">
          {t("botPortfolio.trades.loaded", { count: trades.length })}
        </span>
      </header>
      {error ? <p className="text-xs text-red-400">{error}</p> : null}
      {trades.length === 0 && !loading ? (
        <p className="py-4 text-center text-xs text-zinc-500">{t("botPortfolio.trades.empty")}</p>
      ) : (
        <div className="min-h-0 flex-1 overflow-y-auto">
          <table className="w-full text-xs">
            <thead className="sticky top-0 bg-zinc-950 text-[10px] text-zinc-500 uppercase">
              <tr>
                <th className="px-2 py-1 text-left">{t("botPortfolio.trades.ticker")}</th>
                <th className="px-2 py-1 text-left">{t("botPortfolio.trades.side")}</th>
                <th className="px-2 py-1 text-left">{t("botPortfolio.trades.status")}</th>
                <th className="px-2 py-1 text-right">{t("botPortfolio.trades.qty")}</th>
                <th className="px-2 py-1 text-right">{t("botPortfolio.trades.entry")}</th>
                <th className="px-2 py-1 text-right">{t("botPortfolio.trades.exit")}</th>
                <th className="px-2 py-1 text-right">{t("botPortfolio.trades.pnlTime")}</th>
              </tr>
            </thead>
            <tbody>
              {trades.map((trade) => (
                <TradeRow key={trade.id} trade={trade} onSelect={select} />
              ))}
            </tbody>
          </table>
          {pages?.nextCursor ? (
            <button
              type="button"
              disabled={loading}
              onClick={loadMore}
              className="my-2 w-full rounded bg-zinc-800 py-1 text-xs text-zinc-200 hover:bg-zinc-700 disabled:opacity-50"
            >
              {loading ? t("botPortfolio.trades.loading") : t("botPortfolio.trades.loadMore")}
            </button>
          ) : null}
        </div>
      )}
    </section>
  );
}
