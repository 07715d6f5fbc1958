// A bot trade in its three forms: a compact feed row, the feed card, and the full detail card
// with the committee, the post-mortem and the exit reason.
import { ArrowDownRight, ArrowUpRight } from "lucide-react";
import { useT } from "../../../foundation/i18n";
import { formatAgo, formatQuantity, formatUsd, NO_VALUE } from "../format";
import {
  finiteOrNull,
  isClosedTrade,
  parseSignals,
  parseThesis,
  type SignalTone,
  signalTone,
  type Thesis,
  thesisSummary,
} from "../thesis";
import type { BotTrade } from "../types";
import { CommitteeBox } from "./Committee";

export type TradeCardVariant = "feed" | "compact" | "detail";

const FEED_SIGNALS = 6;

const TONE_CLASSES: Readonly<Record<SignalTone, string>> = {
  risk: "bg-red-500/15 text-red-300",
  warning: "bg-orange-500/15 text-orange-300",
  neutral: "bg-zinc-800 text-zinc-300",
};

function pnlGround(value: number | null): string {
  if (value === null || value === 0) return "bg-zinc-800 text-zinc-300";
  return value > 0 ? "bg-green-500/15 text-green-400" : "bg-red-500/15 text-red-400";
}

export function ConvictionDots({ conviction }: { conviction: number | null | undefined }) {
  const value = finiteOrNull(conviction);
  if (value === null) return <span className="text-[10px] text-zinc-500">{NO_VALUE}</span>;
  const filled = Math.max(0, Math.min(10, Math.round(value)));
  return (
    <span className="inline-flex items-center gap-0.5" data-testid="conviction">
      {Array.from({ length: 10 }, (_, index) => (
        <span
          // biome-ignore lint/suspicious/noArrayIndexKey: ten fixed dots.
          key={index}
          className={`h-1.5 w-1.5 rounded-full ${index < filled ? "bg-[#d4a847]" : "bg-zinc-700"}`}
        />
      ))}
      <span className="ml-1 font-mono text-[10px] text-zinc-400">{value}/10</span>
    </span>
  );
}

function SideArrow({ side }: { side: string }) {
  return side === "SELL" ? (
    <ArrowDownRight aria-hidden="true" size={13} className="text-red-400" />
  ) : (
    <ArrowUpRight aria-hidden="true" size={13} className="text-green-400" />
  );
}

function PostMortemBlock({ thesis }: { thesis: Thesis }) {
  const t = useT();
  const pm = thesis.postmortem;
  const summary = pm?.summary || (typeof thesis.postMortem === "string" ? thesis.postMortem : "");
  if (!summary) return null;
  const outcome = pm?.outcome;
  const outcomeClass =
    outcome === "WIN"
      ? "bg-green-500/15 text-green-400"
      : outcome === "LOSS"
        ? "bg-red-500/15 text-red-400"
        : "bg-zinc-800 text-zinc-300";
  return (
    <section data-testid="post-mortem" className="flex flex-col gap-1 text-xs">
      <h4 className="flex items-center gap-1.5 font-semibold text-zinc-200">
        {t("botPortfolio.trades.postMortem")}
        {outcome ? (
          <span className={`rounded px-1.5 py-0.5 font-mono text-[10px] ${outcomeClass}`}>{outcome}</span>
        ) : null}
      </h4>
      <p className="text-zinc-300">{summary}</p>
      {Array.isArray(pm?.signalReview)
        ? pm.signalReview.map((line, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: review lines have no id.
            <p key={index} className="flex gap-1.5">
              <span
                className={`font-mono text-[10px] ${line.verdict === "WORKED" ? "text-green-400" : line.verdict === "FAILED" ? "text-red-400" : "text-zinc-500"}`}
              >
                {line.verdict}
              </span>
              <span className="text-zinc-300">{line.signal}</span>
              {line.note ? <span className="text-zinc-400">— {line.note}</span> : null}
            </p>
          ))
        : null}
      {pm?.lesson ? (
        <p className="text-zinc-400 italic">{t("botPortfolio.trades.lesson", { text: pm.lesson })}</p>
      ) : null}
    </section>
  );
}

export function TradeCard({
  trade,
  variant,
  onClick,
}: {
  trade: BotTrade;
  variant: TradeCardVariant;
  onClick?: () => void;
}) {
  const t = useT();
  const thesis = parseThesis(trade.thesis);
  const summary = thesisSummary(thesis);
  const closed = isClosedTrade(trade);
  const pnl = finiteOrNull(trade.realizedPnl);
  const side = String(trade.side);
  const interactive = onClick
    ? {
        role: "button" as const,
        tabIndex: 0,
        onClick,
        onKeyDown: (e: React.KeyboardEvent) => {
          if (e.key === "Enter" || e.key === " ") {
            e.preventDefault();
            onClick();
          }
        },
      }
    : {};

  if (variant === "compact") {
    return (
      <div
        data-testid="trade-card"
        data-trade-id={trade.id}
        {...interactive}
        className={`flex cursor-pointer items-center gap-2 border-l-2 px-2 py-1.5 text-xs hover:bg-zinc-800/50 ${side === "SELL" ? "border-red-500" : "border-green-500"}`}
      >
        <SideArrow side={side} />
        <span className="font-mono font-semibold text-zinc-100">{trade.ticker}</span>
        <span className="min-w-0 flex-1 truncate text-zinc-400">{summary ?? NO_VALUE}</span>
        <span className="shrink-0 text-[10px] text-zinc-500">{formatAgo(trade.openedAt)}</span>
        {closed ? (
          <span className={`shrink-0 rounded px-1 font-mono text-[10px] ${pnlGround(pnl)}`}>
            {formatUsd(pnl)}
          </span>
        ) : null}
      </div>
    );
  }

  const signals = parseSignals(trade.signals);
  const shownSignals = variant === "detail" ? signals : signals.slice(0, FEED_SIGNALS);
  const stop = finiteOrNull(thesis.stop);
  const target = finiteOrNull(thesis.target);
  const exit = finiteOrNull(trade.exitPrice);
  return (
    <article
      data-testid="trade-card"
      data-trade-id={trade.id}
      {...interactive}
      className={`flex flex-col gap-1.5 rounded border border-zinc-800 bg-zinc-900/40 p-2 text-xs ${onClick ? "cursor-pointer hover:border-zinc-700" : ""}`}
    >
      <div className="flex flex-wrap items-center gap-1.5">
        <SideArrow side={side} />
        <span className="font-mono font-semibold text-zinc-100">{trade.ticker}</span>
        <span
          className={`rounded px-1 font-mono text-[10px] ${side === "SELL" ? "bg-red-500/15 text-red-400" : "bg-green-500/15 text-green-400"}`}
        >
          {side}
        </span>
        <span className="text-zinc-400">{formatQuantity(finiteOrNull(trade.qty))}</span>
        <span className="text-zinc-600">·</span>
        <span className="text-zinc-500">{formatAgo(trade.openedAt)}</span>
        <ConvictionDots conviction={trade.conviction} />
        {closed ? (
          <span className={`ml-auto rounded px-1 font-mono text-[10px] ${pnlGround(pnl)}`}>
            {formatUsd(pnl)}
          </span>
        ) : null}
      </div>
      <div className="flex flex-wrap items-center gap-2 text-[11px] text-zinc-400">
        <span>
          {t("botPortfolio.trades.entry")} {formatUsd(finiteOrNull(trade.entryPrice))}
        </span>
        {exit !== null ? (
          <span>
            {t("botPortfolio.trades.exit")} {formatUsd(exit)}
          </span>
        ) : null}
        {stop !== null ? (
          <span className="text-red-400">
            {t("botPortfolio.trades.stop")} {formatUsd(stop)}
          </span>
        ) : null}
        {target !== null ? (
          <span className="text-green-400">
            {t("botPortfolio.trades.target")} {formatUsd(target)}
          </span>
        ) : null}
        <span className="ml-auto font-mono text-[10px] text-zinc-500">{trade.status}</span>
      </div>
      {summary ? (
        <p
          data-testid="trade-summary"
          className={`text-zinc-300 ${variant === "detail" ? "" : "line-clamp-3"}`}
        >
          {summary}
        </p>
      ) : null}
      {shownSignals.length > 0 ? (
        <ul className="flex flex-wrap gap-1">
          {shownSignals.map((signal) => (
            <li
              key={signal}
              data-tone={signalTone(signal)}
              className={`rounded px-1.5 py-0.5 text-[10px] ${TONE_CLASSES[signalTone(signal)]}`}
            >
              {signal}
            </li>
          ))}
        </ul>
      ) : null}
      {variant === "detail" && thesis.committee && typeof thesis.committee === "object" ? (
        <CommitteeBox committee={thesis.committee} showVerdict />
      ) : null}
      {variant === "detail" && closed ? <PostMortemBlock thesis={thesis} /> : null}
      {variant === "detail" && closed && thesis.exitReason && typeof thesis.postMortem !== "string" ? (
        <section className="text-xs">
          <h4 className="font-semibold text-zinc-200">{t("botPortfolio.trades.exitReason")}</h4>
          <p className="text-zinc-300">{thesis.exitReason}</p>
        </section>
      ) : null}
    </article>
  );
}
