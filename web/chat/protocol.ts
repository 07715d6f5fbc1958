// The chat stream protocol: request bodies of the two endpoints, and how each event of an answer
// folds into its tab. Everything here is pure; the store applies the results.
import { bucketMs } from "../telemetry/scrub";
import { relatesToContext } from "./tickers";
import type {
  ChatCta,
  ChatMessage,
  ChatRequest,
  ChatSource,
  ChatStreamBody,
  ChatTab,
  DeepResearchBody,
  ToolStep,
} from "./types";

export const CHAT_STREAM_PATH = "/chat/stream";
export const DEEP_RESEARCH_PATH = "/chat/deep-research";

/** One event of a server-sent-event stream, as the transport delivers it. */
export interface ChatStreamEvent {
  type: string;
  data: string;
}

export type UiLanguage = "en" | "es" | "de" | "fr";

export const TECHNICAL_PROBLEM_TEXT =
  "I hit a technical problem processing that request. Please try again in a few seconds — if it persists, try rephrasing your question.";

export const DISCLAIMER_TEXTS: Readonly<Record<UiLanguage, string>> = {
  en: "Informational purposes only — not investment advice.",
  es: "Solo con fines informativos — no constituye asesoramiento de inversión.",
  de: "Nur zu Informationszwecken — keine Anlageberatung.",
  fr: "À titre informatif uniquement — ne constitue pas un conseil en investissement.",
};

/** Texts the chat needs in the interface language; the store passes a lookup over the dictionaries. */
export type ChatTextKey =
  | "chat.deepResearch.tooLong"
  | "chat.deepResearch.rejected"
  | "chat.followUps.alert"
  | "chat.followUps.watchlist"
  | "chat.followUps.peers"
  | "chat.stream.broken";

export type ChatTextLookup = (
  locale: UiLanguage,
  key: ChatTextKey,
  params?: Record<string, string>,
) => string;

// ---------------------------------------------------------------------------------------------
// Request bodies

export function chatStreamCall(
  request: ChatRequest,
  uiLocale: UiLanguage,
  aiLocale: string,
): { path: string; body: ChatStreamBody | DeepResearchBody } {
  if (request.useSearch) {
    let query = "";
    for (let i = request.messages.length - 1; i >= 0; i--) {
      const m = request.messages[i]!;
      if (m.role === "user") {
        query = m.content;
        break;
      }
    }
    return { path: DEEP_RESEARCH_PATH, body: { query, locale: uiLocale } };
  }
  // Keys in a fixed order; optional ones only when present.
  const body: ChatStreamBody = {
    messages: request.messages,
    ...(request.conversationId ? { conversationId: request.conversationId } : {}),
    useTools: true,
    useRAG: true,
    mode: request.mode,
    ...(request.forceAgent ? { forceAgent: request.forceAgent } : {}),
    ...(request.persona ? { persona: request.persona } : {}),
    ...(request.attachmentIds && request.attachmentIds.length > 0
      ? { attachmentIds: request.attachmentIds }
      : {}),
    platform: "zuvo",
    locale: aiLocale,
  };
  return { path: CHAT_STREAM_PATH, body };
}

// ---------------------------------------------------------------------------------------------
// Frame helpers

type Json = Record<string, unknown>;

function parseObject(data: string): Json | null {
  try {
    const v: unknown = JSON.parse(data);
    return v !== null && typeof v === "object" && !Array.isArray(v) ? (v as Json) : null;
  } catch {
    return null;
  }
}

const isText = (v: unknown): v is string => typeof v === "string";

export interface ParsedDisclaimer {
  text: string;
  mode: string;
  version?: string;
  locale?: string;
}

export function parseDisclaimer(data: string): ParsedDisclaimer | null {
  const frame = parseObject(data);
  if (!frame) return null;
  let text =
    isText(frame.text) && frame.text.trim() !== "" ? frame.text : isText(frame.content) ? frame.content : "";
  text = text
    .replace(/^\s*(?:-{3,}|\*{3,})\s*/, "")
    .replace(/^\*+|\*+$/g, "")
    .trim();
  if (text === "") return null;
  return {
    text,
    mode: isText(frame.mode) ? frame.mode : "global",
    ...(isText(frame.version) ? { version: frame.version } : {}),
    ...(isText(frame.locale) ? { locale: frame.locale } : {}),
  };
}

const TRAILING_DISCLAIMER =
  /(?:\r?\n){1,2}---\r?\n\*+(?:Informational purposes only|Solo con fines informativos)[^*\n]*\*+\s*$/;

export function stripTrailingDisclaimer(text: string): string {
  if (text === "") return text;
  return text.replace(TRAILING_DISCLAIMER, "").replace(/\s+$/, "");
}

const CTA_ACTIONS = new Set(["open_portfolio", "open_markets", "open_asset"]);

export function parseCta(data: string): ChatCta | null {
  const frame = parseObject(data);
  if (!frame) return null;
  const inner = frame.cta;
  const src: Json =
    inner !== null && typeof inner === "object" && !Array.isArray(inner) ? (inner as Json) : frame;
  const label = isText(src.label) ? src.label.trim() : "";
  if (label === "" || !isText(src.action) || !CTA_ACTIONS.has(src.action)) return null;
  return {
    action: src.action as ChatCta["action"],
    label,
    ...(isText(src.labelEs) ? { labelEs: src.labelEs } : {}),
    ...(isText(src.symbol) ? { symbol: src.symbol } : {}),
  };
}

/** The deep-research text for a failed request, or null when the generic text applies. */
export function deepResearchErrorText(error: unknown, locale: UiLanguage, t: ChatTextLookup): string | null {
  const e = (error ?? {}) as { code?: unknown; detail?: unknown; status?: unknown };
  const detail = isText(e.detail) ? e.detail : "";
  if (
    e.code === "PROMPT_TOO_LONG" ||
    detail.includes("PROMPT_TOO_LONG") ||
    /shorter than or equal to \d+ characters/i.test(detail)
  ) {
    return t(locale, "chat.deepResearch.tooLong");
  }
  if (e.status === 400) return t(locale, "chat.deepResearch.rejected");
  return null;
}

// ---------------------------------------------------------------------------------------------
// Folding events into a tab

// Checked on every text delta, so one pattern rather than a scan per marker.
const DELTA_MARKERS = /I hit a technical problem|buildQualityFlags|qualityFlags|not a function/;
const FULL_TEXT_MARKERS = ["I hit a technical problem", "buildQualityFlags", "not a function"];
const TECHNICAL_PARAGRAPH = "I hit a technical problem processing that request";

const hasMarker = (text: string, markers: readonly string[]) => markers.some((m) => text.includes(m));

/** What folding an answer needs beyond the tab. */
export interface FoldContext {
  now: number;
  uiLocale: UiLanguage;
  t: ChatTextLookup;
}

function withLastMessage(tab: ChatTab, message: ChatMessage, patch: Partial<ChatTab> = {}): ChatTab {
  const messages = tab.messages.slice();
  messages[messages.length - 1] = message;
  return { ...tab, ...patch, messages };
}

function lastAssistant(tab: ChatTab): ChatMessage | null {
  const last = tab.messages[tab.messages.length - 1];
  return last && last.role === "assistant" ? last : null;
}

function mergeToolStep(steps: readonly ToolStep[], step: ToolStep): ToolStep[] {
  const key = step.displayName || step.tool;
  const i = steps.findIndex((s) => (s.displayName || s.tool) === key);
  if (i < 0) return [...steps, step];
  const old = steps[i]!;
  const merged: ToolStep = {
    ...old,
    ...step,
    args: step.args ?? old.args,
    output_preview: step.output_preview ?? old.output_preview,
  };
  if (merged.args === undefined) delete merged.args;
  if (merged.output_preview === undefined) delete merged.output_preview;
  const out = steps.slice();
  out[i] = merged;
  return out;
}

/**
 * The steps of the answer, as merged after the fold, that the tool-step events of this batch
 * touched: a completed frame without arguments still yields the step with the arguments it began with.
 */
export function foldedToolSteps(tab: ChatTab, events: readonly ChatStreamEvent[]): ToolStep[] {
  const steps = lastAssistant(tab)?.toolSteps ?? [];
  const found: ToolStep[] = [];
  for (const event of events) {
    if (event.type !== "tool_step") continue;
    const frame = parseObject(event.data);
    if (!frame) continue;
    const key = (isText(frame.displayName) && frame.displayName) || frame.tool;
    const step = steps.find((s) => (s.displayName || s.tool) === key);
    if (step) found.push(step);
  }
  return found;
}

/**
 * One event of a running answer. Returns the tab unchanged (same object) when the event changes
 * nothing, so the store can skip the update.
 */
export function foldChatEvent(tab: ChatTab, event: ChatStreamEvent, ctx: FoldContext): ChatTab {
  return foldChatEvents(tab, [event], ctx);
}

/**
 * Events of one answer in arrival order, folded at once: the tab and its last message are copied
 * once per batch rather than once per frame. The same object comes back when nothing changed.
 */
export function foldChatEvents(tab: ChatTab, events: readonly ChatStreamEvent[], ctx: FoldContext): ChatTab {
  const msg = lastAssistant(tab);
  if (!msg || events.length === 0) return tab;
  const draft: Draft = { tab: { ...tab }, msg: { ...msg }, changed: false, parts: [] };
  for (const event of events) applyEvent(draft, event, ctx);
  commitText(draft);
  if (!draft.changed) return tab;
  const messages = tab.messages.slice();
  messages[messages.length - 1] = draft.msg;
  draft.tab.messages = messages;
  return draft.tab;
}

/** Working copies of a tab and its last (assistant) message while a batch is folded. */
interface Draft {
  tab: ChatTab;
  msg: ChatMessage;
  changed: boolean;
  /**
   * Text deltas of the batch not yet appended to the content: they are joined once, so a long
   * answer's text is a few large pieces rather than one piece per frame.
   */
  parts: string[];
}

/** Appends the batch's pending deltas; done before anything reads the content. */
function commitText(d: Draft): void {
  if (d.parts.length === 0) return;
  d.msg.content += d.parts.length === 1 ? d.parts[0]! : d.parts.join("");
  d.parts = [];
}

function touch(d: Draft, now: number): void {
  d.tab.lastEventAt = now;
  d.changed = true;
}

function applyEvent(d: Draft, event: ChatStreamEvent, ctx: FoldContext): void {
  const msg = d.msg;
  const now = ctx.now;
  switch (event.type) {
    case "text": {
      const delta = event.data;
      if ((msg.content !== "" || d.parts.length > 0) && DELTA_MARKERS.test(delta)) return;
      if (delta !== "") d.parts.push(delta);
      touch(d, now);
      return;
    }
    case "tool_step": {
      const step = parseObject(event.data);
      if (!step) return;
      msg.toolSteps = mergeToolStep(msg.toolSteps ?? [], step as unknown as ToolStep);
      touch(d, now);
      return;
    }
    case "processing":
      if (d.tab.isStreaming) touch(d, now);
      return;
    case "metadata": {
      const metadata = parseObject(event.data);
      if (!metadata) return;
      msg.metadata = metadata;
      touch(d, now);
      return;
    }
    case "sources": {
      const frame = parseObject(event.data);
      const items = frame && Array.isArray(frame.items) ? frame.items : [];
      const valid = items.filter(
        (it): it is ChatSource =>
          it !== null && typeof it === "object" && isText((it as { url?: unknown }).url),
      );
      if (valid.length === 0) return;
      const sources = (msg.sources ?? []).slice();
      const seen = new Set(sources.map((s) => s.url));
      for (const s of valid) {
        if (seen.has(s.url)) continue;
        seen.add(s.url);
        sources.push(s);
      }
      msg.sources = sources;
      touch(d, now);
      return;
    }
    case "disclaimer": {
      const parsed = parseDisclaimer(event.data);
      if (!parsed) return;
      commitText(d);
      msg.content = stripTrailingDisclaimer(msg.content);
      msg.disclaimer = parsed.text;
      touch(d, now);
      return;
    }
    case "cta": {
      const cta = parseCta(event.data);
      if (!cta) return;
      msg.cta = cta;
      touch(d, now);
      return;
    }
    case "chart_data": {
      const chartData = parseObject(event.data);
      if (!chartData) return;
      msg.chartData = chartData;
      touch(d, now);
      return;
    }
    case "suggestions": {
      const frame = parseObject(event.data);
      if (frame) {
        const list = Array.isArray(frame.items) ? frame.items.filter(isText) : [];
        if (list.length > 0) msg.suggestions = list;
        d.tab.suggestions = list;
      }
      touch(d, now);
      return;
    }
    case "done":
      applyDone(d, event.data, ctx);
      return;
    default:
      return;
  }
}

function defaultFollowUps(tab: ChatTab, ctx: FoldContext): string[] | null {
  const chip = tab.currentContext[0];
  if (!chip || tab.suggestions.length > 0) return null;
  if (tab.messages.filter((m) => m.role === "assistant").length !== 1) return null;
  const firstUser = tab.messages.find((m) => m.role === "user");
  if (!firstUser || !relatesToContext(firstUser.content, [chip.symbol])) return null;
  const p = { symbol: chip.symbol };
  return [
    ctx.t(ctx.uiLocale, "chat.followUps.alert", p),
    ctx.t(ctx.uiLocale, "chat.followUps.watchlist", p),
    ctx.t(ctx.uiLocale, "chat.followUps.peers", p),
  ];
}

function finalText(text: string): string {
  if (text.length <= 20) return text;
  let out = text;
  const at = out.indexOf(TECHNICAL_PARAGRAPH);
  if (at > 20) out = out.slice(0, at).replace(/\s+$/, "");
  if (out.includes("buildQualityFlags") || out.includes("eval_service")) {
    const cut = out.search(/\n[ \t]*\n\s*I hit a technical/);
    if (cut > 0) out = out.slice(0, cut);
  }
  return out;
}

function applyDone(d: Draft, data: string, ctx: FoldContext): void {
  commitText(d);
  const msg = d.msg;
  // The tab as it stands, with the message folded so far, for the default follow-ups.
  const messages = d.tab.messages.slice();
  messages[messages.length - 1] = msg;
  const tab = { ...d.tab, messages };

  const frame = parseObject(data) ?? {};
  const frameSuggestions = Array.isArray(frame.suggestions) ? frame.suggestions.filter(isText) : null;
  const serverId = isText(frame.messageId) && frame.messageId !== "" ? frame.messageId : null;
  const full = frame.fullContent;
  const takeFull = isText(full) && full !== "" && !(msg.content !== "" && hasMarker(full, FULL_TEXT_MARKERS));
  let text = finalText(takeFull ? (full as string) : msg.content);
  if (msg.disclaimer) text = stripTrailingDisclaimer(text);

  const defaults = frameSuggestions && frameSuggestions.length > 0 ? null : defaultFollowUps(tab, ctx);
  const found = defaults ?? frameSuggestions;

  msg.isStreaming = false;
  msg.content = text;
  if (serverId) {
    msg.clientId = msg.clientId ?? msg.id;
    msg.id = serverId;
  }
  if (found) msg.suggestions = found;
  // The store reports the received answer (`responseReceivedProps`); the iOS store-review request
  // joins it with the iOS build.
  d.tab.isStreaming = false;
  d.tab.abortController = null;
  d.tab.suggestions = found ?? d.tab.suggestions;
  d.changed = true;
}

/** The usage record of an answer that ended: by its done frame, by a failure or by the user's stop. */
export function responseReceivedProps(
  tab: ChatTab,
  done: string | null,
  now: number,
  stoppedByUser: boolean,
): Record<string, unknown> {
  const steps = lastAssistant(tab)?.toolSteps?.length ?? 0;
  const frame = done === null ? null : parseObject(done);
  const routing = frame?.routingMeta;
  const category =
    typeof routing === "object" && routing !== null && !Array.isArray(routing)
      ? (routing as Record<string, unknown>).category
      : undefined;
  let agentUsed: string | null = null;
  if (isText(frame?.agentUsed)) agentUsed = frame.agentUsed;
  else if (isText(category)) agentUsed = category;
  return {
    messageIndex: tab.messages.filter((m) => m.role === "user").length,
    latencyMsBucket: bucketMs(now - tab.streamStartedAt),
    hadToolStep: steps > 0,
    toolStepCount: steps,
    agentUsed,
    stoppedByUser,
  };
}

/**
 * What the reader is told about a stream that broke: the service's or the connection's own words
 * when the transport made them presentable, else the generic text of a lost connection.
 */
export function interruptionText(error: unknown, locale: UiLanguage, t: ChatTextLookup): string {
  const name = error instanceof Error ? error.name : "";
  if ((name === "ApiError" || name === "OfflineError") && (error as Error).message.trim() !== "") {
    return (error as Error).message;
  }
  return t(locale, "chat.stream.broken");
}

/**
 * The stream failed: keep what arrived, or show the failure text in an empty answer. An answer
 * that had text or a tool step when it broke is marked interrupted, so it never reads as finished.
 */
export function foldChatError(
  tab: ChatTab,
  error: unknown,
  withSearch: boolean,
  ctx: Pick<FoldContext, "uiLocale" | "t">,
): ChatTab {
  const msg = lastAssistant(tab);
  if (!msg) return tab;
  const partial = msg.content !== "" || (msg.toolSteps?.length ?? 0) > 0;
  let content = msg.content;
  if (content === "") {
    content =
      (withSearch ? deepResearchErrorText(error, ctx.uiLocale, ctx.t) : null) ?? TECHNICAL_PROBLEM_TEXT;
  }
  return withLastMessage(
    tab,
    {
      ...msg,
      content,
      isStreaming: false,
      ...(partial ? { interrupted: interruptionText(error, ctx.uiLocale, ctx.t) } : {}),
    },
    { isStreaming: false, abortController: null },
  );
}

/** The body ended, with or without a done frame: what arrived stays. */
export function foldChatEnd(tab: ChatTab): ChatTab {
  if (!tab.isStreaming) return tab;
  const msg = lastAssistant(tab);
  if (!msg) return tab;
  return withLastMessage(tab, { ...msg, isStreaming: false }, { isStreaming: false, abortController: null });
}

/** A stop by the user (or a new tab): the text so far stays, the message is finished. */
export function foldChatStop(tab: ChatTab): ChatTab {
  const msg = lastAssistant(tab);
  if (!msg || !msg.isStreaming) return tab;
  return withLastMessage(tab, { ...msg, isStreaming: false }, { isStreaming: false, abortController: null });
}
