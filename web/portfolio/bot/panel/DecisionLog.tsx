// The AI's decision log: one card per run, expandable, with its verdict, auditor score and actions.
import { ChevronDown, ChevronRight, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { type TranslateFn, type TranslationKey, useT } from "../../../foundation/i18n";
import { ChartSkeleton } from "../../chartData";
import { formatAgo, formatUsd } from "../format";
import { finiteOrNull } from "../thesis";
import type { BotDecision, BotDecisionAction } from "../types";
import { VERDICT_CLASSES, verdictTone } from "./Committee";
import { useBotActions, useBotStore } from "./context";

const COLLAPSED_TICKERS = 12;
const EXPANDED_TICKERS = 100;
const COLLAPSED_ACTIONS = 4;
const SUMMARY_ACTIONS = 4;

const RUN_TYPES: Readonly<Record<string, { key: TranslationKey; className: string }>> = {
  rebalance: { key: "botPortfolio.decisions.rebalance", className: "bg-[#d4a847]/15 text-[#d4a847]" },
  risk_check: { key: "botPortfolio.decisions.riskCheck", className: "bg-orange-500/15 text-orange-400" },
  postmortem: { key: "botPortfolio.decisions.postmortem", className: "bg-zinc-800 text-zinc-300" },
  audit: { key: "botPortfolio.decisions.audit", className: "bg-zinc-800 text-zinc-300" },
};

const GROWING = new Set(["BUY", "ADD"]);
const SHRINKING = new Set(["SELL", "TRIM", "REDUCE"]);

function actionClass(action: string): string {
  const word = action.toUpperCase();
  if (GROWING.has(word)) return "text-green-400";
  if (SHRINKING.has(word)) return "text-red-400";
  return "text-zinc-300";
}

function auditorClass(score: number): string {
  if (score >= 24) return "text-green-400";
  if (score >= 18) return "text-orange-400";
  return "text-red-400";
}

/** The decision's text: its summary, else what its actions did. */
export function decisionText(t: TranslateFn, decision: BotDecision): string {
  if (decision.summary) return decision.summary;
  const actions = Array.isArray(decision.actions) ? decision.actions : [];
  if (actions.length === 0) return t("botPortfolio.decisions.noActions");
  const head = actions
    .slice(0, SUMMARY_ACTIONS)
    .map((a) => {
      const qty = finiteOrNull(a.qty);
      return `${a.action} ${a.ticker}${qty !== null ? ` ×${qty}` : ""}`;
    })
    .join(", ");
  const rest = actions.length - SUMMARY_ACTIONS;
  return rest > 0 ? head + t("botPortfolio.decisions.more", { count: rest }) : head;
}

function ActionRow({ action }: { action: BotDecisionAction }) {
  const t = useT();
  const qty = finiteOrNull(action.qty);
  const conviction = finiteOrNull(action.conviction);
  const dots = conviction === null ? null : Math.max(0, Math.min(10, Math.round(conviction)));
  return (
    <li className="flex items-center gap-2 text-[11px]">
      <span className="w-14 font-mono font-semibold text-zinc-100">{action.ticker}</span>
      <span className={`font-mono ${actionClass(action.action)}`}>{action.action}</span>
      {qty !== null ? <span className="text-zinc-400">×{qty}</span> : null}
      {dots !== null ? (
        <span className="inline-flex gap-0.5" title={t("botPortfolio.decisions.conviction", { n: dots })}>
          {Array.from({ length: 10 }, (_, i) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: ten fixed dots.
            <span key={i} className={`h-1 w-1 rounded-full ${i < dots ? "bg-[#d4a847]" : "bg-zinc-700"}`} />
          ))}
        </span>
      ) : null}
      {action.thesis ? <span className="min-w-0 flex-1 truncate text-zinc-400">{action.thesis}</span> : null}
    </li>
  );
}

function DecisionCard({ decision }: { decision: BotDecision }) {
  const t = useT();
  const [open, setOpen] = useState(false);
  const run = RUN_TYPES[decision.runType];
  const verdict = decision.committeeVerdict;
  const score = finiteOrNull(decision.auditorScore);
  const tickers = Array.isArray(decision.tickerScope) ? decision.tickerScope : [];
  const tickerLimit = open ? EXPANDED_TICKERS : COLLAPSED_TICKERS;
  const actions = Array.isArray(decision.actions) ? decision.actions : [];
  const shownActions = open ? actions : actions.slice(0, COLLAPSED_ACTIONS);
  const count = decision.actionsCount ?? actions.length;
  const cost = finiteOrNull(decision.costUsd);
  const latency = finiteOrNull(decision.latencyMs);
  const toggle = () => setOpen((value) => !value);
  return (
    // biome-ignore lint/a11y/useSemanticElements: the card holds block content a button may not.
    <div
      role="button"
      tabIndex={0}
      aria-expanded={open}
      data-testid="decision-card"
      onClick={toggle}
      onKeyDown={(e) => {
        if (e.key === "Enter" || e.key === " ") {
          e.preventDefault();
          toggle();
        }
      }}
      className="flex cursor-pointer flex-col gap-1.5 rounded border border-zinc-800 bg-zinc-900/40 p-2 text-xs hover:border-zinc-700"
    >
      <div className="flex flex-wrap items-center gap-1.5">
        <span
          className={`rounded px-1.5 py-0.5 text-[10px] ${run?.className ?? "bg-zinc-800 text-zinc-300"}`}
        >
          {run ? t(run.key) : decision.runType}
        </span>
        {verdict ? (
          <span
            className={`rounded px-1.5 py-0.5 font-mono text-[10px] ${verdict === "PROCEED" || verdict === "PROCEED_REDUCED" || verdict === "VETO" ? VERDICT_CLASSES[verdictTone(verdict)] : "bg-zinc-800 text-zinc-300"}`}
          >
            {verdict === "PROCEED_REDUCED" ? t("botPortfolio.committee.halfSize") : verdict}
          </span>
        ) : null}
        {score !== null ? (
          <span
            title={t("botPortfolio.decisions.auditorScore")}
            className={`font-mono text-[10px] ${auditorClass(score)}`}
          >
            {score}/30
          </span>
        ) : null}
        <span className="ml-auto text-[10px] text-zinc-500">{formatAgo(decision.createdAt)}</span>
        {open ? <ChevronDown aria-hidden="true" size={12} /> : <ChevronRight aria-hidden="true" size={12} />}
      </div>
      {tickers.length > 0 ? (
        <div className="flex flex-wrap gap-1">
          {tickers.slice(0, tickerLimit).map((ticker) => (
            <span key={ticker} className="rounded bg-zinc-800 px-1 font-mono text-[10px] text-zinc-300">
              {ticker}
            </span>
          ))}
          {tickers.length > tickerLimit ? (
            <span className="text-[10px] text-zinc-500">+{tickers.length - tickerLimit}</span>
          ) : null}
        </div>
      ) : null}
      <p data-testid="decision-text" className={`text-zinc-300 ${open ? "" : "line-clamp-2"}`}>
        {decisionText(t, decision)}
      </p>
      {decision.auditorRationale ? (
        <p className={`text-zinc-400 ${open ? "" : "line-clamp-2"}`}>
          {t("botPortfolio.decisions.auditor", { text: decision.auditorRationale })}
        </p>
      ) : null}
      {shownActions.length > 0 ? (
        <ul className="flex flex-col gap-0.5">
          {shownActions.map((action, index) => (
            // biome-ignore lint/suspicious/noArrayIndexKey: actions have no id.
            <ActionRow key={index} action={action} />
          ))}
        </ul>
      ) : null}
      {!open && actions.length > COLLAPSED_ACTIONS ? (
        <p className="text-[10px] text-zinc-500">
          {t("botPortfolio.decisions.moreRows", { count: actions.length - COLLAPSED_ACTIONS })}
        </p>
      ) : null}
      {cost !== null || latency !== null ? (
        <footer className="flex gap-2 text-[10px] text-zinc-500">
          {count > 0 ? (
            <span>
              {t(count === 1 ? "botPortfolio.decisions.actionOne" : "botPortfolio.decisions.actionMany", {
                n: count,
              })}
            </span>
          ) : null}
          {cost !== null ? <span>{formatUsd(cost)}</span> : null}
          {latency !== null ? <span>{t("botPortfolio.decisions.latency", { n: latency })}</span> : null}
        </footer>
      ) : null}
    </div>
  );
}

const NO_DECISIONS: readonly BotDecision[] = [];

export function DecisionLog() {
  const t = useT();
  const { loadDecisions } = useBotActions();
  const id = useBotStore((s) => s.activePortfolioId);
  const decisions = useBotStore((s) => (id ? s.decisionsById[id] : undefined)) ?? NO_DECISIONS;
  const loading = useBotStore((s) => s.loading.decisions);
  const error = useBotStore((s) => (id ? (s.errors[`decisions:${id}`] ?? null) : null));

  useEffect(() => {
    if (id) void loadDecisions(id);
  }, [id, loadDecisions]);

  const retry = (
    <button
      type="button"
      disabled={loading}
      onClick={() => id && void loadDecisions(id)}
      className="inline-flex items-center gap-1 rounded bg-zinc-800 px-2 py-0.5 text-[11px] text-zinc-200 hover:bg-zinc-700 disabled:opacity-50"
    >
      {loading ? <Loader2 aria-hidden="true" size={11} className="animate-spin" /> : null}
      {t("botPortfolio.decisions.retry")}
    </button>
  );

  if (decisions.length === 0) {
    if (loading) return <ChartSkeleton variant="list" />;
    if (error)
      return (
        <div className="flex flex-col items-center gap-2 p-6 text-xs">
          <p className="text-red-400">{error}</p>
          {retry}
        </div>
      );
    return (
      <div className="flex flex-col items-center gap-1 p-6 text-center text-xs">
        <p className="font-semibold text-zinc-300">{t("botPortfolio.decisions.emptyTitle")}</p>
        <p className="text-zinc-500">{t("botPortfolio.decisions.emptyBody")}</p>
      </div>
    );
  }
  return (
    <section data-testid="decision-log" className="flex min-h-0 flex-1 flex-col gap-1.5 overflow-y-auto">
      {error ? (
        <div className="flex items-center gap-2 rounded bg-red-500/10 px-2 py-1 text-xs text-red-300">
          <span className="flex-1">{error}</span>
          {retry}
        </div>
      ) : null}
      {decisions.map((decision) => (
        <DecisionCard key={decision.id} decision={decision} />
      ))}
    </section>
  );
}
