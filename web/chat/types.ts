// Records of the chat: tabs, messages, chips and the stream's frames as the store keeps them.

import type { ResearchSelection } from "../asset/research/store";
import type { AssetType } from "../workspace/layout/panelIds";
import type { ChatAttachment } from "./documents/records";

export type { AssetType };

/** An asset chip attached to a tab. */
export interface ChatContextItem {
  symbol: string;
  type: AssetType;
  name?: string;
}

export type ChatMode = "fast" | "deep";
export type ChatPersona = "analyst" | "trader" | "pm";

/** What the composer of a tab holds: ordinary text, or a draft made from saved research. */
export type ChatDraft =
  | {
      kind: "ordinary";
      text: string;
      /** Set when a research draft was thrown away by an identity change. */
      discardedResearch?: boolean;
    }
  | { kind: "research"; text: string; selection: ResearchSelection };

/** The choices of the moment a research draft is sent, kept for the whole send. */
export interface ResearchSendOptions {
  selection: ResearchSelection;
  persona: ChatPersona | null;
  chatMode: ChatMode;
  useSearch: boolean;
}

export type ToolStepStatus = "running" | "completed" | "failed";

export interface ToolStep {
  tool: string;
  displayName?: string;
  status: ToolStepStatus;
  args?: Record<string, unknown>;
  output_preview?: string;
  synthetic?: boolean;
  toolCallId?: string;
}

export interface ChatSource {
  url: string;
  title?: string;
}

export type ChatCtaAction = "open_portfolio" | "open_markets" | "open_asset";

export interface ChatCta {
  action: ChatCtaAction;
  label: string;
  labelEs?: string;
  symbol?: string;
}

/** Chart payload of a chart_data frame, kept as the service sent it (the chart block reads it). */
export type ChartPayload = Record<string, unknown>;
/** Structured metadata of an answer, kept as the service sent it. */
export type MessageMetadata = Record<string, unknown>;

/** A document that was ready when its message was sent. */
export interface ChatMessageAttachment {
  id: string;
  filename: string;
  pageCount: number | null;
  mimeType: string;
}

export interface ChatMessage {
  id: string;
  role: "user" | "assistant";
  content: string;
  timestamp: number;
  context?: ChatContextItem[];
  displayLabel?: string;
  llmContent?: string;
  attachments?: ChatMessageAttachment[];
  toolSteps?: ToolStep[];
  isStreaming?: boolean;
  metadata?: MessageMetadata;
  sources?: ChatSource[];
  disclaimer?: string;
  cta?: ChatCta;
  chartData?: ChartPayload;
  suggestions?: string[];
  clientId?: string;
  /** The stream broke after part of this answer had arrived: the error's text. */
  interrupted?: string;
}

/** Who, where and in which tab document work runs; a change of any ends the work. */
export interface DocumentScope {
  userId: string;
  workspaceId: string | null;
  tabId: string;
  generation: number;
}

/** A document waiting in a tab for the next message. */
export type PendingAttachment =
  | (ChatAttachment & { origin: "upload" })
  | (ChatAttachment & { origin: "recent"; scope: DocumentScope });

/** The recent-documents chooser of a tab. */
export type RecentDocumentsState =
  | { kind: "closed" }
  | { kind: "loading"; scope: DocumentScope }
  | { kind: "loaded"; scope: DocumentScope; rows: ChatAttachment[]; selecting: string | null; error: boolean }
  | { kind: "error"; scope: DocumentScope };

export type DocumentError = "gate" | "search" | "unavailable";

export interface ChatTab {
  id: string;
  conversationId: string | null;
  title: string;
  messages: ChatMessage[];
  isStreaming: boolean;
  currentContext: ChatContextItem[];
  abortController: AbortController | null;
  suggestions: string[];
  streamStartedAt: number;
  lastEventAt: number;
  pendingAttachments: PendingAttachment[];
  recentDocuments: RecentDocumentsState;
  checkingDocuments: boolean;
  documentError: DocumentError | null;
  draft: ChatDraft;
}

/** A server conversation as the history list shows it. */
export interface Conversation {
  id: string;
  title?: string;
  updatedAt?: string;
  lastMessage?: { content?: string };
  [extra: string]: unknown;
}

export interface ServerChatMessage {
  id: string;
  role: string;
  content: string;
  createdAt: string;
  chartData?: ChartPayload | null;
}

export interface ServerConversation {
  id: string;
  title?: string | null;
  messages?: ServerChatMessage[];
}

export interface ChatModelMessage {
  role: "user" | "assistant";
  content: string;
}

/** What the store asks for; `openChatStream` turns it into the body of one of the two endpoints. */
export interface ChatRequest {
  messages: ChatModelMessage[];
  conversationId?: string;
  useTools: true;
  useRAG: true;
  mode: ChatMode;
  useSearch?: true;
  forceAgent?: string;
  persona?: ChatPersona;
  attachmentIds?: string[];
}

/** Body of POST /chat/stream. */
export interface ChatStreamBody extends Omit<ChatRequest, "useSearch"> {
  platform: "zuvo";
  locale: string;
}

/** Body of POST /chat/deep-research. */
export interface DeepResearchBody {
  query: string;
  locale: string;
}
