// One assistant answer: live progress or its sources and steps, the text as Markdown revealed
// while it streams, the metadata, call to action, disclaimer and footer.
import { Check, Copy, Flag, RotateCcw } from "lucide-react";
import { memo, useEffect, useMemo, useRef, useState } from "react";
import { shortNameIn, useMarketConfigStore } from "../../dashboard/marketConfig";
import { formatDateTimeFull, formatTimeOfDay, formatTimeWithZone } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { ChartBlock } from "../charts";
import { RatingButtons } from "../feedback/RatingButtons";
import { DISCLAIMER_TEXTS, type UiLanguage } from "../protocol";
import type { ChatCta, ChatMessage } from "../types";
import { copyText } from "./clipboard";
import { AnswerMarkdown } from "./markdown";
import { ProgressLine } from "./ProgressLine";
import { reportMessage } from "./report";
import { useRevealedText } from "./reveal";
import { SourcesList } from "./SourcesList";
import { confidenceOf, visibleSteps } from "./steps";
import { ToolStepSummary } from "./ToolSteps";

export const COPIED_MS = 1600;
export const REPORTED_MS = 3000;

const TIER_CLASS = { high: "text-emerald-300", medium: "text-yellow-300", low: "text-rose-300" } as const;

/** A finished answer whose text is the service's error text. */
export const isErrorText = (message: ChatMessage) =>
  !message.isStreaming && message.content.startsWith("Error:");

function openCta(cta: ChatCta) {
  const layout = useLayoutStore.getState();
  if (cta.action === "open_portfolio") layout.openPortfolioTab();
  else if (cta.action === "open_asset" && cta.symbol) {
    layout.openAssetTab({ symbol: cta.symbol, name: cta.symbol, type: "STOCK" });
  } else layout.openDashboardTab();
}

function useFlag(ms: number): [boolean, () => void] {
  const [on, setOn] = useState(false);
  useEffect(() => {
    if (!on) return;
    const timer = setTimeout(() => setOn(false), ms);
    return () => clearTimeout(timer);
  }, [on, ms]);
  return [on, () => setOn(true)];
}

function Metadata({
  metadata,
  onSend,
}: {
  metadata: Record<string, unknown>;
  onSend: (text: string) => void;
}) {
  const t = useT();
  const confidence = confidenceOf(metadata.confidence);
  const followUps = Array.isArray(metadata.followUpSuggestions)
    ? metadata.followUpSuggestions.filter((s): s is string => typeof s === "string" && s.trim() !== "")
    : [];
  if (!confidence && followUps.length === 0) return null;
  return (
    <div className="flex flex-col gap-1.5" data-testid="answer-metadata">
      {confidence ? (
        <div className="text-[11px] text-stone-400">
          {t("chat.answer.confidence")}:{" "}
          <span className={TIER_CLASS[confidence.tier]}>{t(`chat.confidenceTier.${confidence.tier}`)}</span>
          {confidence.percent !== undefined ? ` (${confidence.percent}%)` : ""}
        </div>
      ) : null}
      {followUps.length > 0 ? (
        <div className="flex flex-wrap gap-1">
          {followUps.map((text) => (
            <button
              key={text}
              type="button"
              className="rounded-full border border-stone-700 px-2 py-0.5 text-[11px] text-stone-300 hover:border-sky-700 hover:text-sky-200"
              onClick={() => onSend(text)}
            >
              {text}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

/**
 * The time and the actions of an answer. Its props stay the same while the answer streams, so the
 * time is not formatted again on every frame.
 */
const Footer = memo(function Footer({
  messageId,
  timestamp,
  deep,
  copyable,
  ratable,
  conversationId,
}: {
  messageId: string;
  timestamp: number;
  deep: boolean;
  /** The text the copy button copies; null when the answer gets no actions. */
  copyable: string | null;
  /** Finished answers that are not an error text can be rated, once the tab has a conversation. */
  ratable: boolean;
  conversationId: string | null;
}) {
  const t = useT();
  const [copied, markCopied] = useFlag(COPIED_MS);
  const [reported, markReported] = useFlag(REPORTED_MS);
  const time = deep
    ? t("chat.answer.asOf", { time: formatTimeWithZone(timestamp) })
    : formatTimeOfDay(timestamp);
  return (
    <div className="flex items-center gap-2 text-[10.5px] text-stone-500">
      <time title={formatDateTimeFull(timestamp)}>{time}</time>
      {ratable && copyable === null ? (
        <span className="ml-auto flex items-center gap-1">
          <RatingButtons messageId={messageId} conversationId={conversationId} />
        </span>
      ) : null}
      {copyable !== null ? (
        <>
          <button
            type="button"
            className="ml-auto flex items-center gap-1 hover:text-stone-200"
            title={t("chat.answer.copyTitle")}
            onClick={() => {
              void copyText(copyable).then((ok) => ok && markCopied());
            }}
          >
            {copied ? <Check size={11} aria-hidden="true" /> : <Copy size={11} aria-hidden="true" />}
            {copied ? t("chat.answer.copied") : t("chat.answer.copy")}
          </button>
          {ratable ? <RatingButtons messageId={messageId} conversationId={conversationId} /> : null}
          <button
            type="button"
            className="flex items-center gap-1 hover:text-stone-200"
            title={t("chat.answer.reportTitle")}
            onClick={() => {
              if (reported) return;
              markReported();
              void reportMessage(messageId);
            }}
          >
            <Flag size={11} aria-hidden="true" />
            {reported ? t("chat.answer.reported") : t("chat.answer.report")}
          </button>
        </>
      ) : null}
    </div>
  );
});

export interface AnswerBlockProps {
  message: ChatMessage;
  /** The tab's conversation on the service; null until it has one, which disables rating. */
  conversationId?: string | null;
  /** The last message while its tab streams: it gets the live progress line. */
  live: boolean;
  streamStartedAt: number;
  lastEventAt: number;
  onStop: () => void;
  /** The question before this answer, which Retry sends again; absent when there is none. */
  retryText?: string;
  onRetry: (text: string) => void;
  onSend: (text: string) => void;
}

function AnswerBlockView({
  message,
  conversationId = null,
  live,
  streamStartedAt,
  lastEventAt,
  onStop,
  retryText,
  onRetry,
  onSend,
}: AnswerBlockProps) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale) as UiLanguage;
  const streaming = message.isStreaming === true;
  const text = useRevealedText(message.content, streaming);
  const marketConfig = useMarketConfigStore((s) => s.config);
  // Named on the rendered prose only: link addresses and code keep their codes as written.
  const shortNameOf = useMemo(() => (code: string) => shortNameIn(marketConfig, code), [marketConfig]);
  const error = isErrorText(message);
  const finished = !streaming;
  const empty = finished && message.content.trim() === "";
  const steps = visibleSteps(message.toolSteps);
  const interrupted = finished ? message.interrupted : undefined;
  const finishedWithText = finished && !empty && !error && interrupted === undefined;

  let top: React.ReactNode = null;
  if (streaming && live) {
    top = (
      <ProgressLine
        content={message.content}
        steps={message.toolSteps}
        streamStartedAt={streamStartedAt}
        lastEventAt={lastEventAt}
        onStop={onStop}
      />
    );
  } else if (message.sources && message.sources.length > 0) top = <SourcesList sources={message.sources} />;
  else if (steps.length > 0) top = <ToolStepSummary steps={steps} />;

  const retry =
    retryText !== undefined ? (
      <button
        type="button"
        onClick={() => onRetry(retryText)}
        className="mt-1 flex items-center gap-1 self-start rounded border border-stone-700 px-2 py-0.5 text-[11px] text-stone-200 hover:bg-white/5"
      >
        <RotateCcw size={11} aria-hidden="true" />
        {t("chat.answer.retry")}
      </button>
    ) : null;

  let body: React.ReactNode = null;
  if (error) {
    body = (
      <div className="flex flex-col" data-testid="answer-error">
        <p className="text-[13px] text-rose-300">{message.content}</p>
        {retry}
      </div>
    );
  } else if (empty) {
    body = (
      <div className="flex flex-col" data-testid="answer-empty">
        <p className="text-[13px] text-stone-400">{t("chat.answer.empty")}</p>
        {retry}
      </div>
    );
  } else if (text !== "") {
    body = <AnswerMarkdown text={text} streaming={streaming} shortNameOf={shortNameOf} />;
  }

  // A broken answer keeps its partial text and says so, with the way to ask again.
  const brokenNote =
    interrupted !== undefined ? (
      <div className="flex flex-col gap-0.5" role="alert" data-testid="answer-interrupted">
        <p className="text-[12px] font-medium text-amber-300">{t("chat.answer.interrupted")}</p>
        <p className="text-[12px] text-stone-400">{interrupted}</p>
        {retry}
      </div>
    ) : null;

  const cta = finished ? message.cta : undefined;
  const ctaLabel = cta ? (locale === "es" && cta.labelEs ? cta.labelEs : cta.label) : "";

  return (
    <article
      className="flex flex-col gap-2"
      data-testid="answer"
      data-streaming={streaming ? "true" : "false"}
    >
      {top}
      {body}
      {brokenNote}
      {message.chartData ? <ChartBlock chartData={message.chartData} messageId={message.id} /> : null}
      {finished && message.metadata ? <Metadata metadata={message.metadata} onSend={onSend} /> : null}
      {cta ? (
        <button
          type="button"
          onClick={() => openCta(cta)}
          className="self-start rounded border border-sky-800 bg-sky-950/40 px-2.5 py-1 text-[12px] text-sky-200 hover:bg-sky-900/40"
        >
          {ctaLabel}
        </button>
      ) : null}
      {finishedWithText ? (
        <p className="text-[10.5px] italic text-stone-500">
          {message.disclaimer || DISCLAIMER_TEXTS[locale]}
        </p>
      ) : null}
      <Footer
        messageId={message.id}
        timestamp={message.timestamp}
        deep={message.metadata?.mode === "deep_research"}
        copyable={finishedWithText ? message.content : null}
        ratable={finished && !error}
        conversationId={conversationId}
      />
    </article>
  );
}

/**
 * Earlier answers keep their message object while a later one streams, so they are not rendered
 * again on its frames.
 */
export const AnswerBlock = memo(AnswerBlockView);

/** Keeps a callback's identity while always calling its latest version. */
export function useStableCallback<A extends unknown[]>(fn: (...args: A) => void): (...args: A) => void {
  const ref = useRef(fn);
  ref.current = fn;
  const stable = useRef((...args: A) => ref.current(...args));
  return stable.current;
}
