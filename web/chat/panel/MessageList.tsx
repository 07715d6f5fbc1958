// The middle of the chat rail: the welcome screen of an empty tab, or the messages with live
// progress, suggestion chips and scrolling that follows the answer.
import { ArrowDown, FileText, Image as ImageIcon, Sparkles } from "lucide-react";
import { memo, type RefObject, useEffect, useRef, useState } from "react";
import { formatDateTimeFull, formatTimeOfDay } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { IS_MOBILE, MOD_KEY_SYMBOL } from "../../foundation/platform";
import type { ChatMessage } from "../types";
import { AnswerBlock, useStableCallback } from "./AnswerBlock";
import { ProgressLine } from "./ProgressLine";
import "./panel.css";

/** Following stops once the user is further than this above the bottom. */
export const FOLLOW_SLACK_PX = 80;
/** Further than this above the bottom, the "Scroll to latest" button shows. */
export const SCROLL_BUTTON_PX = 200;

export const STARTERS = ["livePrice", "analyze", "compare", "news", "filings", "macro"] as const;

export interface MessageListProps {
  messages: readonly ChatMessage[];
  /** The tab's conversation on the service; answers can be rated once it exists. */
  conversationId?: string | null;
  isStreaming: boolean;
  streamStartedAt: number;
  lastEventAt: number;
  suggestions: readonly string[];
  onSuggestion: (text: string) => void;
  onStop: () => void;
  onRetry: (text: string) => void;
  onChipSelect: (text: string) => void;
  /** Follow-ups of an answer's metadata. */
  onSend: (text: string) => void;
  composerFocused: boolean;
}

function Welcome({ onSuggestion }: { onSuggestion: (text: string) => void }) {
  const t = useT();
  const mark = <Sparkles size={11} className="inline text-sky-300" aria-label="✦" />;
  const [before, after] = t(IS_MOBILE ? "chat.list.attachTouchHint" : "chat.list.attachDesktopHint").split(
    "{mark}",
  );
  return (
    <div className="flex flex-col items-center gap-3 px-3 py-6 text-center" data-testid="chat-welcome">
      <Sparkles size={26} className="text-sky-300" aria-hidden="true" />
      <h2 className="text-[15px] font-semibold text-stone-100">Zuvo AI</h2>
      <p className="text-[12px] text-stone-300">{t("chat.welcome.tagline")}</p>
      <p className="text-[10.5px] text-stone-500">{t("chat.welcome.disclaimer")}</p>
      <div className="grid w-full grid-cols-2 gap-1.5">
        {STARTERS.map((key) => (
          <button
            key={key}
            type="button"
            className="flex flex-col items-start gap-0.5 rounded border border-stone-800 bg-stone-900/50 p-2 text-left hover:border-sky-800"
            onClick={() => onSuggestion(t(`chat.starters.${key}.query` as TranslationKey))}
          >
            <span className="text-[12px] font-medium text-stone-100">
              {t(`chat.starters.${key}.label` as TranslationKey)}
            </span>
            <span className="text-[10.5px] text-stone-500">
              {t(`chat.starters.${key}.hint` as TranslationKey)}
            </span>
          </button>
        ))}
      </div>
      <p className="text-[11px] text-stone-400">
        {t(IS_MOBILE ? "chat.list.attachTouch" : "chat.list.attachDesktop")}
        <br />
        {before}
        {mark}
        {after}
      </p>
      <div className="flex flex-wrap justify-center gap-2 text-[10px] text-stone-500">
        <span>{t("chat.list.legendFast")}</span>
        <span>{t("chat.list.legendDeep")}</span>
        <span>{t("chat.list.legendWeb")}</span>
        <span>{t("chat.list.legendFocus", { key: `${MOD_KEY_SYMBOL === "⌘" ? "⌘" : "Ctrl+"}K` })}</span>
      </div>
    </div>
  );
}

const UserBubble = memo(function UserBubble({ message }: { message: ChatMessage }) {
  const t = useT();
  return (
    <div className="flex flex-col items-end gap-1" data-testid="user-message">
      {message.attachments && message.attachments.length > 0 ? (
        <div className="flex flex-wrap justify-end gap-1">
          {message.attachments.map((doc) => (
            <span
              key={doc.id}
              className="flex items-center gap-1 rounded border border-stone-700 px-1.5 py-0.5 text-[10.5px] text-stone-300"
            >
              {doc.mimeType.startsWith("image/") ? (
                <ImageIcon size={11} aria-hidden="true" />
              ) : (
                <FileText size={11} aria-hidden="true" />
              )}
              <span className="max-w-[10rem] truncate">{doc.filename}</span>
              {doc.pageCount !== null && doc.pageCount > 0 ? (
                <span className="text-stone-500">{t("chat.list.pages", { pages: doc.pageCount })}</span>
              ) : null}
            </span>
          ))}
        </div>
      ) : null}
      {message.displayLabel ? (
        <div className="flex max-w-[90%] items-center gap-1.5 rounded-lg border border-sky-800/60 bg-sky-950/40 px-2.5 py-1.5 text-[13px] text-sky-100">
          <Sparkles size={12} aria-hidden="true" />
          {message.displayLabel}
        </div>
      ) : (
        <div className="max-w-[90%] whitespace-pre-wrap break-words rounded-lg bg-stone-800 px-2.5 py-1.5 text-[13px] text-stone-100">
          {message.content}
        </div>
      )}
      <time className="text-[10px] text-stone-500" title={formatDateTimeFull(message.timestamp)}>
        {formatTimeOfDay(message.timestamp)}
      </time>
    </div>
  );
});

function SuggestionChips({
  suggestions,
  onChipSelect,
  composerFocused,
}: {
  suggestions: readonly string[];
  onChipSelect: (text: string) => void;
  composerFocused: boolean;
}) {
  const t = useT();
  useEffect(() => {
    if (composerFocused) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.ctrlKey || event.metaKey || event.altKey || event.isComposing) return;
      // Digits typed into any other field stay that field's.
      const target = event.target as HTMLElement | null;
      if (target && (target.isContentEditable || /^(?:INPUT|TEXTAREA|SELECT)$/.test(target.tagName))) return;
      const n = Number.parseInt(event.key, 10);
      if (!Number.isInteger(n) || n < 1 || n > suggestions.length || event.key.length !== 1) return;
      event.preventDefault();
      onChipSelect(suggestions[n - 1]!);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [composerFocused, suggestions, onChipSelect]);
  return (
    <div className="flex flex-col gap-1" data-testid="suggestion-chips">
      {suggestions.map((text, index) => (
        <button
          key={text}
          type="button"
          className="group flex w-full items-center gap-2 rounded border border-stone-800 px-2 py-1.5 text-left text-[12px] text-stone-300 hover:border-sky-800 hover:text-stone-100"
          onClick={() => onChipSelect(text)}
        >
          <span className="w-4 shrink-0 text-center text-[10.5px] text-stone-500">{index + 1}</span>
          <span className="min-w-0 flex-1">{text}</span>
          <span className="hidden text-[10.5px] text-sky-300 group-hover:inline">{t("chat.list.ask")}</span>
        </button>
      ))}
    </div>
  );
}

/**
 * Scrolls the element to its end at the next frame; one scroll per frame at most, so a burst of
 * updates does not force a layout each. The frame callback is made once, outside the list's
 * render: the browser keeps a callback reachable for a while after it ran, and one made in a
 * render would keep that render's messages, every version of a streaming answer, alive with it.
 */
function useScrollToEnd(scroller: RefObject<HTMLDivElement | null>): () => void {
  const [scroll] = useState(() => {
    let frame = 0;
    const onFrame = () => {
      frame = 0;
      const el = scroller.current;
      el?.scrollTo?.({ top: el.scrollHeight, behavior: "smooth" });
    };
    return {
      request: () => {
        if (frame === 0) frame = requestAnimationFrame(onFrame);
      },
      cancel: () => {
        cancelAnimationFrame(frame);
        frame = 0;
      },
    };
  });
  useEffect(() => scroll.cancel, [scroll]);
  return scroll.request;
}

export function MessageList(props: MessageListProps) {
  const t = useT();
  const { messages, isStreaming, streamStartedAt, lastEventAt, suggestions, composerFocused } = props;
  const onStop = useStableCallback(props.onStop);
  const onRetry = useStableCallback(props.onRetry);
  const onSend = useStableCallback(props.onSend);
  const onChipSelect = useStableCallback(props.onChipSelect);
  const scroller = useRef<HTMLDivElement>(null);
  const following = useRef(true);
  const [showJump, setShowJump] = useState(false);

  const onScroll = () => {
    const el = scroller.current;
    if (!el) return;
    const gap = el.scrollHeight - el.scrollTop - el.clientHeight;
    following.current = gap <= FOLLOW_SLACK_PX;
    setShowJump(gap > SCROLL_BUTTON_PX);
  };

  const toBottom = useScrollToEnd(scroller);

  // biome-ignore lint/correctness/useExhaustiveDependencies: every change of the messages is the trigger.
  useEffect(() => {
    if (following.current) toBottom();
  }, [messages]);

  if (messages.length === 0 && !isStreaming) {
    return (
      <div className="min-h-0 flex-1 overflow-y-auto">
        <Welcome onSuggestion={props.onSuggestion} />
      </div>
    );
  }

  const last = messages[messages.length - 1];
  return (
    <div className="relative min-h-0 flex-1">
      {/* The log's opaque background (the panel's colour) lets the browser scroll it on the
          compositor: without one, every scrolled frame painted the log again. */}
      <div
        ref={scroller}
        onScroll={onScroll}
        role="log"
        aria-label={t("chat.list.log")}
        aria-busy={isStreaming}
        className="zuvo-log flex h-full flex-col gap-4 overflow-y-auto bg-[#0c0a09] px-3 py-3"
        data-testid="message-list"
      >
        {messages.map((message, index) => {
          const key = message.clientId ?? message.id;
          if (message.role === "user") return <UserBubble key={key} message={message} />;
          const live = isStreaming && index === messages.length - 1;
          const before = messages[index - 1];
          return (
            <AnswerBlock
              key={key}
              message={message}
              conversationId={props.conversationId ?? null}
              live={live}
              streamStartedAt={live ? streamStartedAt : 0}
              lastEventAt={live ? lastEventAt : 0}
              onStop={onStop}
              {...(before?.role === "user" && !message.isStreaming ? { retryText: before.content } : {})}
              onRetry={onRetry}
              onSend={onSend}
            />
          );
        })}
        {isStreaming && last?.role !== "assistant" ? (
          <ProgressLine
            content=""
            steps={undefined}
            streamStartedAt={streamStartedAt}
            lastEventAt={lastEventAt}
            onStop={onStop}
          />
        ) : null}
        {!isStreaming && suggestions.length > 0 ? (
          <SuggestionChips
            suggestions={suggestions}
            onChipSelect={onChipSelect}
            composerFocused={composerFocused}
          />
        ) : null}
      </div>
      {showJump ? (
        <button
          type="button"
          aria-label={t("chat.list.scrollToLatest")}
          title={t("chat.list.scrollToLatest")}
          className="absolute bottom-3 left-1/2 flex h-8 w-8 -translate-x-1/2 items-center justify-center rounded-full border border-stone-700 bg-stone-900 text-stone-200 shadow hover:bg-stone-800"
          onClick={() => {
            following.current = true;
            toBottom();
          }}
        >
          <ArrowDown size={14} aria-hidden="true" />
        </button>
      ) : null}
    </div>
  );
}
