// The chat input: chips of the tab, the text field with its typing placeholder, the answer mode
// and web-search switches, and send or stop.
import { ArrowUp, Globe, SlidersHorizontal, Square, X, Zap } from "lucide-react";
import {
  type KeyboardEvent,
  type Ref,
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
} from "react";
import { isDualScreen, isPhoneOverlay } from "../../foundation/device";
import { useT } from "../../foundation/i18n";
import { IS_WEB_BUILD } from "../../foundation/platform";
import { ShortcutHint } from "../../workspace/shortcuts/ShortcutHint";
import { AttachButton, ComposerDocuments } from "../documents/ComposerDocuments";
import { useChatStore } from "../index";
import { selectChatMode, selectUseSearch } from "../store";
import type { ChatContextItem } from "../types";

export const COMPOSER_MAX_CHIPS = 10;
export const COMPOSER_MAX_HEIGHT_PX = 120;
export const COMPACT_BELOW_PX = 380;

export const PLACEHOLDER_EXAMPLES = [
  "Ask about AAPL earnings…",
  "Compare BTC vs ETH (30d)…",
  "Show NVDA insider trades…",
  "What's the FOMC outlook?",
  "Screen high-momentum tech stocks…",
  "Drag a chart or drop a 10-K PDF…",
  "¿Cómo va el IBEX 35 hoy?",
  "Latest news + sentiment on TSLA…",
] as const;
export const PLACEHOLDER_EXAMPLES_SHORT = ["Ask AAPL…", "BTC vs ETH…", "FOMC…", "¿IBEX 35?"] as const;

/** Timings of the typing placeholder. */
export const PLACEHOLDER_TIMING = {
  startMs: 600,
  typeMinMs: 28,
  typeMaxMs: 52,
  holdMs: 2200,
  eraseMs: 16,
  nextMs: 400,
} as const;

/**
 * Types the examples into `field`'s placeholder (`emptyText` between examples). The cycle runs only
 * while `running`; when it pauses, what was typed stays and the cycle goes on from there. It writes
 * the field itself rather than through a render: a step comes every few dozen milliseconds for as
 * long as the composer waits, and a render of the composer for each would keep an idle page busy.
 */
export function useTypingPlaceholder(
  field: React.RefObject<HTMLTextAreaElement | null>,
  examples: readonly string[],
  running: boolean,
  emptyText: string,
  random = Math.random,
): void {
  const cursor = useRef({
    example: 0,
    length: 0,
    phase: "start" as "start" | "type" | "hold" | "erase" | "next",
  });
  const empty = useRef(emptyText);
  empty.current = emptyText;
  const show = useCallback(() => {
    const c = cursor.current;
    const typed = examples.length === 0 ? "" : examples[c.example % examples.length]!.slice(0, c.length);
    const el = field.current;
    if (el) el.placeholder = typed !== "" ? typed : empty.current;
  }, [field, examples]);
  // Before the first paint, and again whenever the empty text changes (narrower box, language).
  // biome-ignore lint/correctness/useExhaustiveDependencies: the empty text is the trigger.
  useLayoutEffect(show, [show, emptyText]);
  useEffect(() => {
    if (!running || examples.length === 0) return;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const c = cursor.current;
    const step = () => {
      const text = examples[c.example % examples.length]!;
      switch (c.phase) {
        case "start":
          c.phase = "type";
          break;
        case "type":
          c.length += 1;
          if (c.length >= text.length) c.phase = "hold";
          break;
        case "hold":
          c.phase = "erase";
          break;
        case "erase":
          c.length -= 1;
          if (c.length <= 0) {
            c.length = 0;
            c.phase = "next";
          }
          break;
        case "next":
          c.example = (c.example + 1) % examples.length;
          c.phase = "type";
          break;
      }
      show();
      schedule();
    };
    const schedule = () => {
      const t = PLACEHOLDER_TIMING;
      const wait =
        c.phase === "start"
          ? t.startMs
          : c.phase === "type"
            ? t.typeMinMs + Math.floor(random() * (t.typeMaxMs - t.typeMinMs + 1))
            : c.phase === "hold"
              ? t.holdMs
              : c.phase === "erase"
                ? t.eraseMs
                : t.nextMs;
      timer = setTimeout(step, wait);
    };
    schedule();
    return () => {
      if (timer !== null) clearTimeout(timer);
    };
  }, [running, examples, random, show]);
}

function useCompact(box: React.RefObject<HTMLElement | null>): boolean {
  const fixed = isDualScreen() || isPhoneOverlay();
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    const el = box.current;
    if (fixed || !IS_WEB_BUILD || !el || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry) setNarrow(entry.contentRect.width < COMPACT_BELOW_PX);
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, [box, fixed]);
  return fixed || narrow;
}

export interface ChatComposerProps {
  value: string;
  onValueChange: (text: string) => void;
  isStreaming: boolean;
  context: readonly ChatContextItem[];
  onSend: () => void;
  onStop: () => void;
  onRemoveContext: (symbol: string) => void;
  onAddContext: (item: ChatContextItem) => void;
  onFocusChange: (focused: boolean) => void;
  expanded: boolean;
  /** Documents are being checked: the whole composer waits. */
  checking?: boolean;
  /** A document is still being analyzed: nothing can be sent yet. */
  processing?: boolean;
  /** A stale research draft: the field shows empty and cannot be edited. */
  readOnly?: boolean;
  inputRef?: Ref<HTMLTextAreaElement>;
}

export function ChatComposer(props: ChatComposerProps) {
  const { value, onValueChange, isStreaming, context, onSend, onStop, onRemoveContext, onFocusChange } =
    props;
  const { expanded, checking = false, processing = false, readOnly = false } = props;
  const t = useT();
  const chatMode = useChatStore(selectChatMode);
  const useSearch = useChatStore(selectUseSearch);
  const box = useRef<HTMLDivElement>(null);
  const field = useRef<HTMLTextAreaElement | null>(null);
  const compact = useCompact(box);
  const [focused, setFocused] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const [fileError, setFileError] = useState<string | null>(null);
  const short = isPhoneOverlay() || isDualScreen();
  const emptyText = compact ? t("chat.composer.placeholderCompact") : t("chat.composer.placeholder");
  useTypingPlaceholder(
    field,
    short ? PLACEHOLDER_EXAMPLES_SHORT : PLACEHOLDER_EXAMPLES,
    !focused && value === "" && !isStreaming,
    emptyText,
  );

  // The field grows with its text up to its limit; an expanded research draft takes all the height.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the text is the trigger.
  useLayoutEffect(() => {
    const el = field.current;
    if (!el || expanded) return;
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight, COMPOSER_MAX_HEIGHT_PX)}px`;
  }, [value, expanded]);

  const canSend = value.trim() !== "" && !isStreaming && !checking && !processing && !readOnly;

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== "Enter" || event.shiftKey) return;
    // Enter that confirms an input method's composition belongs to the input method.
    if (event.nativeEvent.isComposing || event.keyCode === 229) return;
    event.preventDefault();
    if (canSend) onSend();
  };

  const setRef = (el: HTMLTextAreaElement | null) => {
    field.current = el;
    const { inputRef } = props;
    if (typeof inputRef === "function") inputRef(el);
    else if (inputRef) (inputRef as React.RefObject<HTMLTextAreaElement | null>).current = el;
  };

  const modeButton = (
    <button
      type="button"
      data-testid="chat-mode"
      data-onboarding="chat-modes"
      className="flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] text-stone-300 hover:bg-white/5"
      title={chatMode === "fast" ? t("chat.composer.fastTitle") : t("chat.composer.thoroughTitle")}
      onClick={() => useChatStore.getState().setChatMode(chatMode === "fast" ? "deep" : "fast")}
    >
      <Zap size={11} aria-hidden="true" />
      {chatMode === "fast" ? t("chat.composer.fast") : t("chat.composer.thorough")}
    </button>
  );
  const searchButton = (
    <button
      type="button"
      aria-pressed={useSearch}
      title={t("chat.composer.deepSearchTitle")}
      className={`flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] hover:bg-white/5 ${
        useSearch ? "bg-sky-950/60 text-sky-200" : "text-stone-400"
      }`}
      onClick={() => useChatStore.getState().setUseSearch(!useSearch)}
    >
      <Globe size={11} aria-hidden="true" />
      {t("chat.composer.deepSearch")}
    </button>
  );

  return (
    <div
      ref={box}
      className={`relative flex flex-col gap-1.5 border-t border-stone-800 p-2 ${expanded ? "min-h-0 flex-1" : ""}`}
      aria-disabled={checking}
      data-testid="chat-composer"
      data-onboarding="chat-composer"
    >
      <ShortcutHint anchor="composer" />
      <ComposerDocuments
        isStreaming={isStreaming}
        fileError={fileError}
        onDismissFileError={() => setFileError(null)}
      />
      {context.length > 0 ? (
        <ul className="flex flex-wrap gap-1" data-testid="composer-chips">
          {context.map((chip) => (
            <li
              key={chip.symbol}
              className="flex items-center gap-1 rounded border border-stone-700 bg-stone-900 px-1.5 py-0.5 font-mono text-[11px] text-stone-200"
            >
              {chip.symbol}
              <button
                type="button"
                aria-label={t("chat.composer.removeChip", { symbol: chip.symbol })}
                className="text-stone-500 hover:text-stone-200"
                disabled={checking}
                onClick={() => onRemoveContext(chip.symbol)}
              >
                <X size={10} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      ) : null}
      {/* The asset picker (with its COMPOSER_MAX_CHIPS limit) and the slash-command hints join here
          with asset search and the command registry. */}
      <textarea
        ref={setRef}
        aria-label={t("chat.composer.input")}
        data-testid="chat-input"
        rows={1}
        value={readOnly ? "" : value}
        readOnly={readOnly}
        disabled={isStreaming || checking}
        className={`w-full resize-none bg-transparent text-[13px] text-stone-100 placeholder:text-stone-500 focus:outline-none ${
          expanded ? "min-h-0 flex-1" : ""
        }`}
        onChange={(event) => onValueChange(event.target.value)}
        onKeyDown={onKeyDown}
        onFocus={() => {
          setFocused(true);
          onFocusChange(true);
        }}
        onBlur={() => {
          setFocused(false);
          onFocusChange(false);
        }}
      />
      <div className="flex items-center gap-1">
        <AttachButton
          disabled={isStreaming || checking}
          onRefused={(text) => {
            setFileError(text);
          }}
        />
        {compact ? (
          <div className="relative">
            <button
              type="button"
              aria-label={t("chat.composer.modeMenu")}
              aria-expanded={menuOpen}
              className="flex items-center rounded p-1 text-stone-300 hover:bg-white/5"
              onClick={() => setMenuOpen((o) => !o)}
            >
              {useSearch ? (
                <Globe size={13} aria-hidden="true" />
              ) : (
                <SlidersHorizontal size={13} aria-hidden="true" />
              )}
            </button>
            {menuOpen ? (
              <div
                role="menu"
                className="absolute bottom-8 left-0 z-10 flex w-40 flex-col gap-1 rounded border border-stone-700 bg-stone-900 p-1.5 shadow-lg"
              >
                <div className="flex rounded bg-stone-800 p-0.5 text-[11px]">
                  {(["fast", "deep"] as const).map((mode) => (
                    <button
                      key={mode}
                      type="button"
                      role="menuitemradio"
                      aria-checked={chatMode === mode}
                      className={`flex-1 rounded px-1 py-0.5 ${chatMode === mode ? "bg-stone-700 text-stone-100" : "text-stone-400"}`}
                      onClick={() => useChatStore.getState().setChatMode(mode)}
                    >
                      {mode === "fast" ? t("chat.composer.fast") : t("chat.composer.thorough")}
                    </button>
                  ))}
                </div>
                <button
                  type="button"
                  role="menuitemcheckbox"
                  aria-checked={useSearch}
                  className={`rounded px-1.5 py-0.5 text-left text-[11px] ${useSearch ? "text-sky-200" : "text-stone-300"}`}
                  onClick={() => useChatStore.getState().setUseSearch(!useSearch)}
                >
                  {t("chat.composer.webX")}
                </button>
              </div>
            ) : null}
          </div>
        ) : (
          <>
            {modeButton}
            {searchButton}
          </>
        )}
        <span className="flex-1" />
        {isStreaming ? (
          <button
            type="button"
            aria-label={t("chat.ui.progress.stop")}
            title={t("chat.ui.progress.stop")}
            className="flex h-7 w-7 items-center justify-center rounded-full bg-stone-700 text-stone-100 hover:bg-stone-600"
            onClick={onStop}
          >
            <Square size={11} aria-hidden="true" />
          </button>
        ) : (
          <button
            type="button"
            aria-label={processing ? t("chat.composer.waitForFiles") : t("chat.composer.send")}
            title={processing ? t("chat.composer.waitForFiles") : t("chat.composer.send")}
            disabled={!canSend}
            className="flex h-7 w-7 items-center justify-center rounded-full bg-sky-600 text-white hover:bg-sky-500 disabled:bg-stone-800 disabled:text-stone-500"
            onClick={onSend}
          >
            <ArrowUp size={14} aria-hidden="true" />
          </button>
        )}
      </div>
    </div>
  );
}
