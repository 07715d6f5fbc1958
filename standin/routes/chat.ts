// The AI chat routes of the stand-in: the two answer streams and the conversations. Unscripted, any
// question gets a deterministic streamed answer; tests script frames, splits, delays, errors and
// silent connections through the control endpoints, which take precedence over these routes.
// Conversations belong to the signed-in caller and are kept per user in <dataDir>/conversations.json.
import { join } from "node:path";
import type { RequestContext, Router } from "../router";
import {
  answerFrames,
  ConversationStore,
  plainQuestion,
  type StoredConversation,
  wireFrame,
} from "./chatData";
import { bearerAccount, readUsersFile, refuse, writeUsersFile } from "./userData";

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
   * Holds every unscripted answer once its text so far contains `text`, until `until` settles: a
   * test sees the answer mid-stream however slowly it polls.
   */
  holdAt?: { text: string; until: Promise<void> };
}

/** The chat routes with their own conversations; tests choose a shorter frame gap. */
export function chatRoutes(options: ChatRouteOptions = {}): { register(router: Router): void } {
  return {
    register: (router) =>
      registerChat(router, { ...options, frameGapMs: options.frameGapMs ?? FRAME_GAP_MS }),
  };
}

export function register(router: Router): void {
  registerChat(router, { frameGapMs: FRAME_GAP_MS });
}

function registerChat(router: Router, options: ChatRouteOptions & { frameGapMs: number }): void {
  const gap = options.frameGapMs;
  const file = join(router.dataDir, CONVERSATIONS_DATA_FILE);
  const saved: Record<string, StoredConversation[]> = readUsersFile(file, "conversations");
  const stores = new Map<string, ConversationStore>();
  router.onReset(() => {
    stores.clear();
    for (const id of Object.keys(saved)) delete saved[id];
    writeUsersFile(file, saved);
  });

  /** The caller's conversations; without a signed-in caller the request is answered 401. */
  function conversationsOf(context: RequestContext): ConversationStore | undefined {
    const who = bearerAccount(router, context);
    if (!who) return undefined;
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
    }
    return store;
  }

  async function streamAnswer(
    context: RequestContext,
    store: ConversationStore,
    modelText: string,
    deep: boolean,
    conversationId?: string,
    forceAgent?: string,
  ) {
    const messageId = store.nextId("msg");
    const { frames, text } = answerFrames({
      modelText,
      deep,
      messageId,
      ...(forceAgent ? { forceAgent } : {}),
    });
    const writer = context.sse();
    let sent = "";
    let held = false;
    for (const frame of frames) {
      if (writer.isClosed) return;
      await writer.write(wireFrame(frame));
      const content = (frame.data as { content?: unknown }).content;
      if (typeof content === "string") sent += content;
      if (options.holdAt && !held && sent.includes(options.holdAt.text)) {
        held = true;
        await options.holdAt.until;
      }
      if (gap > 0) await pause(gap);
    }
    if (writer.isClosed) return;
    writer.end();
    if (conversationId)
      store.addExchange(conversationId, plainQuestion(modelText).question, { id: messageId, content: text });
  }

  router.post("/chat/stream", async (context) => {
    const store = conversationsOf(context);
    if (!store) return;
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
    await streamAnswer(context, store, question, false, conversationId, forceAgent);
  });

  router.post("/chat/deep-research", async (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    const query = (context.json() as { query?: unknown } | undefined)?.query;
    if (typeof query !== "string") return refuse(context, 400, "query must be a string");
    if (query.length > DEEP_QUERY_MAX) {
      return refuse(context, 400, `query must be shorter than or equal to ${DEEP_QUERY_MAX} characters`);
    }
    if (query.trim().length < DEEP_QUERY_MIN) {
      return refuse(context, 400, `query must be longer than or equal to ${DEEP_QUERY_MIN} characters`);
    }
    await streamAnswer(context, store, query, true);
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

  router.delete("/conversations/:id", (context) => {
    const store = conversationsOf(context);
    if (!store) return;
    if (!store.remove(context.params.id!)) return refuse(context, 404, "Conversation not found");
    context.send(204);
  });
}
