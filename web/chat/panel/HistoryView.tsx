// The conversation history of the chat rail: the service's conversations, newest first.
import { Loader2, Trash2 } from "lucide-react";
import { formatRelativeTime, intlLocaleTag, toEpochMs } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useChatStore } from "../index";
import { selectActiveTab, selectConversations, selectConversationsLoading } from "../store";
import type { Conversation } from "../types";

const RELATIVE_WITHIN_MS = 7 * 24 * 60 * 60 * 1000;

/** Relative within the last 7 days, else short month and day in the interface language. */
export function conversationTime(updatedAt: string | undefined, locale: string, now = Date.now()): string {
  const ms = toEpochMs(updatedAt);
  if (ms === null) return "";
  if (now - ms < RELATIVE_WITHIN_MS) return formatRelativeTime(ms);
  return new Intl.DateTimeFormat(intlLocaleTag(locale), { month: "short", day: "numeric" }).format(ms);
}

function rowTitle(c: Conversation, untitled: string): string {
  const title = typeof c.title === "string" ? c.title.trim() : "";
  if (title !== "") return title;
  const last = c.lastMessage?.content;
  return typeof last === "string" && last.trim() !== "" ? last.trim() : untitled;
}

export function HistoryView() {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const conversations = useChatStore(selectConversations);
  const loading = useChatStore(selectConversationsLoading);
  const activeConversation = useChatStore((s) => selectActiveTab(s).conversationId);
  return (
    <div className="flex min-h-0 flex-1 flex-col" data-testid="chat-history">
      <div className="flex items-center justify-between px-3 py-2">
        <h2 className="text-[12px] font-semibold text-stone-200">{t("chat.historyView.title")}</h2>
        <button
          type="button"
          className="flex items-center gap-1 rounded px-1.5 py-0.5 text-[11px] text-sky-300 hover:bg-white/5"
          onClick={() => useChatStore.getState().newConversation()}
        >
          {t("chat.historyView.newChat")}
        </button>
      </div>
      {loading && conversations.length === 0 ? (
        // biome-ignore lint/a11y/useSemanticElements: a loading announcement, not a form output.
        <div role="status" aria-label={t("chat.historyView.loading")} className="flex justify-center py-6">
          <Loader2 size={16} className="animate-spin text-stone-500" aria-hidden="true" />
        </div>
      ) : conversations.length === 0 ? (
        <p className="px-3 py-6 text-center text-[12px] text-stone-500">{t("chat.historyView.empty")}</p>
      ) : (
        <ul className="min-h-0 flex-1 overflow-y-auto px-1.5 pb-2">
          {conversations.map((c) => {
            const active = c.id === activeConversation;
            return (
              <li key={c.id} className="group relative">
                <button
                  type="button"
                  aria-current={active ? "true" : undefined}
                  className={`flex w-full flex-col rounded px-2 py-1.5 pr-7 text-left ${
                    active ? "bg-sky-950/50 text-sky-100" : "text-stone-300 hover:bg-white/5"
                  }`}
                  onClick={() => {
                    if (!active) void useChatStore.getState().loadConversation(c.id);
                  }}
                >
                  <span className="truncate text-[12px]">{rowTitle(c, t("chat.historyView.untitled"))}</span>
                  <span className="text-[10.5px] text-stone-500">
                    {conversationTime(c.updatedAt, locale)}
                  </span>
                </button>
                <button
                  type="button"
                  aria-label={t("chat.historyView.delete")}
                  title={t("chat.historyView.delete")}
                  className="absolute top-1.5 right-1.5 hidden rounded p-1 text-stone-500 hover:text-rose-300 focus:block group-hover:block"
                  onClick={() => void useChatStore.getState().removeConversation(c.id)}
                >
                  <Trash2 size={12} aria-hidden="true" />
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
