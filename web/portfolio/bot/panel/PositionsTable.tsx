// The chosen portfolio's open positions; a row whose price moved since the last answer flashes.
import { useEffect, useRef, useState } from "react";
import { useT } from "../../../foundation/i18n";
import { ChartSkeleton, WalletIcon } from "../../chartData";
import { formatAgo, formatPlainNumber, formatQuantity, formatSignedPercent, formatUsd } from "../format";
import { selectActiveSummary } from "../store";
import type { BotPosition } from "../types";
import { useBotStore } from "./context";

export const PRICE_FLASH_MS = 250;

/** The tickers whose price went up or down against the previous answer. */
export function priceMoves(
  previous: ReadonlyMap<string, number>,
  positions: readonly BotPosition[],
): Map<string, "up" | "down"> {
  const moves = new Map<string, "up" | "down">();
  for (const p of positions) {
    const before = previous.get(p.ticker);
    if (before !== undefined && Number.isFinite(p.currentPrice) && p.currentPrice !== before)
      moves.set(p.ticker, p.currentPrice > before ? "up" : "down");
  }
  return moves;
}

function usePriceFlashes(positions: readonly BotPosition[] | undefined) {
  const previous = useRef(new Map<string, number>());
  const [flashes, setFlashes] = useState<ReadonlyMap<string, "up" | "down">>(new Map());
  useEffect(() => {
    if (!positions) return;
    const moves = priceMoves(previous.current, positions);
    previous.current = new Map(positions.map((p) => [p.ticker, p.currentPrice]));
    if (moves.size === 0) return;
    setFlashes(moves);
    const timer = setTimeout(() => setFlashes(new Map()), PRICE_FLASH_MS);
    return () => clearTimeout(timer);
  }, [positions]);
  return flashes;
}

export function PositionsTable() {
  const t = useT();
  const id = useBotStore((s) => s.activePortfolioId);
  const positions = useBotStore((s) => (id ? s.positionsById[id] : undefined));
  const loading = useBotStore((s) => s.loading.positions);
  const error = useBotStore((s) => (id ? (s.errors[`positions:${id}`] ?? null) : null));
  const summary = useBotStore(selectActiveSummary);
  const flashes = usePriceFlashes(positions);
  const list = positions ?? [];

  let body: React.ReactNode;
  if (loading && list.length === 0) body = <ChartSkeleton variant="list" rows={4} />;
  else if (list.length === 0 && !error) {
    const cash = summary?.cashUsd;
    const lead =
      typeof cash === "number" && Number.isFinite(cash)
        ? t("botPortfolio.positions.holding", { amount: formatUsd(cash, { compact: true }) })
        : t("botPortfolio.positions.inCash");
    const evaluated = summary?.lastDecisionAt
      ? t("botPortfolio.positions.lastEvaluated", { time: formatAgo(summary.lastDecisionAt) })
      : "";
    body = (
      <div className="flex flex-col items-center gap-1 py-6 text-center text-xs">
        <WalletIcon />
        <p className="font-semibold text-zinc-300">{t("botPortfolio.positions.emptyTitle")}</p>
        <p className="text-zinc-500">
          {lead}
          {evaluated}
        </p>
      </div>
    );
  } else
    body = (
      // The row stays on one line; a narrow column scrolls it instead of spilling into its neighbour.
      <div className="overflow-x-auto">
        <table className="w-full text-xs">
          <thead className="text-[10px] text-zinc-500 uppercase">
            <tr>
              <th className="px-2 py-1 text-left">{t("botPortfolio.positions.ticker")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.qty")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.entry")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.current")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.pnl")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.weight")}</th>
              <th className="px-2 py-1 text-right">{t("botPortfolio.positions.days")}</th>
            </tr>
          </thead>
          <tbody>
            {list.map((p) => {
              const flash = flashes.get(p.ticker);
              const up = p.unrealizedPnl >= 0;
              return (
                <tr
                  key={p.ticker}
                  data-testid="position-row"
                  data-flash={flash ?? undefined}
                  className={`border-b border-zinc-900 transition-colors ${flash === "up" ? "bg-green-500/15" : flash === "down" ? "bg-red-500/15" : ""}`}
                >
                  <td className="px-2 py-1 font-mono font-semibold text-zinc-100">{p.ticker}</td>
                  <td className="px-2 py-1 text-right text-zinc-300">{formatQuantity(p.qty)}</td>
                  <td className="px-2 py-1 text-right text-zinc-300">{formatUsd(p.entryPrice)}</td>
                  <td className="px-2 py-1 text-right text-zinc-300">{formatUsd(p.currentPrice)}</td>
                  <td className="px-2 py-1 text-right">
                    <span
                      className={`whitespace-nowrap rounded px-1 ${up ? "bg-green-500/15 text-green-400" : "bg-red-500/15 text-red-400"}`}
                    >
                      {formatUsd(p.unrealizedPnl)} {formatSignedPercent(p.unrealizedPnlPct * 100)}
                    </span>
                  </td>
                  <td className="px-2 py-1 text-right text-zinc-300">
                    {formatPlainNumber(p.weight * 100, 1)}%
                  </td>
                  <td className="px-2 py-1 text-right text-zinc-400">
                    {t("botPortfolio.metrics.days", { n: p.daysHeld })}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    );

  return (
    <section data-testid="positions" className="flex min-h-0 min-w-0 flex-col gap-1.5">
      <h3 className="text-xs font-semibold text-zinc-200">{t("botPortfolio.positions.title")}</h3>
      {error ? <p className="text-xs text-red-400">{error}</p> : null}
      {body}
    </section>
  );
}
