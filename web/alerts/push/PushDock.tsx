// The foreground pushes, bottom left: newest on top, each with its remaining life as a bar.
import { X } from "lucide-react";
import { useEffect, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { formatTimeAgo } from "../../foundation/format/time";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import {
  isBriefCard,
  isBriefTag,
  type NotificationCard,
  opensDashboard,
  useNotificationCardsStore,
} from "./cardsStore";

export const CARD_SWEEP_MS = 120;

export function PushDock() {
  const items = useNotificationCardsStore((state) => state.items);
  const [now, setNow] = useState(() => Date.now());
  const showing = items.length > 0;

  useEffect(() => {
    if (!showing) return;
    setNow(Date.now());
    const sweep = setInterval(() => {
      const at = Date.now();
      setNow(at);
      const store = useNotificationCardsStore.getState();
      for (const card of store.items) if (card.expiresAt <= at) store.dismiss(card.id);
    }, CARD_SWEEP_MS);
    return () => clearInterval(sweep);
  }, [showing]);

  if (!showing) return null;
  return (
    <section
      aria-live="polite"
      aria-relevant="additions"
      data-testid="push-dock"
      className="pointer-events-none fixed bottom-4 left-4 z-[60] flex flex-col-reverse gap-2"
    >
      {items.map((card) => (
        <PushCard key={card.id} card={card} now={now} />
      ))}
    </section>
  );
}

function PushCard({ card, now }: { card: NotificationCard; now: number }) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const brief = isBriefCard(card.data);
  const share = Math.max(0, card.expiresAt - now) / Math.max(1, card.expiresAt - card.receivedAt);
  const dismiss = () => useNotificationCardsStore.getState().dismiss(card.id);
  const onClick = () => {
    if (brief && opensDashboard(card.data)) {
      useLayoutStore.getState().openDashboardTab();
      requestAnimationFrame(() => emitAppEvent("zuvo:focus-widget", { widget: "morning-brief-inline" }));
    }
    dismiss();
  };
  return (
    // biome-ignore lint/a11y/useSemanticElements: the card holds its own dismiss button, so it cannot be one.
    <div
      role="button"
      tabIndex={0}
      data-testid="push-card"
      onClick={onClick}
      onKeyDown={(event) => {
        if (event.key === "Enter" || event.key === " ") onClick();
      }}
      className={`pointer-events-auto relative w-[380px] max-w-[calc(100vw-48px)] overflow-hidden rounded-lg border border-stone-700 bg-stone-900/95 p-3 text-stone-100 shadow-xl ${brief ? "cursor-pointer" : "cursor-default"}`}
    >
      <div className="flex items-start gap-2">
        <p className="min-w-0 flex-1 truncate font-medium text-sm">{card.title}</p>
        <button
          type="button"
          aria-label={t("pushDock.dismiss")}
          onClick={(event) => {
            event.stopPropagation();
            dismiss();
          }}
          className="rounded p-0.5 text-stone-400 hover:bg-stone-800 hover:text-stone-100"
        >
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      {card.body ? <p className="mt-1 line-clamp-4 text-stone-300 text-xs">{card.body}</p> : null}
      <div className="mt-2 flex items-center gap-2 text-[11px] text-stone-400">
        <span className="rounded bg-stone-800 px-1.5 py-0.5 text-stone-300">
          {t(isBriefTag(card.data) ? "pushDock.brief" : "pushDock.push")}
        </span>
        <span>{formatTimeAgo(card.receivedAt, locale, now)}</span>
        {brief ? <span className="ml-auto text-sky-300">{t("pushDock.openDashboard")}</span> : null}
      </div>
      <div
        data-testid="push-card-life"
        className="absolute bottom-0 left-0 h-[3px] bg-sky-500"
        style={{ width: `${share * 100}%` }}
      />
    </div>
  );
}
