// Test doubles for the chat store: a recording stream opener, an event bus and a storage.
import type { ChatStorage } from "./persistence";
import type { ChatStreamEvent, ChatTextLookup } from "./protocol";
import type { ChatCloudEvents, ChatStoreDeps, ChatUsage, ConversationsApi, OpenChatStream } from "./store";
import type { ChatRequest, ServerConversation } from "./types";

export interface RecordedStream {
  request: ChatRequest;
  controller: AbortController;
  event: (type: string, data: unknown) => void;
  error: (error: unknown) => void;
  end: () => void;
}

export function recordingStreams() {
  const streams: RecordedStream[] = [];
  const open: OpenChatStream = (request, onEvent, onError, onEnd) => {
    const controller = new AbortController();
    streams.push({
      request,
      controller,
      event: (type, data) =>
        onEvent({
          type,
          data: typeof data === "string" ? data : JSON.stringify(data),
        } satisfies ChatStreamEvent),
      error: onError,
      end: onEnd,
    });
    return controller;
  };
  return { streams, open };
}

export function memoryBus() {
  const handlers = new Map<string, Set<(detail: unknown) => void>>();
  return {
    on(name: string, handler: (detail: unknown) => void) {
      const set = handlers.get(name) ?? new Set();
      set.add(handler);
      handlers.set(name, set);
      return () => set.delete(handler);
    },
    emit(name: string, detail?: unknown) {
      for (const h of handlers.get(name) ?? []) h(detail ?? null);
    },
  };
}

export function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  let full = false;
  const storage: ChatStorage & { data: Map<string, string>; setFull(on: boolean): void } = {
    data,
    setFull(on) {
      full = on;
    },
    read: (k) => data.get(k) ?? null,
    write: (k, v) => {
      if (full) return false;
      data.set(k, v);
      return true;
    },
    remove: (k) => {
      data.delete(k);
    },
  };
  return storage;
}

export function fakeConversations(): ConversationsApi & {
  created: number;
  conversations: ServerConversation[];
} {
  const api = {
    created: 0,
    conversations: [] as ServerConversation[],
    list: async () => ({ conversations: api.conversations.map((c) => ({ id: c.id, title: c.title ?? "" })) }),
    get: async (id: string) => {
      const c = api.conversations.find((x) => x.id === id);
      if (!c) throw Object.assign(new Error("Conversation not found"), { status: 404 });
      return c;
    },
    create: async () => ({ id: `conv-${++api.created}` }),
    remove: async (id: string) => {
      api.conversations = api.conversations.filter((c) => c.id !== id);
    },
  };
  return api;
}

export const englishTexts: ChatTextLookup = (_locale, key, params) => {
  const texts: Record<string, string> = {
    "chat.deepResearch.tooLong":
      "Deep Research queries are limited to 2,000 characters. Shorten your question and try again.",
    "chat.deepResearch.rejected":
      "Deep Research could not accept this question. Rephrase it (between 5 and 2,000 characters) and try again.",
    "chat.followUps.alert": "Create a price alert for {symbol}",
    "chat.followUps.watchlist": "Add {symbol} to my watchlist",
    "chat.followUps.peers": "Compare {symbol} with its closest peers",
  };
  return Object.entries(params ?? {}).reduce((s, [k, v]) => s.replaceAll(`{${k}}`, v), texts[key] ?? key);
};

/** Records the usage events as [name, metadata]; emitted ones are named surface + "." + action. */
export function recordingUsage() {
  const events: [string, Record<string, unknown>][] = [];
  const usage: ChatUsage = {
    track: (event, metadata) => events.push([event, metadata]),
    emit: (surface, action, meta) => events.push([`${surface}.${action}`, meta]),
  };
  // Cloud events are named "cloud." + the event, with the parameters as passed.
  const cloud: ChatCloudEvents = {
    trackFirstQuery: (symbol, mode) => events.push(["cloud.first_query", { symbol, mode }]),
    trackAIAnalysis: (mode, assetType, symbolCount) =>
      events.push(["cloud.use_ai_analysis", { mode, assetType, symbolCount }]),
  };
  return { events, usage, cloud };
}

export function testDeps(overrides: Partial<ChatStoreDeps> = {}) {
  const streams = recordingStreams();
  const bus = memoryBus();
  const storage = memoryStorage();
  const conversations = fakeConversations();
  const usage = recordingUsage();
  const deps: ChatStoreDeps = {
    openChatStream: streams.open,
    conversations,
    storage,
    ownerBound: false,
    uiLocale: () => "en",
    t: englishTexts,
    onAppEvent: bus.on,
    usage: usage.usage,
    cloud: usage.cloud,
    ...overrides,
  };
  return { deps, streams: streams.streams, bus, storage, conversations, usageEvents: usage.events };
}
