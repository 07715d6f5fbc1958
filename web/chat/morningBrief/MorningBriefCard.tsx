// The dashboard's morning brief: the latest brief of the signed-in user, the way to switch it on or
// write it now, and the hand-over of its text to a chat tab.
import { RefreshCw, Sparkles } from "lucide-react";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useAuthStore } from "../../session/authStore";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { AnswerMarkdown } from "../panel/markdown";
import { sendToNewChatTab } from "../widgetAi/handoff";
import { type BriefApi, briefApi } from "./api";
import {
  type Brief,
  briefMarkdown,
  briefTime,
  briefZone,
  discussMessage,
  isBriefOn,
  writtenAtText,
} from "./brief";
import { useMorningBrief } from "./useMorningBrief";

const DISCUSS_LABEL = "Morning Brief";

function BriefList({ heading, items }: { heading: string; items: readonly string[] }) {
  if (items.length === 0) return null;
  return (
    <div>
      <div className="text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">{heading}</div>
      <ul className="mt-0.5 list-disc pl-4 text-[12px] text-zinc-300">
        {items.map((item, index) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: the list is redrawn whole with each brief.
          <li key={index}>{item}</li>
        ))}
      </ul>
    </div>
  );
}

function StructuredBrief({ brief }: { brief: Brief }) {
  const t = useT();
  return (
    <div className="flex flex-col gap-2" data-testid="brief-structured">
      {(brief.title || brief.summary) && (
        <div className="rounded border border-zinc-800 bg-zinc-900/60 p-2">
          {brief.title && <div className="text-[13px] font-semibold text-zinc-100">{brief.title}</div>}
          {brief.summary && <p className="mt-0.5 text-[12px] text-zinc-300">{brief.summary}</p>}
        </div>
      )}
      <BriefList heading={t("morningBrief.keyPoints")} items={brief.bullets} />
      <BriefList heading={t("morningBrief.whatToWatch")} items={brief.whatToWatch} />
    </div>
  );
}

export function MorningBriefCard({ api = briefApi }: { api?: BriefApi }) {
  const t = useT();
  const uiLocale = useLocaleStore((s) => s.locale);
  const account = useAuthStore((s) => (s.isAuthenticated ? (s.user?.id ?? "") : null));
  const { state, refresh, generate, enable } = useMorningBrief({ api, account, t, uiLocale });
  if (account === null) return null;

  const { brief, config, loading, error, emptyWatchlist } = state;
  const shown = brief && !brief.empty ? brief : null;
  const markdown = shown ? briefMarkdown(shown) : "";
  const written = shown ? writtenAtText(shown.writtenAt, uiLocale) : null;
  const on = isBriefOn(config);

  const discuss = () => {
    const text = markdown || t("morningBrief.noContent");
    sendToNewChatTab(
      DISCUSS_LABEL,
      discussMessage(text, t("morningBrief.discussIntro"), t("morningBrief.discussAsk")),
    );
  };

  const button = "rounded border border-zinc-700 px-2 py-0.5 text-[11px] text-zinc-200 hover:bg-zinc-800";
  return (
    <div className="flex h-full flex-col text-sm" data-testid="morning-brief">
      <div className="flex items-center gap-2 border-b border-zinc-800 px-3 py-1.5">
        <Sparkles size={13} className="text-amber-300" aria-hidden="true" />
        <span className="font-semibold text-zinc-100">{t("dashboard.widget.morning-brief-inline")}</span>
        {written && (
          <span className="text-[11px] text-zinc-500" data-testid="brief-written">
            {written}
          </span>
        )}
        <button
          type="button"
          className="ml-auto rounded p-0.5 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
          title={t("morningBrief.refresh")}
          aria-label={t("morningBrief.refresh")}
          onClick={() => void refresh()}
        >
          <RefreshCw size={12} className={loading ? "animate-spin" : ""} aria-hidden="true" />
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-3">
        {error && (
          <p role="alert" className="mb-2 text-[12px] text-rose-300">
            {error}
          </p>
        )}
        {loading && !brief ? (
          <div className="flex flex-col gap-2" aria-hidden="true">
            {[0, 1, 2].map((line) => (
              <div
                key={line}
                data-testid="brief-placeholder"
                className="h-3 animate-pulse rounded bg-zinc-800"
              />
            ))}
          </div>
        ) : brief?.empty ? (
          <div className="flex flex-col gap-2" data-testid="brief-empty">
            <p className="text-[12px] text-zinc-400">
              {emptyWatchlist
                ? t("morningBrief.emptyWatchlist")
                : on
                  ? t("morningBrief.enabledAt", { time: briefTime(config), zone: briefZone(config) })
                  : t("morningBrief.notEnabled")}
            </p>
            <div className="flex gap-2">
              <button type="button" className={button} onClick={() => void (on ? generate() : enable())}>
                {t(on ? "morningBrief.generateNow" : "morningBrief.enable")}
              </button>
              <button
                type="button"
                className={button}
                onClick={() => useLayoutStore.getState().openSettingsTab()}
              >
                {t("morningBrief.configure")}
              </button>
            </div>
          </div>
        ) : shown ? (
          <div className="flex flex-col gap-2">
            {shown.holdings.length > 0 && (
              <div className="flex flex-wrap items-center gap-1" data-testid="brief-names">
                <span className="text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
                  {t("morningBrief.yourNames")}
                </span>
                {shown.holdings.map((holding) => (
                  <span key={holding.symbol} className="rounded bg-zinc-800 px-1.5 text-[11px] text-zinc-200">
                    {holding.symbol}
                    {holding.quantity > 0 ? ` ×${holding.quantity}` : ""}
                  </span>
                ))}
              </div>
            )}
            {shown.markdown ? (
              <div className="zuvo-answer text-[12px]" data-testid="brief-markdown">
                <AnswerMarkdown text={shown.markdown} streaming={false} />
              </div>
            ) : markdown ? (
              <StructuredBrief brief={shown} />
            ) : (
              <p className="text-[12px] text-zinc-400">{t("morningBrief.noContent")}</p>
            )}
            <button type="button" className={`${button} self-start`} onClick={discuss}>
              {t("morningBrief.discuss")}
            </button>
          </div>
        ) : null}
      </div>
    </div>
  );
}
