// The side sheet that explains one activity item: its stance, thesis and signals for a decision,
// what the AI read for a data step.
import { useEffect } from "react";
import { scrubVendorNames } from "../../foundation/errors";
import { formatTimeAgo } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import type { ActivityDetailState } from "./detailStore";
import { useActivityDetailStore } from "./index";
import type { ActivityItem } from "./types";

const selectView = (s: ActivityDetailState) => s.view;

const ACTION_CLASS: Record<string, string> = {
  BUY: "text-emerald-400",
  SELL: "text-red-400",
  HOLD: "text-stone-400",
  SKIP: "text-stone-400",
  VETOED: "text-amber-400",
};

const texts = (list: unknown): string[] =>
  Array.isArray(list) ? list.filter((t): t is string => typeof t === "string" && t !== "") : [];

function TextList({ title, lines }: { title: string; lines: readonly string[] }) {
  if (lines.length === 0) return null;
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-stone-400">{title}</h3>
      <ul className="list-disc pl-4">
        {lines.map((line, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: lines may repeat.
          <li key={i}>{scrubVendorNames(line)}</li>
        ))}
      </ul>
    </section>
  );
}

function Body({ item }: { item: ActivityItem }) {
  const t = useT();
  const detail = item.detail && typeof item.detail === "object" ? item.detail : undefined;
  if (detail) {
    const signals = Array.isArray(detail.signals)
      ? detail.signals.filter((s) => s && typeof s === "object" && typeof s.name === "string")
      : [];
    const risks = texts(detail.riskFactors);
    const guards = texts(detail.guardFailures);
    return (
      <div className="flex flex-col gap-3 text-[12px] text-stone-200">
        {detail.stanceLabel ? (
          <p
            data-testid="activity-stance"
            className={`font-semibold ${ACTION_CLASS[detail.action ?? ""] ?? ""}`}
          >
            {scrubVendorNames(detail.stanceLabel)}
          </p>
        ) : null}
        {detail.thesis ? <p>{scrubVendorNames(detail.thesis)}</p> : null}
        <TextList
          title={t("activity.signals")}
          lines={signals.map((s) => `${s.name}: ${s.value} · ${s.source}`)}
        />
        <TextList title={t("activity.risks")} lines={risks} />
        <TextList title={t("activity.guards")} lines={guards} />
      </div>
    );
  }
  if (typeof item.outputPreview === "string" && item.outputPreview !== "") {
    return (
      <section className="text-[12px] text-stone-200">
        <h3 className="mb-1 text-[11px] font-semibold text-stone-400">{t("activity.read")}</h3>
        <pre className="whitespace-pre-wrap break-words rounded bg-stone-900 p-2 font-mono text-[11px]">
          {scrubVendorNames(item.outputPreview)}
        </pre>
      </section>
    );
  }
  return <p className="text-[12px] text-stone-400">{t("activity.noDetail")}</p>;
}

export function ActivityDetailSheet() {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const view = useActivityDetailStore(selectView);
  const open = view.kind !== "closed";

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") useActivityDetailStore.getState().close();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open]);

  if (!open) return null;
  const item = view.kind === "shown" ? view.item : null;
  const title = item?.verb ? scrubVendorNames(item.verb) : t("activity.fallbackTitle");
  return (
    <div className="fixed inset-0 z-50 flex justify-end">
      <div
        data-testid="activity-sheet-backdrop"
        aria-hidden="true"
        className="absolute inset-0 bg-black/50"
        onClick={() => useActivityDetailStore.getState().close()}
      />
      <aside
        role="dialog"
        aria-modal="true"
        aria-label={title}
        data-testid="activity-sheet"
        className="relative flex h-full w-[360px] max-w-full flex-col gap-3 border-l border-stone-800 bg-[#0c0c0f] p-4"
      >
        <h2 className="text-[14px] font-semibold text-stone-100">{title}</h2>
        {item ? (
          <p className="flex items-center gap-2 text-[11px] text-stone-500">
            {item.ticker ? (
              <span className="rounded bg-stone-800 px-1 font-mono text-stone-300">{item.ticker}</span>
            ) : null}
            <time dateTime={item.occurredAt}>{formatTimeAgo(item.occurredAt, locale)}</time>
          </p>
        ) : null}
        <div className="min-h-0 flex-1 overflow-y-auto">
          {view.kind === "loading" ? (
            <p className="text-[12px] text-stone-400">{t("activity.loading")}</p>
          ) : null}
          {item ? <Body item={item} /> : null}
        </div>
        <footer className="text-[10px] text-stone-500">{t("activity.sheetFooter")}</footer>
      </aside>
    </div>
  );
}
