// The box over the composer while a tab holds a research draft: its length as the model receives
// it, what Send adds around the text, where it came from, and a way to throw it away.
import { useRef } from "react";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { useChatStore } from "../index";
import { buildLlmContent, MAX_CHAT_MESSAGE_CHARS, PERSONA_TAGS } from "../llmContent";
import { selectChatMode, selectPersona, selectUseSearch } from "../store";
import type { ChatTab } from "../types";

export function ResearchDraftBox({ tab, refusedTooLong }: { tab: ChatTab; refusedTooLong: boolean }) {
  const t = useT();
  const persona = useChatStore(selectPersona);
  const chatMode = useChatStore(selectChatMode);
  const useSearch = useChatStore(selectUseSearch);
  const box = useRef<HTMLDivElement>(null);
  if (tab.draft.kind !== "research") return null;
  const { scope, versionNumber } = tab.draft.selection;
  const chips = tab.currentContext;
  const length = buildLlmContent(tab.draft.text.trim(), chips, persona).length;
  const tooLong = length > MAX_CHAT_MESSAGE_CHARS || refusedTooLong;
  const limit = formatNumber(MAX_CHAT_MESSAGE_CHARS, 0);
  const prefix = chips.length > 0 ? buildLlmContent("", chips, null).trim() : "";
  return (
    <div
      ref={box}
      data-testid="research-draft"
      className="flex flex-col gap-1 border-t border-stone-800 px-3 py-1.5 text-[11px] text-stone-300"
    >
      <div className="flex items-start gap-2">
        <details
          className="min-w-0 flex-1"
          onToggle={(event) => {
            if (event.currentTarget.open) box.current?.scrollIntoView?.({ block: "nearest" });
          }}
        >
          <summary className="cursor-pointer">
            <span className={length > MAX_CHAT_MESSAGE_CHARS ? "text-rose-300" : undefined}>
              {t("chat.panel.researchDraft.length", { length: formatNumber(length, 0), limit })}
            </span>
            {t("chat.panel.researchDraft.adds")}
          </summary>
          <div className="mt-1 flex flex-col gap-0.5 text-stone-400">
            <p>{t("chat.panel.researchDraft.about")}</p>
            {prefix !== "" ? (
              <p>
                {t("chat.panel.researchDraft.before")} <code>{prefix}</code>
              </p>
            ) : null}
            {persona ? (
              <p>
                {t("chat.panel.researchDraft.after")} <code>{PERSONA_TAGS[persona]}</code>
              </p>
            ) : null}
            <p>
              {t("chat.panel.researchDraft.mode")}:{" "}
              {t(chatMode === "deep" ? "chat.composer.thorough" : "chat.composer.fast")}
            </p>
            <p>{t(useSearch ? "chat.panel.researchDraft.searchOn" : "chat.panel.researchDraft.searchOff")}</p>
          </div>
        </details>
        <button
          type="button"
          className="shrink-0 rounded border border-stone-700 px-1.5 py-0.5 text-stone-200 hover:bg-white/5"
          onClick={() => useChatStore.getState().discardResearchDraft(tab.id)}
        >
          {t("chat.panel.researchDraft.discard")}
        </button>
      </div>
      <p className="text-stone-200">
        {t("chat.panel.researchDraft.line", {
          symbol: scope.symbol,
          type: scope.assetType,
          n: versionNumber,
        })}
      </p>
      <p className="text-stone-500">{t("chat.panel.researchDraft.note")}</p>
      {tooLong ? (
        <p role="alert" className="text-rose-300">
          {t("chat.panel.tooLong", { limit })}
        </p>
      ) : null}
    </div>
  );
}
