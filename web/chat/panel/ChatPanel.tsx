// The chat rail: header, tab bar, and either the history or the messages with the composer. The
// rail is also a drop zone for assets and folders dragged from the explorer.
import { History, PanelRightClose, Plus, X } from "lucide-react";
import { type DragEvent, useCallback, useEffect, useRef, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { MOD_KEY_SYMBOL } from "../../foundation/platform";
import { useAuthStore } from "../../session/authStore";
import {
  clearDraggedAsset,
  getDraggedAsset,
  isAssetDragActive,
  parseAssetDragPayload,
} from "../../workspace/layout/assetDrag";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { foldMarkProps } from "../../workspace/rails/postureRules";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import { attachableFiles } from "../documents/ComposerDocuments";
import { useChatStore } from "../index";
import { MAX_CHAT_MESSAGE_CHARS } from "../llmContent";
import { researchScopeHolds } from "../researchIdentity";
import {
  NEW_CHAT_TITLE,
  type SubmitResult,
  selectActiveTab,
  selectActiveTabId,
  selectHistoryOpen,
  selectTabs,
} from "../store";
import type { AssetType, ChatContextItem, ChatTab } from "../types";
import { ChatComposer } from "./ChatComposer";
import { HistoryView } from "./HistoryView";
import { MessageList } from "./MessageList";
import { ResearchDraftBox } from "./ResearchDraftBox";

export const FOLDER_DRAG_TYPE = "application/zuvo-folder";
const ASSET_TYPES: ReadonlySet<string> = new Set(["STOCK", "CRYPTO", "FOREX", "COMMODITY"]);

type Refusal = Exclude<SubmitResult, { ok: true }>["error"];

function chipOf(value: unknown): ChatContextItem | null {
  if (!value || typeof value !== "object") return null;
  const { symbol, type, name } = value as Record<string, unknown>;
  if (
    typeof symbol !== "string" ||
    symbol.trim() === "" ||
    typeof type !== "string" ||
    !ASSET_TYPES.has(type)
  ) {
    return null;
  }
  return { symbol, type: type as AssetType, ...(typeof name === "string" && name !== "" ? { name } : {}) };
}

/** The chips a drop carries: every asset of a folder, else the one dragged asset. */
export function droppedChips(folderJson: string, assetJson: string | null): ChatContextItem[] {
  if (folderJson !== "") {
    try {
      const folder = JSON.parse(folderJson) as { assets?: unknown };
      if (Array.isArray(folder.assets))
        return folder.assets.map(chipOf).filter((c): c is ChatContextItem => !!c);
    } catch {
      // Not a folder after all: fall through to the asset data.
    }
  }
  const asset = chipOf(parseAssetDragPayload(assetJson));
  return asset ? [asset] : [];
}

function TabBar() {
  const t = useT();
  const tabs = useChatStore(selectTabs);
  const activeTabId = useChatStore(selectActiveTabId);
  const activeRef = useRef<HTMLDivElement>(null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the active tab is the trigger.
  useEffect(() => {
    activeRef.current?.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  }, [activeTabId]);
  return (
    <div className="flex items-center border-b border-stone-800">
      <div
        role="tablist"
        data-onboarding="chat-tabs"
        aria-label={t("chat.panel.tabs")}
        className="flex min-w-0 flex-1 overflow-x-auto"
      >
        {tabs.map((tab) => {
          const active = tab.id === activeTabId;
          const title = tab.title === NEW_CHAT_TITLE ? t("chat.panel.newChatTitle") : tab.title;
          return (
            <div
              key={tab.id}
              ref={active ? activeRef : undefined}
              className={`group flex max-w-[10rem] shrink-0 items-center border-r border-stone-800 ${
                active ? "bg-stone-900 text-stone-100" : "text-stone-400 hover:text-stone-200"
              }`}
            >
              <button
                type="button"
                role="tab"
                aria-selected={active}
                title={title}
                className="flex min-w-0 items-center gap-1.5 py-1.5 pl-2.5 text-[11.5px]"
                onClick={() => useChatStore.getState().switchTab(tab.id)}
              >
                {tab.isStreaming ? (
                  <span
                    className="h-1.5 w-1.5 shrink-0 animate-pulse rounded-full bg-sky-400"
                    data-testid="tab-streaming"
                  />
                ) : null}
                <span className="truncate">{title}</span>
              </button>
              <button
                type="button"
                aria-label={t("chat.panel.closeTab", { title })}
                className="px-1.5 text-stone-500 hover:text-stone-200"
                onClick={() => useChatStore.getState().closeTab(tab.id)}
              >
                <X size={11} aria-hidden="true" />
              </button>
            </div>
          );
        })}
      </div>
      <button
        type="button"
        aria-label={t("chat.panel.newChat")}
        title={t("chat.panel.newChat")}
        className="px-2 py-1.5 text-stone-400 hover:text-stone-100"
        onClick={() => useChatStore.getState().newTab()}
      >
        <Plus size={13} aria-hidden="true" />
      </button>
    </div>
  );
}

function Conversation({ tab }: { tab: ChatTab }) {
  const t = useT();
  const [composerFocused, setComposerFocused] = useState(false);
  const [refusal, setRefusal] = useState<{ tabId: string; error: Refusal } | null>(null);
  const [dropping, setDropping] = useState(false);
  const input = useRef<HTMLTextAreaElement | null>(null);

  useEffect(
    () =>
      onAppEvent("zuvo:focus-chat", () => {
        requestAnimationFrame(() => input.current?.focus());
      }),
    [],
  );

  const store = useChatStore.getState;
  const onChipSelect = useCallback(
    (text: string) => {
      store().clearSuggestions();
      store().sendMessage(text);
    },
    [store],
  );

  const onSend = () => {
    const result = store().submitDraft();
    if (!result.ok && result.error !== "not-ready") setRefusal({ tabId: tab.id, error: result.error });
  };

  const refused = refusal?.tabId === tab.id ? refusal.error : null;
  const discarded =
    (tab.draft.kind === "ordinary" && tab.draft.discardedResearch === true) || refused === "identity";
  const user = useAuthStore((s) => s.user);
  const workspaceId = useWorkspaceStore((s) => s.activeWorkspaceId);
  const research = tab.draft.kind === "research" ? tab.draft : null;
  // A draft of another account or workspace waits for the store to throw it away: shown as nothing.
  const stale = research !== null && !researchScopeHolds(research.selection.scope, user, workspaceId);

  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    const types = Array.from(event.dataTransfer.types);
    if (types.includes("Files")) {
      event.preventDefault();
      event.dataTransfer.dropEffect = "copy";
      return;
    }
    if (
      !isAssetDragActive() &&
      !types.includes(FOLDER_DRAG_TYPE) &&
      !types.includes("application/zuvo-asset")
    )
      return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
    setDropping(true);
  };

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    setDropping(false);
    const files = Array.from(event.dataTransfer.files ?? []);
    if (files.length > 0) {
      event.preventDefault();
      store().attachFiles(attachableFiles(files));
      return;
    }
    const folder = event.dataTransfer.getData(FOLDER_DRAG_TYPE);
    const fromDrop = event.dataTransfer.getData("application/zuvo-asset");
    const chips = droppedChips(folder, fromDrop !== "" ? fromDrop : getDraggedAsset());
    if (folder === "" && fromDrop === "") clearDraggedAsset();
    if (chips.length === 0) return;
    event.preventDefault();
    for (const chip of chips) store().addContext(chip);
  };

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: a drop zone; the keyboard adds chips in the composer.
    <div
      className="relative flex min-h-0 flex-1 flex-col"
      onDragOver={onDragOver}
      onDragLeave={() => setDropping(false)}
      onDrop={onDrop}
    >
      {dropping ? (
        <div className="pointer-events-none absolute inset-1 z-10 flex items-center justify-center rounded border-2 border-dashed border-sky-600 bg-sky-950/60 text-[12px] text-sky-100">
          {t("chat.panel.dropAsset")}
        </div>
      ) : null}
      {research && !stale ? (
        <div className="min-h-0 flex-1" />
      ) : (
        <MessageList
          messages={tab.messages}
          conversationId={tab.conversationId}
          isStreaming={tab.isStreaming}
          streamStartedAt={tab.streamStartedAt}
          lastEventAt={tab.lastEventAt}
          suggestions={tab.suggestions}
          onSuggestion={(text) => store().addSuggestion(text)}
          onStop={() => store().stopStreaming()}
          onRetry={(text) => store().retryMessage(text)}
          onChipSelect={onChipSelect}
          onSend={(text) => store().sendMessage(text)}
          composerFocused={composerFocused}
        />
      )}
      {discarded ? (
        // biome-ignore lint/a11y/useSemanticElements: a live announcement, not a form output.
        <p role="status" className="border-t border-stone-800 px-3 py-1.5 text-[11px] text-amber-200">
          {t("chat.panel.discarded")}
        </p>
      ) : null}
      {refused === "too-long" && !research ? (
        <p role="alert" className="border-t border-stone-800 px-3 py-1.5 text-[11px] text-rose-300">
          {t("chat.panel.tooLong", { limit: formatNumber(MAX_CHAT_MESSAGE_CHARS, 0) })}
        </p>
      ) : null}
      {research && !stale ? <ResearchDraftBox tab={tab} refusedTooLong={refused === "too-long"} /> : null}
      <ChatComposer
        value={tab.draft.text}
        onValueChange={(text) => {
          store().setDraft(tab.id, text);
          if (refusal) setRefusal(null);
        }}
        isStreaming={tab.isStreaming}
        context={stale ? [] : tab.currentContext}
        onSend={onSend}
        onStop={() => store().stopStreaming()}
        onRemoveContext={(symbol) => store().removeContext(symbol)}
        onAddContext={(item) => store().addContext(item)}
        onFocusChange={setComposerFocused}
        expanded={research !== null && !stale}
        readOnly={stale}
        checking={tab.checkingDocuments}
        processing={tab.pendingAttachments.some((d) => d.status === "PROCESSING")}
        inputRef={input}
      />
    </div>
  );
}

/** The chat rail. */
export function ChatPanel() {
  const t = useT();
  const historyOpen = useChatStore(selectHistoryOpen);
  const tab = useChatStore(selectActiveTab);
  const shortcut = MOD_KEY_SYMBOL === "⌘" ? "⌘J" : "Ctrl+J";
  return (
    <section className="flex h-full min-h-0 flex-col bg-[#0c0a09] text-stone-100" data-testid="chat-panel">
      <header className="flex items-center gap-1 border-b border-stone-800 px-1.5 py-1">
        <button
          type="button"
          aria-label={t("chat.panel.hideChat", { shortcut })}
          title={t("chat.panel.hideChat", { shortcut })}
          {...foldMarkProps("chat-folded")}
          className="rounded p-1 text-stone-400 hover:bg-white/5 hover:text-stone-100"
          onClick={() => useLayoutStore.getState().toggleChat()}
        >
          <PanelRightClose size={14} aria-hidden="true" />
        </button>
        <span className="flex-1" />
        <button
          type="button"
          aria-label={t("chat.panel.history")}
          title={t("chat.panel.history")}
          aria-pressed={historyOpen}
          className={`rounded p-1 hover:bg-white/5 ${historyOpen ? "bg-sky-950/60 text-sky-200" : "text-stone-400 hover:text-stone-100"}`}
          onClick={() => useChatStore.getState().toggleHistory()}
        >
          <History size={14} aria-hidden="true" />
        </button>
      </header>
      <TabBar />
      {historyOpen ? <HistoryView /> : <Conversation key={tab.id} tab={tab} />}
    </section>
  );
}
