// What of the chat survives a restart, and how it is read back. Reading never throws: unreadable or
// foreign data gives nothing, and the chat goes on in memory.
import { addAccountLocalKeys } from "../foundation/accountKeys";
import type { ChatContextItem, ChatMessage, ChatMode, ChatTab, ToolStep } from "./types";

export const CHAT_STORAGE_KEYS = {
  tabs: "zuvo:chatTabs",
  activeTab: "zuvo:chatActiveTab",
  mode: "zuvo:chatMode",
  firstChatTracked: "zuvo:first-chat-tracked",
} as const;
// The tabs are the account's; the chat mode and the first-chat mark stay with the device.
addAccountLocalKeys(CHAT_STORAGE_KEYS.tabs, CHAT_STORAGE_KEYS.activeTab);

/** Version of the owner-bound record the web build stores. */
export const OWNER_RECORD_VERSION = 1;

export type PersistedMessage = Pick<
  ChatMessage,
  | "id"
  | "role"
  | "content"
  | "timestamp"
  | "chartData"
  | "metadata"
  | "toolSteps"
  | "context"
  | "displayLabel"
  | "sources"
  | "disclaimer"
  | "interrupted"
>;

export interface PersistedTab {
  id: string;
  conversationId: string | null;
  title: string;
  messages: PersistedMessage[];
  currentContext: ChatContextItem[];
  suggestions: string[];
}

export interface OwnerRecord {
  version: typeof OWNER_RECORD_VERSION;
  ownerId: string;
  tabs: PersistedTab[];
}

const PERSISTED_MESSAGE_FIELDS = [
  "id",
  "role",
  "content",
  "timestamp",
  "chartData",
  "metadata",
  "toolSteps",
  "context",
  "displayLabel",
  "sources",
  "disclaimer",
  "interrupted",
] as const;

function persistMessage(m: ChatMessage): PersistedMessage {
  const out: Record<string, unknown> = {};
  for (const k of PERSISTED_MESSAGE_FIELDS) if (m[k] !== undefined) out[k] = m[k];
  return out as unknown as PersistedMessage;
}

export function persistTab(tab: ChatTab): PersistedTab {
  return {
    id: tab.id,
    conversationId: tab.conversationId,
    title: tab.title,
    messages: tab.messages
      .filter((m) => m.content !== "" || (m.toolSteps?.length ?? 0) > 0)
      .map(persistMessage),
    // A research draft's chip belongs to the draft, which is never stored.
    currentContext: tab.draft.kind === "research" ? [] : tab.currentContext,
    suggestions: tab.suggestions,
  };
}

// ---------------------------------------------------------------------------------------------
// Reading back

type Json = Record<string, unknown>;
const isObject = (v: unknown): v is Json => v !== null && typeof v === "object" && !Array.isArray(v);
const isText = (v: unknown): v is string => typeof v === "string";

function readChip(v: unknown): ChatContextItem | null {
  if (!isObject(v) || !isText(v.symbol) || !isText(v.type)) return null;
  if (!["STOCK", "CRYPTO", "FOREX", "COMMODITY"].includes(v.type)) return null;
  return {
    symbol: v.symbol,
    type: v.type as ChatContextItem["type"],
    ...(isText(v.name) ? { name: v.name } : {}),
  };
}

function readChips(v: unknown): ChatContextItem[] {
  return Array.isArray(v) ? v.map(readChip).filter((c): c is ChatContextItem => c !== null) : [];
}

function readMessage(v: unknown): ChatMessage | null {
  if (!isObject(v) || !isText(v.id) || (v.role !== "user" && v.role !== "assistant")) return null;
  if (!isText(v.content) || typeof v.timestamp !== "number") return null;
  const m: ChatMessage = { id: v.id, role: v.role, content: v.content, timestamp: v.timestamp };
  if (isObject(v.chartData)) m.chartData = v.chartData;
  if (isObject(v.metadata)) m.metadata = v.metadata;
  if (Array.isArray(v.toolSteps)) m.toolSteps = v.toolSteps.filter(isObject) as unknown as ToolStep[];
  if (Array.isArray(v.context)) m.context = readChips(v.context);
  if (isText(v.displayLabel)) m.displayLabel = v.displayLabel;
  if (Array.isArray(v.sources)) {
    m.sources = v.sources.filter((s): s is { url: string } => isObject(s) && isText(s.url));
  }
  if (isText(v.disclaimer)) m.disclaimer = v.disclaimer;
  if (isText(v.interrupted)) m.interrupted = v.interrupted;
  if (m.role === "assistant") m.isStreaming = false;
  return m;
}

export function readPersistedTab(v: unknown): PersistedTab | null {
  if (!isObject(v) || !isText(v.id) || v.id === "") return null;
  return {
    id: v.id,
    conversationId: isText(v.conversationId) ? v.conversationId : null,
    title: isText(v.title) ? v.title : "New Chat",
    messages: Array.isArray(v.messages)
      ? v.messages.map(readMessage).filter((m): m is ChatMessage => m !== null)
      : [],
    currentContext: readChips(v.currentContext),
    suggestions: Array.isArray(v.suggestions) ? v.suggestions.filter(isText) : [],
  };
}

function readTabList(v: unknown): PersistedTab[] {
  if (!Array.isArray(v)) return [];
  const seen = new Set<string>();
  const out: PersistedTab[] = [];
  for (const raw of v) {
    const tab = readPersistedTab(raw);
    if (!tab || seen.has(tab.id)) continue;
    seen.add(tab.id);
    out.push(tab);
  }
  return out;
}

function parseJson(text: string | null): unknown {
  if (text === null) return null;
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

/** Storage access that never throws: an unavailable storage reads as empty and drops writes. */
export interface ChatStorage {
  read(key: string): string | null;
  /** False when the write did not happen (storage full or unavailable). */
  write(key: string, value: string): boolean;
  remove(key: string): void;
}

export function safeStorage(get: () => Storage | null | undefined): ChatStorage {
  return {
    read(key) {
      try {
        return get()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    write(key, value) {
      try {
        const s = get();
        if (!s) return false;
        s.setItem(key, value);
        return true;
      } catch {
        return false;
      }
    },
    remove(key) {
      try {
        get()?.removeItem(key);
      } catch {
        // An unavailable storage has nothing to remove.
      }
    },
  };
}

export interface RestoredTabs {
  tabs: PersistedTab[];
  activeTabId: string | null;
}

/** The desktop's tabs: a plain array of persisted tabs. */
export function restoreTabs(storage: ChatStorage): RestoredTabs {
  const tabs = readTabList(parseJson(storage.read(CHAT_STORAGE_KEYS.tabs)));
  return { tabs, activeTabId: storage.read(CHAT_STORAGE_KEYS.activeTab) };
}

/** The web build's tabs of one owner; a record of another version or owner gives nothing. */
export function restoreOwnerTabs(storage: ChatStorage, ownerId: string): RestoredTabs {
  const record = parseJson(storage.read(CHAT_STORAGE_KEYS.tabs));
  if (!isObject(record) || record.version !== OWNER_RECORD_VERSION || record.ownerId !== ownerId) {
    return { tabs: [], activeTabId: null };
  }
  return { tabs: readTabList(record.tabs), activeTabId: storage.read(CHAT_STORAGE_KEYS.activeTab) };
}

export function readChatMode(storage: ChatStorage): ChatMode {
  return storage.read(CHAT_STORAGE_KEYS.mode) === "deep" ? "deep" : "fast";
}

/**
 * Writes the tabs and the active tab id. The tabs' record is written only when it differs from
 * `unchanged` (what the last save wrote): a long answer makes it megabytes, and writing it again
 * for every change of something else would hold the page each time. Returns the record, or null
 * when a write failed.
 */
export function saveTabs(
  storage: ChatStorage,
  tabs: readonly ChatTab[],
  activeTabId: string,
  ownerId: string | null,
  unchanged: string | null = null,
): string | null {
  const persisted = tabs.map(persistTab);
  const value =
    ownerId === null
      ? JSON.stringify(persisted)
      : JSON.stringify({ version: OWNER_RECORD_VERSION, ownerId, tabs: persisted } satisfies OwnerRecord);
  const wroteTabs = value === unchanged || storage.write(CHAT_STORAGE_KEYS.tabs, value);
  const wroteActive = storage.write(CHAT_STORAGE_KEYS.activeTab, activeTabId);
  return wroteTabs && wroteActive ? value : null;
}
