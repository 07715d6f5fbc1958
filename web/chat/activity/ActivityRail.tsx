// The "AI Activity" rail: the feed newest first, paged in as the list scrolls down.
import {
  Activity,
  Briefcase,
  Calendar,
  ChartLine,
  Check,
  EyeOff,
  FileText,
  Filter,
  Flag,
  Folder,
  Globe,
  Landmark,
  Layers,
  Loader2,
  type LucideIcon,
  Newspaper,
  Search,
  Sparkles,
  TriangleAlert,
  UserCheck,
  X,
} from "lucide-react";
import { type UIEvent, useEffect } from "react";
import { emitAppEvent } from "../../foundation/events";
import { formatTimeAgo } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { useActivityStore } from "./index";
import type { ActivityState } from "./store";
import { type ActivityItem, isLiveActivity } from "./types";

const ICONS: Record<string, LucideIcon> = {
  activity: Activity,
  "chart-line": ChartLine,
  "file-text": FileText,
  calendar: Calendar,
  newspaper: Newspaper,
  layers: Layers,
  "eye-off": EyeOff,
  "user-check": UserCheck,
  landmark: Landmark,
  folder: Folder,
  globe: Globe,
  filter: Filter,
  briefcase: Briefcase,
  flag: Flag,
  search: Search,
};

export const activityIcon = (key: string): LucideIcon => ICONS[key] ?? Activity;

/** How near the bottom of the list a scroll asks for the next page. */
export const LOAD_MORE_WITHIN_PX = 240;

const selectItems = (s: ActivityState) => s.items;
const selectHydrated = (s: ActivityState) => s.hydrated;
const selectLoading = (s: ActivityState) => s.loading;

function StatusMark({ status }: { status: string }) {
  if (status === "running")
    return <Loader2 size={12} className="animate-spin text-sky-300" aria-label={status} />;
  if (status === "done") return <Check size={12} className="text-emerald-400" aria-label={status} />;
  if (status === "vetoed") return <TriangleAlert size={12} className="text-amber-400" aria-label={status} />;
  if (status === "failed") return <X size={12} className="text-red-400" aria-label={status} />;
  return null;
}

function Row({ item, locale }: { item: ActivityItem; locale: string }) {
  const Icon = activityIcon(item.icon);
  const open = () => {
    if (!item.seen) useActivityStore.getState().markSeen(item.id);
    if (isLiveActivity(item)) emitAppEvent("zuvo:open-activity-detail", { activity: item });
    else emitAppEvent("zuvo:open-activity-detail", { activityId: item.id });
  };
  const tint = item.seen ? "" : "bg-sky-950/40";
  const frame = item.kind === "decision" ? "border border-amber-700/60" : "border border-transparent";
  return (
    <li>
      <button
        type="button"
        data-testid="activity-row"
        data-status={item.status}
        className={`flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-[12px] text-stone-200 hover:bg-white/5 ${tint} ${frame}`}
        onClick={open}
      >
        <Icon size={13} className="shrink-0 text-stone-400" aria-hidden="true" />
        <span className="min-w-0 flex-1 truncate">{item.verb}</span>
        {item.ticker ? (
          <span className="rounded bg-stone-800 px-1 font-mono text-[10px] text-stone-300">
            {item.ticker}
          </span>
        ) : null}
        <StatusMark status={item.status} />
        <time dateTime={item.occurredAt} className="shrink-0 text-[10px] text-stone-500">
          {formatTimeAgo(item.occurredAt, locale)}
        </time>
      </button>
    </li>
  );
}

export function ActivityRail({ embedded = false }: { embedded?: boolean }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const items = useActivityStore(selectItems);
  const hydrated = useActivityStore(selectHydrated);
  const loading = useActivityStore(selectLoading);
  const running = items.some((i) => i.status === "running");

  useEffect(() => {
    void useActivityStore.getState().hydrate();
  }, []);

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    const el = event.currentTarget;
    if (el.scrollHeight - el.scrollTop - el.clientHeight <= LOAD_MORE_WITHIN_PX) {
      void useActivityStore.getState().loadMore();
    }
  };

  return (
    <section className="flex h-full min-h-0 flex-col bg-[#0c0c0f]" aria-label={t("activity.title")}>
      {embedded ? null : (
        <header className="flex items-center gap-2 border-b border-stone-800 px-3 py-2">
          <span className="relative">
            <Sparkles size={14} className="text-sky-300" aria-hidden="true" />
            {running ? (
              <span
                data-testid="activity-pulse"
                className="absolute -right-0.5 -top-0.5 h-1.5 w-1.5 animate-pulse rounded-full bg-sky-400"
              />
            ) : null}
          </span>
          <h2 className="text-[12px] font-semibold text-stone-100">{t("activity.title")}</h2>
          <span className="flex-1 text-[11px] text-stone-500">
            {running ? t("activity.working") : t("activity.onDemand")}
          </span>
          <button
            type="button"
            aria-label={t("activity.hide")}
            title={t("activity.hide")}
            className="rounded p-0.5 text-stone-500 hover:bg-white/5 hover:text-stone-200"
            onClick={() => useLayoutStore.getState().toggleActivityRail()}
          >
            <X size={13} aria-hidden="true" />
          </button>
        </header>
      )}
      <div data-testid="activity-list" className="min-h-0 flex-1 overflow-y-auto p-1" onScroll={onScroll}>
        {items.length > 0 ? (
          <ul className="flex flex-col gap-0.5">
            {items.map((item) => (
              <Row key={item.id} item={item} locale={locale} />
            ))}
          </ul>
        ) : hydrated && !loading ? (
          <div className="px-3 py-6 text-center text-[12px] text-stone-400">
            <p className="text-stone-200">{t("activity.emptyTitle")}</p>
            <p className="mt-1">{t("activity.emptyHint")}</p>
          </div>
        ) : null}
        {loading ? <p className="px-3 py-2 text-[11px] text-stone-500">{t("activity.loading")}</p> : null}
      </div>
      <footer className="border-t border-stone-800 px-3 py-1.5 text-[10px] text-stone-500">
        {t("activity.footer")}
      </footer>
    </section>
  );
}
