// The AI chat routes of the stand-in: the two answer streams and the conversations. Unscripted, any
// question gets a deterministic streamed answer; tests script frames, splits, delays, errors and
// silent connections through the control endpoints, which take precedence over these routes.
// Conversations belong to the signed-in caller and are kept per user in <dataDir>/conversations.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import { activityBookOf } from "./activityData";
import { attachmentBookOf } from "./attachments";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";
import {
  answerFrames,
  ConversationStore,
  plainQuestion,
  type StoredConversation,
  wireFrame,
} from "./chatData";
import { type Account, bearerAccount, dropUser, readUsersFile, refuse, writeUsersFile } from "./userData";

export const CONVERSATIONS_DATA_FILE = "conversations.json";

/** Pause between frames, so an answer visibly streams in. */
export const FRAME_GAP_MS = 35;
const DEEP_QUERY_MIN = 5;
const DEEP_QUERY_MAX = 2000;

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

function lastUserText(body: unknown): string | null {
  if (typeof body !== "object" || body === null) return null;
  const messages = (body as { messages?: unknown }).messages;
  if (!Array.isArray(messages)) return null;
  for (let i = messages.length - 1; i >= 0; i--) {
    const m = messages[i] as { role?: unknown; content?: unknown } | null;
    if (m && m.role === "user" && typeof m.content === "string" && m.content.trim() !== "") return m.content;
  }
  return null;
}

export interface ChatRouteOptions {
  /** Pause between the frames of an unscripted answer. */
  frameGapMs?: number;
  /**
   * Holds every unscripted answer once its text so far contains `text` (or once it sent a tool
   * step of status `stepStatus`), until `until` settles: a test sees the answer mid-stream however
   * slowly it polls.
   */
  holdAt?: { text?: string; stepStatus?: string; until: Promise<void> };
}

/** The chat routes with their own conversations; tests choose a shorter frame gap. */
export function chatRoutes(options: ChatRouteOptions = {}): { register(router: Router): void } {
  return {
    register: (router) =>
      registerChat(router, { ...options, frameGapMs: options.frameGapMs ?? FRAME_GAP_MS }),
  };
}

/** How many chart answers the seeded long conversation holds unless told. */
export const SEEDED_CHART_ANSWERS = 40;
const SEED_TICKERS = ["NVDA", "AAPL", "MSFT", "AMZN", "TSLA", "META", "AMD", "GOOGL"];

/** A conversation of these questions with their unscripted answers, made in one go. */
function answeredConversation(
  store: ConversationStore,
  title: string,
  questions: string[],
  at: string,
): StoredConversation {
  const messages = questions.flatMap((question) => {
    const messageId = store.nextId("msg");
    const answer = answerFrames({ modelText: question, deep: false, messageId });
    return [
      { id: store.nextId("msg"), role: "USER" as const, content: question, createdAt: at, chartData: null },
      {
        id: messageId,
        role: "ASSISTANT" as const,
        content: answer.text,
        createdAt: at,
        chartData: answer.chartData,
      },
    ];
  });
  return { id: store.nextId("conv"), title, createdAt: at, updatedAt: at, messages };
}

/** The demo's conversation: one chart answer, rated good with a comment. */
function demoConversation(store: ConversationStore, now: number): StoredConversation {
  const conversation = answeredConversation(
    store,
    "NVDA chart",
    ["NVDA chart"],
    new Date(now - 86_400_000).toISOString(),
  );
  conversation.feedback = [
    { messageId: conversation.messages[1]!.id, rating: "positive", category: null, comment: "Clear chart." },
  ];
  return conversation;
}

export function register(router: Router): void {
  registerChat(router, { frameGapMs: FRAME_GAP_MS });
}

function registerChat(router: Router, options: ChatRouteOptions & { frameGapMs: number }): void {
  const gap = options.frameGapMs;
  const file = join(router.dataDir, CONVERSATIONS_DATA_FILE);
  const saved: Record<string, StoredConversation[]> = readUsersFile(file, "conversations");
  const stores = new Map<string, ConversationStore>();
  router.onUserDeleted((id) => {
    stores.delete(id);
    dropUser(saved, id, () => writeUsersFile(file, saved));
  });
  router.onReset(() => {
    stores.clear();
    for (const id of Object.keys(saved)) delete saved[id];
    writeUsersFile(file, saved);
  });

  /** The caller's conversations; without a signed-in caller the request is answered 401. */
  function conversationsOf(context: RequestContext): ConversationStore | undefined {
    const who = bearerAccount(router, context);
    return who ? storeOf(who) : undefined;
  }

  function storeOf(who: Account): ConversationStore {
    let store = stores.get(who.id);
    if (!store) {
      store = new ConversationStore(Date.now, {
        load: () => saved[who.id],
        save: (conversations) => {
          saved[who.id] = conversations;
          writeUsersFile(file, saved);
        },
      });
      stores.set(who.id, store);
      // The demo account starts with one conversation, its answer rated on an earlier visit.
      if (who.demo && saved[who.id] === undefined) store.adopt(demoConversation(store, Date.now()));
    }
    return store;
  }

  const activity = activityBookOf(router);

  async function streamAnswer(
    context: RequestContext,
    who: Account,
    store: ConversationStore,
    modelText: string,
    deep: boolean,
    conversationId?: string,
    forceAgent?: string,
    documents?: string[],
  ) {
    const messageId = store.nextId("msg");
    const { frames, text, chartData } = answerFrames({
      modelText,
      deep,
      messageId,
      ...(forceAgent ? { forceAgent } : {}),
      ...(documents ? { documents } : {}),
    });
    const writer = context.sse();
    const symbols = new Map<string, string>();
    let sent = "";
    let held = false;
    for (const frame of frames) {
      if (writer.isClosed) return;
      await writer.write(wireFrame(frame));
      const content = (frame.data as { content?: unknown }).content;
      if (typeof content === "string") sent += content;
      fileToolStep(who, frame.data, symbols);
      const step = (frame.data as { toolStep?: { status?: unknown } }).toolStep;
      const { holdAt } = options;
      const reached =
        holdAt !== undefined &&
        ((holdAt.text !== undefined && sent.includes(holdAt.text)) ||
          (holdAt.stepStatus !== undefined && step?.status === holdAt.stepStatus));
      if (holdAt && !held && reached) {
        held = true;
        await holdAt.until;
      }
      if (gap > 0) await pause(gap);
    }
    if (writer.isClosed) return;
    writer.end();
    if (conversationId)
      store.addExchange(conversationId, plainQuestion(modelText).question, {
        id: messageId,
        content: text,
        chartData,
      });
  }

  // The service files each finished data read of an answer in the user's activity history.
  // `symbols` keeps the symbol a step began with, by call id: its completed frame carries none.
  function fileToolStep(who: Account, data: unknown, symbols: Map<string, string>) {
    const step = (data as { toolStep?: Record<string, unknown> } | null)?.toolStep;
    if (!step || typeof step.toolCallId !== "string") return;
    const symbol = (step.args as { symbol?: unknown } | undefined)?.symbol;
    if (typeof symbol === "string") symbols.set(step.toolCallId, symbol);
    if (step.status !== "completed") return;
    const began = symbols.get(step.toolCallId);
    activity.recordToolStep(who.id, {
      tool: String(step.tool),
      toolCallId: step.toolCallId,
      ...(typeof step.displayName === "string" ? { displayName: step.displayName } : {}),
      ...(began ? { symbol: began } : {}),
      ...(typeof step.output_preview === "string" ? { preview: step.output_preview } : {}),
    });
  }

  router.post("/chat/stream", async (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const store = storeOf(who);
    const body = context.json();
    const question = lastUserText(body);
    if (question === null) return refuse(context, 400, "messages must end with a user message");
    const named = (body as { conversationId?: unknown }).conversationId;
    const conversationId = typeof named === "string" ? named : undefined;
    if (conversationId !== undefined && !store.get(conversationId)) {
      return refuse(context, 404, "Conversation not found");
    }
    const forced = (body as { forceAgent?: unknown }).forceAgent;
    const forceAgent = typeof forced === "string" && forced !== "" ? forced : undefined;
    const attached = (body as { attachmentIds?: unknown }).attachmentIds;
    let documents: string[] | undefined;
    if (attached !== undefined) {
      if (!Array.isArray(attached) || !attached.every((id) => typeof id === "string")) {
        return refuse(context, 400, "attachmentIds must be a list of ids");
      }
      const book = attachmentBookOf(router);
      if (book.unusable(who.id, who.demo, attached).length > 0) {
        return refuse(context, 400, "Attachment not found or not ready");
      }
      documents = book.filenames(who.id, who.demo, attached);
    }
    await streamAnswer(context, who, store, question, false, conversationId, forceAgent, documents);
  });

  router.post("/chat/deep-research", async (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const store = storeOf(who);
    const query = (context.json() as { query?: unknown } | undefined)?.query;
    if (typeof query !== "string") return refuse(context, 400, "query must be a string");
    if (query.length > DEEP_QUERY_MAX) {
      return refuse(context, 400, `query must be shorter than or equal to ${DEEP_QUERY_MAX} characters`);
    }
    if (query.trim().length < DEEP_QUERY_MIN) {
      return refuse(context, 400, `query must be longer than or equal to ${DEEP_QUERY_MIN} characters`);
    }
    await streamAnswer(context, who, store, query, true);
  });

  router.get("/conversations", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const page = Math.max(1, Number.parseInt(context.query.get("page") ?? "1", 10) || 1);
    const limit = Math.min(100, Math.max(1, Number.parseInt(context.query.get("limit") ?? "30", 10) || 30));
    context.sendJson(200, store.list(page, limit));
  });

  router.post("/conversations", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const title = (context.json() as { title?: unknown } | undefined)?.title;
    const conversation = store.create(typeof title === "string" ? title : undefined);
    const { messages: _messages, ...summary } = conversation;
    context.sendJson(201, summary);
  });

  router.get("/conversations/:id", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const conversation = store.get(context.params.id!);
    if (!conversation) return refuse(context, 404, "Conversation not found");
    context.sendJson(200, conversation);
  });

  router.post("/chat/feedback", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const outcome = store.rate(context.json());
    if (outcome.status !== 201) return refuse(context, outcome.status, outcome.message ?? "");
    context.sendJson(201, { ok: true });
  });

  router.get("/chat/conversations/:id/feedback", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const feedback = store.feedbackOf(context.params.id!);
    if (!feedback) return refuse(context, 404, "Conversation not found");
    context.sendJson(200, { feedback });
  });

  // A conversation of many chart answers for the user with this e-mail, for long-scroll tests; with
  // `plain`, the same answers without their charts, as the baseline of the scrolling benchmark.
  router.onControl("POST", "chat/seed-chart-conversation", (body) => {
    const { email, count, plain } = (body ?? {}) as { email?: unknown; count?: unknown; plain?: unknown };
    const user = typeof email === "string" ? authServiceFor(router)?.data.findByEmail(email) : undefined;
    if (!user) return { status: 404, value: { message: "no user with that email" } };
    const answers =
      typeof count === "number" && count >= 1 && count <= 200 ? Math.floor(count) : SEEDED_CHART_ANSWERS;
    const store = storeOf({ id: user.id, demo: user.email.toLowerCase() === DEMO_EMAIL });
    const questions = Array.from(
      { length: answers },
      (_, i) => `${SEED_TICKERS[i % SEED_TICKERS.length]} ${plain === true ? "outlook" : "chart"}`,
    );
    const conversation = answeredConversation(
      store,
      plain === true ? `Outlooks of ${answers} tickers` : `Charts of ${answers} tickers`,
      questions,
      new Date().toISOString(),
    );
    store.adopt(conversation);
    return { status: 200, value: { id: conversation.id } };
  });

  router.delete("/conversations/:id", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    if (!store.remove(context.params.id!)) return refuse(context, 404, "Conversation not found");
    context.send(204);
  });
}
