// The stand-in's AI chat as plain functions: a deterministic answer for any question, as the frames
// of an event stream, and the conversations the chat store lists, opens, creates and deletes, with
// the ratings given to their answers.
import {
  FEEDBACK_CATEGORIES,
  FEEDBACK_COMMENT_MAX_CHARS,
  FEEDBACK_RATINGS,
  type FeedbackRating,
} from "../../web/chat/feedback/categories";
import { chartDataFor } from "./chatCharts";

export interface ChatFrame {
  /** The JSON object of one data line, or the text "[DONE]". */
  data: object | "[DONE]";
}

export interface StoredMessage {
  id: string;
  role: "USER" | "ASSISTANT";
  content: string;
  createdAt: string;
  chartData: object | null;
}

export interface StoredFeedback {
  messageId: string;
  rating: FeedbackRating;
  category: string | null;
  comment: string | null;
}

export interface StoredConversation {
  id: string;
  title: string;
  createdAt: string;
  updatedAt: string;
  messages: StoredMessage[];
  feedback?: StoredFeedback[];
}

/** Small stable hash of a text, so every question gets its own but repeatable numbers. */
export function hash(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 16777619);
  }
  return h >>> 0;
}

const CONTEXT_PREFIX = /^\[(?:Context|Compare assets): ([^\]]*)\]\n\n/;
const PERSONA_TAG = /\n\n\[Persona: [^\]]*\]$/;

/** The question as typed: without the chip prefix and the persona tag the page adds. */
export function plainQuestion(modelText: string): { question: string; symbols: string[] } {
  const prefix = CONTEXT_PREFIX.exec(modelText);
  const symbols = prefix ? [...prefix[1]!.matchAll(/([A-Z0-9^=.-]+) \(/g)].map((m) => m[1]!) : [];
  const question = modelText.replace(CONTEXT_PREFIX, "").replace(PERSONA_TAG, "").trim();
  return { question, symbols };
}

function subjectOf(question: string, symbols: string[]): string {
  if (symbols[0]) return symbols[0];
  const ticker = /\b([A-Z]{2,5})\b/.exec(question);
  return ticker ? ticker[1]! : "the market";
}

/** Cuts a text into deltas of a few words, as a model streams them. */
export function deltas(text: string, wordsPerDelta = 4): string[] {
  const parts = text.split(/(?<=\s)/);
  const out: string[] = [];
  for (let i = 0; i < parts.length; i += wordsPerDelta) out.push(parts.slice(i, i + wordsPerDelta).join(""));
  return out;
}

/** The text of the default answer: a few paragraphs and a small table. */
export function answerText(question: string, symbols: string[], deep: boolean): string {
  const subject = subjectOf(question, symbols);
  const h = hash(question);
  const price = 50 + (h % 45000) / 100;
  const change = ((h >>> 8) % 600) / 100 - 3;
  const pe = 12 + ((h >>> 4) % 300) / 10;
  const sign = change >= 0 ? "+" : "";
  const lead = deep
    ? `Here is what current web sources say about ${subject}.`
    : `Here is a quick read on ${subject}.`;
  return [
    `${lead} The last trade was ${price.toFixed(2)}, ${sign}${change.toFixed(2)}% on the day, with volume close to its 30-day average.`,
    "",
    `Momentum is ${change >= 0 ? "constructive" : "soft"}: the price sits ${change >= 0 ? "above" : "below"} its 50-day average, and breadth in the sector has been ${change >= 0 ? "improving" : "narrowing"} over the past two weeks.`,
    "",
    "| Metric | Value |",
    "|---|---|",
    `| Price | ${price.toFixed(2)} |`,
    `| Change | ${sign}${change.toFixed(2)}% |`,
    `| P/E (ttm) | ${pe.toFixed(1)} |`,
    "",
    "Watch the next earnings date and the rate path: both have moved this name more than the broad index this year.",
  ].join("\n");
}

const WIDGET_CONTEXT = /^\[Widget Context: (.*) \| ([^\]|]*)\]/;

/** The answer to a widget's ready analysis: the six sections its prompt asks for, on that widget. */
export function widgetAnswerText(question: string): string | null {
  const context = WIDGET_CONTEXT.exec(question);
  if (!context) return null;
  const title = context[1]!.trim();
  const noRows = question.includes("No rows are currently loaded in this widget.");
  return [
    "## 1) What changed now",
    noRows
      ? `No rows are loaded in the ${title} widget, so there is nothing new to read.`
      : `The ${title} widget shows a shift in the last session, led by a few names.`,
    "",
    "## 2) Why it matters",
    "The move sets the tone for positioning into the next session.",
    "",
    "## 3) Primary risk",
    "A reversal in rates or a headline shock would undo the read.",
    "",
    "## 4) Confidence (HIGH/MODERATE/LOW)",
    noRows ? "LOW" : "MODERATE",
    "",
    "## 5) Next 24h watchpoints",
    "- The open's first 30 minutes",
    "- The next macro release",
    "",
    "## 6) Bloomberg QA verdict (PASS/WARN) with one-line rationale",
    noRows ? "WARN — no data was loaded." : "PASS — the read stays on the widget's data.",
  ].join("\n");
}

const MOVERS_PREVIEW = {
  movers: [
    { symbol: "NVDA", name: "NVIDIA Corp.", price: 142.1, changePct: 4.8, volume: 3_200_000 },
    { symbol: "TSLA", name: "Tesla Inc.", price: 361.2, changePct: 3.1, volume: 2_100_000 },
    { symbol: "XOM", name: "Exxon Mobil", price: 108.9, changePct: -2.6, volume: 520_000 },
  ],
};

/** The frames of the default answer, in the order the service sends them. */
export function answerFrames(options: {
  modelText: string;
  deep: boolean;
  messageId: string;
  forceAgent?: string;
  /** The file names of the documents sent with the question. */
  documents?: string[];
}): {
  frames: ChatFrame[];
  text: string;
  chartData: object | null;
} {
  const { question, symbols } = plainQuestion(options.modelText);
  const subject = subjectOf(question, symbols);
  const widgetText = widgetAnswerText(question);
  const read = options.documents?.length ? `Read from ${options.documents.join(", ")}.\n\n` : "";
  const text = read + (widgetText ?? answerText(question, symbols, options.deep));
  // A question about movers gets a table the user can pin to the dashboard.
  const movers = !options.deep && /\bmovers\b/i.test(question);
  const tool = options.deep ? "web_search" : movers ? "get_stock_movers" : "get_realtime_quote";
  const displayName = options.deep ? "Searching the web" : movers ? "Stock movers" : `Live quote ${subject}`;
  const args = options.deep ? { query: question.slice(0, 80) } : { symbol: subject };
  const slug = encodeURIComponent(subject.toLowerCase().replace(/\s+/g, "-"));
  // A widget's prompt names its own words ("compare", capitalised section names), not a chart ask.
  const chartData = options.deep || widgetText !== null ? null : chartDataFor(question, subject);
  const frames: ChatFrame[] = [
    { data: { type: "processing" } },
    {
      data: {
        toolStep: { tool, displayName, status: "running", args, toolCallId: `call-${options.messageId}` },
      },
    },
    {
      data: {
        toolStep: {
          tool,
          displayName,
          status: "completed",
          output_preview: JSON.stringify(movers ? MOVERS_PREVIEW : { symbol: subject, source: "stand-in" }),
          toolCallId: `call-${options.messageId}`,
        },
      },
    },
    ...deltas(text).map((content) => ({ data: { content } })),
    ...(chartData ? [{ data: { chartData } }] : []),
    // Without sources the answer shows its tool steps, where the movers table is pinned.
    ...(movers
      ? []
      : [
          {
            data: {
              type: "sources",
              items: [
                { url: `https://markets.example.test/quote/${slug}`, title: `${subject} quote and history` },
                {
                  url: `https://news.example.test/markets/${slug}`,
                  title: `${subject}: what moved this week`,
                },
              ],
            },
          },
        ]),
    {
      data: {
        type: "suggestions",
        items: [`What are the risks for ${subject}?`, `Compare ${subject} with its peers`],
      },
    },
    {
      data: {
        done: true,
        messageId: options.messageId,
        ...(options.forceAgent ? { agentUsed: options.forceAgent } : {}),
      },
    },
    { data: "[DONE]" },
  ];
  return { frames, text, chartData };
}

/** A frame as it goes on the wire. */
export function wireFrame(frame: ChatFrame): string {
  return `data: ${typeof frame.data === "string" ? frame.data : JSON.stringify(frame.data)}\n\n`;
}

/** Where one user's conversations are kept between runs. */
export interface ConversationFile {
  load(): unknown;
  save(conversations: StoredConversation[]): void;
}

const isText = (v: unknown): v is string => typeof v === "string";

function isStoredMessage(v: unknown): v is StoredMessage {
  if (typeof v !== "object" || v === null) return false;
  const m = v as Record<string, unknown>;
  return (
    isText(m.id) && (m.role === "USER" || m.role === "ASSISTANT") && isText(m.content) && isText(m.createdAt)
  );
}

function isStoredConversation(v: unknown): v is StoredConversation {
  if (typeof v !== "object" || v === null) return false;
  const c = v as Record<string, unknown>;
  return (
    isText(c.id) &&
    isText(c.title) &&
    isText(c.createdAt) &&
    isText(c.updatedAt) &&
    Array.isArray(c.messages) &&
    c.messages.every(isStoredMessage)
  );
}

/** One user's conversations, newest activity first when listed; every change is saved at once. */
export class ConversationStore {
  private conversations = new Map<string, StoredConversation>();
  private counter = 0;

  constructor(
    private readonly now: () => number = Date.now,
    private readonly file?: ConversationFile,
  ) {
    const stored = file?.load();
    if (Array.isArray(stored)) {
      for (const conversation of stored.filter(isStoredConversation)) {
        this.conversations.set(conversation.id, conversation);
      }
    }
  }

  private save(): void {
    this.file?.save([...this.conversations.values()]);
  }

  nextId(kind: string): string {
    this.counter += 1;
    return `${kind}-${this.now().toString(36)}-${this.counter}`;
  }

  create(title: string | undefined): StoredConversation {
    const at = new Date(this.now()).toISOString();
    const conversation: StoredConversation = {
      id: this.nextId("conv"),
      title: title?.trim() ?? "",
      createdAt: at,
      updatedAt: at,
      messages: [],
    };
    this.conversations.set(conversation.id, conversation);
    this.save();
    return conversation;
  }

  get(id: string): StoredConversation | undefined {
    return this.conversations.get(id);
  }

  remove(id: string): boolean {
    const removed = this.conversations.delete(id);
    if (removed) this.save();
    return removed;
  }

  /** Records one exchange; a conversation without a title takes the question's first words. */
  addExchange(
    id: string,
    question: string,
    answer: { id: string; content: string; chartData?: object | null },
  ): void {
    const conversation = this.conversations.get(id);
    if (!conversation) return;
    const at = new Date(this.now()).toISOString();
    if (conversation.title === "") conversation.title = question.slice(0, 60);
    conversation.messages.push(
      { id: this.nextId("msg"), role: "USER", content: question, createdAt: at, chartData: null },
      {
        id: answer.id,
        role: "ASSISTANT",
        content: answer.content,
        createdAt: at,
        chartData: answer.chartData ?? null,
      },
    );
    conversation.updatedAt = at;
    this.save();
  }

  /**
   * Rates an answer of a conversation (a later rating replaces an earlier one). Refused with 400
   * for a bad rating, category or comment and 404 for an unknown conversation or answer.
   */
  rate(body: unknown): { status: 201 | 400 | 404; message?: string } {
    if (typeof body !== "object" || body === null) return { status: 400, message: "body must be an object" };
    const { conversationId, messageId, rating, category, comment } = body as Record<string, unknown>;
    if (typeof conversationId !== "string" || typeof messageId !== "string") {
      return { status: 400, message: "conversationId and messageId must be strings" };
    }
    if (!(FEEDBACK_RATINGS as readonly unknown[]).includes(rating)) {
      return { status: 400, message: "rating must be one of positive, negative" };
    }
    if (
      category !== undefined &&
      category !== null &&
      !(FEEDBACK_CATEGORIES as readonly unknown[]).includes(category)
    ) {
      return { status: 400, message: `category must be one of ${FEEDBACK_CATEGORIES.join(", ")}` };
    }
    if (
      comment !== undefined &&
      comment !== null &&
      (typeof comment !== "string" || comment.length > FEEDBACK_COMMENT_MAX_CHARS)
    ) {
      return {
        status: 400,
        message: `comment must be a string of at most ${FEEDBACK_COMMENT_MAX_CHARS} characters`,
      };
    }
    const conversation = this.conversations.get(conversationId);
    if (!conversation) return { status: 404, message: "Conversation not found" };
    if (!conversation.messages.some((m) => m.id === messageId && m.role === "ASSISTANT")) {
      return { status: 404, message: "Message not found" };
    }
    const entry: StoredFeedback = {
      messageId,
      rating: rating as StoredFeedback["rating"],
      category: typeof category === "string" ? category : null,
      comment: typeof comment === "string" ? comment : null,
    };
    conversation.feedback = [
      ...(conversation.feedback ?? []).filter((f) => f.messageId !== messageId),
      entry,
    ];
    this.save();
    return { status: 201 };
  }

  /** The ratings of a conversation, or undefined when there is no such conversation. */
  feedbackOf(id: string): StoredFeedback[] | undefined {
    const conversation = this.conversations.get(id);
    return conversation ? (conversation.feedback ?? []) : undefined;
  }

  /** Adds a whole conversation, made elsewhere (the demo's, or one a test seeds). */
  adopt(conversation: StoredConversation): void {
    this.conversations.set(conversation.id, conversation);
    this.save();
  }

  list(page: number, limit: number): { conversations: object[]; total: number; page: number } {
    const all = [...this.conversations.values()].sort((a, b) => b.updatedAt.localeCompare(a.updatedAt));
    const start = (page - 1) * limit;
    return {
      conversations: all.slice(start, start + limit).map((c) => ({
        id: c.id,
        title: c.title,
        createdAt: c.createdAt,
        updatedAt: c.updatedAt,
        lastMessage: c.messages.length > 0 ? { content: c.messages[c.messages.length - 1]!.content } : null,
      })),
      total: all.length,
      page,
    };
  }
}
