// The chat store's document work: uploads, the recent-documents chooser, the document scope with
// its generation watch, and the checks made before a message with documents goes out. Every step
// that awaits re-checks its scope and applies nothing once the scope changed.
import type {
  ChatTab,
  DocumentScope,
  PendingAttachment,
  RecentDocumentsState,
  ServerConversation,
} from "../types";
import type { DocumentsApi } from "./api";
import { type ChatAttachment, isUsable } from "./records";

export const SCOPE_CHANGED = "Document scope changed";
export const CHOOSER_CLOSED = "Chooser closed";
export const SELECTION_CHANGED = "Document selection changed";
export const DOCUMENT_UNAVAILABLE = "Document unavailable";
export const UPLOAD_FAILED = "Upload failed";
export const RECENT_DOCUMENTS_LIMIT = 20;
const PLACEHOLDER_LIFETIME_MS = 720 * 3600 * 1000;

const abortError = (message: string) => new DOMException(message, "AbortError");

export interface DocumentUser {
  id: string;
  role: string;
}

/** What the document work needs from the page. */
export interface DocumentDeps {
  api: DocumentsApi;
  /** The signed-in user, or null. */
  user: () => DocumentUser | null;
  /** The active workspace's id. */
  workspaceId: () => string | null;
  /** Calls back on every change of the session or the workspaces; returns its remover. */
  subscribe: (listener: () => void) => () => void;
  random?: () => number;
}

/** What the document work needs from the chat store. */
export interface DocumentHost {
  tabs: () => ChatTab[];
  activeTab: () => ChatTab;
  activeTabId: () => string;
  setTabs: (tabs: ChatTab[]) => void;
  updateTab: (id: string, fn: (tab: ChatTab) => ChatTab) => void;
  now: () => number;
  /** Web build: the chats' owner is this user. */
  ownerIs: (userId: string) => boolean;
  getConversation: (id: string, assertScope: () => void) => Promise<ServerConversation>;
  /** Stops the streams that carry documents; what arrived of them stays. */
  stopDocumentStreams: () => void;
  subscribe: (listener: () => void) => () => void;
}

export interface SendCheckInput {
  tab: ChatTab;
  useSearch: boolean;
  /** The text the model would receive. */
  modelText: string;
  maxChars: number;
}

/** A send whose documents passed: the fresh records and the scope the stream runs under. */
export interface CheckedDocuments {
  scope: DocumentScope;
  documents: ChatAttachment[];
}

const tmpId = (random: () => number) => {
  let out = "";
  while (out.length < 8) out += Math.floor(random() * 36).toString(36);
  return `tmp_${out}`;
};

const messageOf = (error: unknown) =>
  error instanceof Error && error.message !== "" ? error.message : UPLOAD_FAILED;

export function createDocumentWork(deps: DocumentDeps, host: DocumentHost) {
  const random = deps.random ?? Math.random;
  const { api } = deps;
  let generation = 0;

  const findTab = (id: string) => host.tabs().find((t) => t.id === id);

  function currentDocumentScope(tabId: string): DocumentScope | null {
    const user = deps.user();
    if (!user || user.role === "GUEST" || !host.ownerIs(user.id)) return null;
    return { userId: user.id, workspaceId: deps.workspaceId(), tabId, generation };
  }

  function documentScopeHolds(scope: DocumentScope): boolean {
    const now = currentDocumentScope(scope.tabId);
    return (
      now !== null &&
      now.userId === scope.userId &&
      now.workspaceId === scope.workspaceId &&
      now.generation === scope.generation &&
      findTab(scope.tabId) !== undefined
    );
  }

  function assertDocumentScope(scope: DocumentScope): void {
    if (!documentScopeHolds(scope)) throw abortError(SCOPE_CHANGED);
  }

  // The generation watch: user, role, workspace and active tab.
  const identityKey = () => {
    const user = deps.user();
    return { user: user?.id ?? null, role: user?.role ?? null, workspace: deps.workspaceId() };
  };
  let lastIdentity = identityKey();
  let lastActive = host.activeTabId();
  const watch = () => {
    const identity = identityKey();
    const active = host.activeTabId();
    const identityChanged =
      identity.user !== lastIdentity.user ||
      identity.role !== lastIdentity.role ||
      identity.workspace !== lastIdentity.workspace;
    if (!identityChanged && active === lastActive) return;
    lastIdentity = identity;
    lastActive = active;
    generation++;
    host.stopDocumentStreams();
    host.setTabs(
      host.tabs().map((t) => {
        const pending = identityChanged
          ? t.pendingAttachments.filter((d) => d.origin !== "recent")
          : t.pendingAttachments;
        const untouched =
          pending.length === t.pendingAttachments.length &&
          t.recentDocuments.kind === "closed" &&
          !t.checkingDocuments &&
          t.documentError === null;
        if (untouched) return t;
        return {
          ...t,
          pendingAttachments: pending,
          recentDocuments: { kind: "closed" },
          checkingDocuments: false,
          documentError: null,
        };
      }),
    );
  };
  const removers = [deps.subscribe(watch), host.subscribe(watch)];

  /** Replaces the entry with that id, never re-adding one that was removed; false when gone. */
  const replaceEntry = (tabId: string, entryId: string, next: PendingAttachment): boolean => {
    const tab = findTab(tabId);
    if (!tab?.pendingAttachments.some((d) => d.id === entryId)) return false;
    host.updateTab(tabId, (t) => ({
      ...t,
      pendingAttachments: t.pendingAttachments.map((d) => (d.id === entryId ? next : d)),
    }));
    return true;
  };

  async function uploadOne(tabId: string, placeholder: PendingAttachment, file: File): Promise<void> {
    let entry: PendingAttachment = placeholder;
    try {
      const conversationId = findTab(tabId)?.conversationId;
      const record = await api.uploadAttachment({ file, ...(conversationId ? { conversationId } : {}) });
      const uploaded: PendingAttachment = { ...record, origin: "upload" };
      if (!replaceEntry(tabId, entry.id, uploaded)) return;
      entry = uploaded;
      if (record.status !== "PROCESSING") return;
      const final = await api.waitForAttachmentReady(record.id);
      const done: PendingAttachment = { ...final, origin: "upload" };
      if (replaceEntry(tabId, entry.id, done)) entry = done;
    } catch (error) {
      replaceEntry(tabId, entry.id, { ...entry, status: "FAILED", errorMessage: messageOf(error) });
    }
  }

  async function attachFiles(files: readonly File[]): Promise<void> {
    const tab = host.activeTab();
    if (files.length === 0 || tab.checkingDocuments) return;
    const at = host.now();
    const placeholders: PendingAttachment[] = files.map((file) => ({
      origin: "upload",
      id: tmpId(random),
      filename: file.name,
      mimeType: file.type as ChatAttachment["mimeType"],
      sizeBytes: file.size,
      status: "PROCESSING",
      pageCount: null,
      errorMessage: null,
      createdAt: new Date(at).toISOString(),
      expiresAt: new Date(at + PLACEHOLDER_LIFETIME_MS).toISOString(),
    }));
    host.updateTab(tab.id, (t) => ({ ...t, pendingAttachments: [...t.pendingAttachments, ...placeholders] }));
    await Promise.all(files.map((file, i) => uploadOne(tab.id, placeholders[i]!, file)));
  }

  function removeAttachment(id: string): void {
    const tab = host.activeTab();
    if (tab.checkingDocuments) return;
    const entry = tab.pendingAttachments.find((d) => d.id === id);
    host.updateTab(tab.id, (t) => ({
      ...t,
      pendingAttachments: t.pendingAttachments.filter((d) => d.id !== id),
      documentError: null,
    }));
    // A placeholder never reached the service; a recent document stays in the account.
    if (entry?.origin === "upload" && !id.startsWith("tmp_")) void api.deleteAttachment(id).catch(() => {});
  }

  function clearPendingAttachments(): void {
    host.updateTab(host.activeTab().id, (t) => ({
      ...t,
      pendingAttachments: [],
      documentError: null,
      checkingDocuments: false,
      recentDocuments: { kind: "closed" },
    }));
  }

  const setChooser = (tabId: string, chooser: RecentDocumentsState) =>
    host.updateTab(tabId, (t) => ({ ...t, recentDocuments: chooser }));

  /** The chooser's late answers apply only while its scope holds and it is still in this state. */
  const chooserCheck = (tabId: string, scope: DocumentScope, state: RecentDocumentsState) => () => {
    if (!documentScopeHolds(scope) || findTab(tabId)?.recentDocuments !== state)
      throw abortError(CHOOSER_CLOSED);
  };

  async function openRecentDocuments(): Promise<void> {
    const tab = host.activeTab();
    if (tab.checkingDocuments || tab.isStreaming) return;
    const scope = currentDocumentScope(tab.id);
    if (!scope) {
      host.updateTab(tab.id, (t) => ({ ...t, documentError: "gate" }));
      return;
    }
    const loading: RecentDocumentsState = { kind: "loading", scope };
    setChooser(tab.id, loading);
    const check = chooserCheck(tab.id, scope, loading);
    try {
      const rows = await api.listAttachments(RECENT_DOCUMENTS_LIMIT, check);
      check();
      setChooser(tab.id, { kind: "loaded", scope, rows, selecting: null, error: false });
    } catch {
      if (documentScopeHolds(scope) && findTab(tab.id)?.recentDocuments === loading) {
        setChooser(tab.id, { kind: "error", scope });
      }
    }
  }

  function closeRecentDocuments(): void {
    setChooser(host.activeTab().id, { kind: "closed" });
  }

  async function selectRecentDocument(id: string): Promise<void> {
    const tab = host.activeTab();
    const chooser = tab.recentDocuments;
    if (tab.checkingDocuments || chooser.kind !== "loaded" || chooser.selecting !== null) return;
    if (tab.pendingAttachments.some((d) => d.id === id)) return;
    const row = chooser.rows.find((r) => r.id === id);
    if (!row) return;
    if (!isUsable(row, host.now())) {
      setChooser(tab.id, { ...chooser, error: true });
      return;
    }
    const selecting: RecentDocumentsState = { ...chooser, selecting: id };
    setChooser(tab.id, selecting);
    const check = chooserCheck(tab.id, chooser.scope, selecting);
    try {
      const fresh = await api.fetchAttachment(id, check);
      check();
      if (!isUsable(fresh, host.now())) throw new Error(DOCUMENT_UNAVAILABLE);
      host.updateTab(tab.id, (t) => ({
        ...t,
        pendingAttachments: t.pendingAttachments.some((d) => d.id === fresh.id)
          ? t.pendingAttachments
          : [...t.pendingAttachments, { ...fresh, origin: "recent", scope: chooser.scope }],
        recentDocuments: { ...selecting, selecting: null, error: false },
        documentError: null,
      }));
    } catch {
      if (documentScopeHolds(chooser.scope) && findTab(tab.id)?.recentDocuments === selecting) {
        setChooser(tab.id, { ...selecting, selecting: null, error: true });
      }
    }
  }

  /**
   * The checks before a message with documents goes out. Null when the send must stop (the tab
   * then shows why); the draft and the documents stay either way.
   */
  async function checkBeforeSend(input: SendCheckInput): Promise<CheckedDocuments | null> {
    const start = input.tab;
    const tabId = start.id;
    const scope = currentDocumentScope(tabId);
    const setError = (documentError: ChatTab["documentError"]) =>
      host.updateTab(tabId, (t) => ({ ...t, documentError }));
    if (!scope) {
      setError("gate");
      return null;
    }
    if (input.useSearch) {
      setError("search");
      return null;
    }
    if (input.modelText.length > input.maxChars) {
      setError("unavailable");
      return null;
    }
    let earliestExpiry = Number.POSITIVE_INFINITY;
    const sendCheck = () => {
      const tab = findTab(tabId);
      if (!tab || tab.pendingAttachments !== start.pendingAttachments || tab.draft !== start.draft) {
        throw abortError(SELECTION_CHANGED);
      }
      if (host.now() >= earliestExpiry) throw new Error(DOCUMENT_UNAVAILABLE);
      assertDocumentScope(scope);
    };
    host.updateTab(tabId, (t) => ({
      ...t,
      checkingDocuments: true,
      documentError: null,
      recentDocuments: { kind: "closed" },
    }));
    const distinct = start.pendingAttachments.filter(
      (d, i, all) => all.findIndex((o) => o.id === d.id) === i,
    );
    const documents: ChatAttachment[] = [];
    try {
      for (const doc of distinct) {
        sendCheck();
        const foreign =
          doc.origin === "recent" &&
          (doc.scope.userId !== scope.userId ||
            doc.scope.workspaceId !== scope.workspaceId ||
            doc.scope.tabId !== scope.tabId);
        if (!isUsable(doc, host.now()) || foreign) throw new Error(DOCUMENT_UNAVAILABLE);
        const fresh = await api.fetchAttachment(doc.id, sendCheck);
        if (!isUsable(fresh, host.now())) throw new Error(DOCUMENT_UNAVAILABLE);
        earliestExpiry = Math.min(earliestExpiry, Date.parse(fresh.expiresAt));
        documents.push(fresh);
      }
      const conversationId = findTab(tabId)?.conversationId;
      if (conversationId) {
        sendCheck();
        const conversation = await host.getConversation(conversationId, sendCheck);
        if (conversation?.id !== conversationId) throw new Error(DOCUMENT_UNAVAILABLE);
      }
      sendCheck();
    } catch {
      failSend(scope);
      return null;
    }
    return { scope, documents };
  }

  /** A send with documents that cannot go on: checking ends, and the tab says so while its scope holds. */
  function failSend(scope: DocumentScope): void {
    const holds = documentScopeHolds(scope);
    host.updateTab(scope.tabId, (t) => ({
      ...t,
      checkingDocuments: false,
      ...(holds ? { documentError: "unavailable" as const } : {}),
    }));
  }

  return {
    currentDocumentScope,
    documentScopeHolds,
    assertDocumentScope,
    attachFiles,
    removeAttachment,
    clearPendingAttachments,
    openRecentDocuments,
    closeRecentDocuments,
    selectRecentDocument,
    checkBeforeSend,
    failSend,
    dispose: () => {
      for (const remove of removers) remove();
    },
  };
}

export type DocumentWork = ReturnType<typeof createDocumentWork>;
