// The latest trades of the chosen portfolio with an all / open / closed filter.
import { useState } from "react";
import { useT } from "../../../foundation/i18n";
import { ChartSkeleton } from "../../chartData";
import { isClosedTrade } from "../thesis";
import type { BotTrade } from "../types";
import { useBotStore } from "./context";
import { TradeCard } from "./TradeCard";
import { type TradeFilter, TradeFilterButtons } from "./TradeFilter";

const NO_TRADES: readonly BotTrade[] = [];

export function RecentTrades({ onSelect }: { onSelect(tradeId: string): void }) {
  const t = useT();
  const [filter, setFilter] = useState<TradeFilter>("all");
  const id = useBotStore((s) => s.activePortfolioId);
  const trades = useBotStore((s) => (id ? s.recentTradesById[id] : undefined)) ?? NO_TRADES;
  const loading = useBotStore((s) => s.loading.trades);
  const error = useBotStore((s) => (id ? (s.errors[`trades:${id}`] ?? null) : null));
  const shown = trades.filter((trade) => filter === "all" || (filter === "closed") === isClosedTrade(trade));
  return (
    <section data-testid="recent-trades" className="flex min-h-0 flex-col gap-1.5">
      <header className="flex items-center gap-2">
        <h3 className="text-xs font-semibold text-zinc-200">{t("botPortfolio.trades.recentTitle")}</h3>
        <TradeFilterButtons value={filter} onChange={setFilter} />
        <span className="ml-auto text-[10px] text-zinc-500">
          {t(shown.length === 1 ? "botPortfolio.trades.countOne" : "botPortfolio.trades.countMany", {
            n: shown.length,
          })}
        </span>
      </header>
      {loading && trades.length === 0 ? <ChartSkeleton variant="list" rows={4} /> : null}
      {error ? <p className="text-xs text-red-400">{error}</p> : null}
      {!loading || trades.length > 0 ? (
        shown.length === 0 ? (
          <p className="py-4 text-center text-xs text-zinc-500">
            {t(trades.length === 0 ? "botPortfolio.trades.none" : "botPortfolio.trades.noneForFilter")}
          </p>
        ) : (
          <div className="flex min-h-0 flex-col overflow-y-auto">
            {shown.map((trade) => (
              <TradeCard key={trade.id} trade={trade} variant="compact" onClick={() => onSelect(trade.id)} />
            ))}
          </div>
        )
      ) : null}
    </section>
  );
}
