// The right-hand alerts drawer: the rules with their state and actions, a documents placeholder and
// the notification inbox. Opening it loads both stores; their failures are the stores' to keep.
import { Bell, FileText, RefreshCw, X } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { useT } from "../foundation/i18n";
import { ErrorRetry } from "../foundation/ui";
import { analyticsMaskProps } from "../telemetry/product";
import { AlertComposer } from "./AlertComposer";
import { AlertRuleRow } from "./AlertRuleRow";
import { sortRulesForDrawer } from "./drawerOrder";
import { useAlertRulesStore, useNotificationInboxStore } from "./index";

type Tab = "alerts" | "documents" | "inbox";

export function AlertsDrawer({ open, onClose }: { open: boolean; onClose: () => void }) {
  if (!open) return null;
  return <OpenDrawer onClose={onClose} />;
}

function OpenDrawer({ onClose }: { onClose: () => void }) {
  const t = useT();
  const [tab, setTab] = useState<Tab>("alerts");
  const [composing, setComposing] = useState(false);
  const unreadRules = useAlertRulesStore((state) => state.unreadTriggeredIds.size);
  const inboxUnread = useNotificationInboxStore((state) => state.unreadCount);

  useEffect(() => {
    useAlertRulesStore
      .getState()
      .load()
      .catch(() => {});
    useNotificationInboxStore
      .getState()
      .load()
      .catch(() => {});
  }, []);

  const count = tab === "inbox" ? inboxUnread : tab === "alerts" ? unreadRules : 0;
  const tabs: [Tab, string][] = [
    ["alerts", t("alerts.drawer.tabAlerts")],
    ["documents", t("alerts.drawer.tabDocuments")],
    ["inbox", t("alerts.drawer.tabInbox")],
  ];
  const icon = "rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100";

  return (
    <div className="fixed inset-0 z-40">
      <button
        type="button"
        aria-label={t("alerts.drawer.close")}
        tabIndex={-1}
        onClick={onClose}
        className="absolute inset-0 bg-black/50 backdrop-blur-sm"
      />
      <aside
        aria-label={t("alerts.drawer.label")}
        data-testid="alerts-drawer"
        {...analyticsMaskProps(
          "absolute top-0 right-0 flex h-full w-[384px] max-w-full flex-col border-l border-zinc-800 bg-zinc-950 text-zinc-100",
        )}
      >
        <header className="flex items-center gap-2 border-b border-zinc-800 px-3 py-2">
          <Bell size={16} aria-hidden="true" />
          <h2 className="text-sm font-semibold">{t("alerts.drawer.title")}</h2>
          {count > 0 ? (
            <span
              data-testid="alerts-drawer-badge"
              className="rounded-full bg-red-600 px-1.5 text-[10px] text-white"
            >
              {count}
            </span>
          ) : null}
          <div className="ml-auto flex gap-1">
            <button
              type="button"
              aria-label={t("alerts.drawer.refresh")}
              title={t("alerts.drawer.refresh")}
              onClick={() => void useAlertRulesStore.getState().refresh()}
              className={icon}
            >
              <RefreshCw size={14} />
            </button>
            <button
              type="button"
              aria-label={t("alerts.drawer.close")}
              title={t("alerts.drawer.close")}
              onClick={onClose}
              className={icon}
            >
              <X size={14} />
            </button>
          </div>
        </header>
        <div role="tablist" className="flex border-b border-zinc-800 text-sm">
          {tabs.map(([id, label]) => (
            <button
              key={id}
              type="button"
              role="tab"
              aria-selected={tab === id}
              onClick={() => setTab(id)}
              className={`flex-1 px-3 py-1.5 ${tab === id ? "border-b-2 border-zinc-100 text-zinc-100" : "text-zinc-500"}`}
            >
              {label}
            </button>
          ))}
        </div>
        <div className="min-h-0 flex-1 overflow-y-auto">
          {tab === "alerts" ? <RulesTab onNew={() => setComposing(true)} /> : null}
          {tab === "documents" ? (
            <div className="flex flex-col items-center gap-2 p-6 text-center text-sm text-zinc-500">
              <FileText size={20} aria-hidden="true" />
              {t("alerts.drawer.documentsPlaceholder")}
            </div>
          ) : null}
          {tab === "inbox" ? <InboxTab /> : null}
        </div>
      </aside>
      <AlertComposer open={composing} onClose={() => setComposing(false)} />
    </div>
  );
}

const barButton = "rounded px-2 py-1 text-xs text-zinc-300 hover:bg-zinc-800";

function RulesTab({ onNew }: { onNew: () => void }) {
  const t = useT();
  const rules = useAlertRulesStore((state) => state.rules);
  const unread = useAlertRulesStore((state) => state.unreadTriggeredIds);
  const isLoaded = useAlertRulesStore((state) => state.isLoaded);
  const sorted = useMemo(() => sortRulesForDrawer(rules, unread), [rules, unread]);
  return (
    <div>
      <div className="flex justify-between border-b border-zinc-800 px-3 py-1.5">
        <button type="button" onClick={onNew} className={barButton}>
          {t("alerts.drawer.newAlert")}
        </button>
        {unread.size > 0 ? (
          <button
            type="button"
            onClick={() => useAlertRulesStore.getState().acknowledgeAll()}
            className={barButton}
          >
            {t("alerts.drawer.markAllRead")}
          </button>
        ) : null}
      </div>
      {!isLoaded ? (
        <div className="p-4 text-sm text-zinc-500">{t("alerts.drawer.loading")}</div>
      ) : sorted.length === 0 ? (
        <div className="p-6 text-center text-sm">
          <div className="text-zinc-300">{t("alerts.drawer.emptyTitle")}</div>
          <div className="text-zinc-500">{t("alerts.drawer.emptyHint")}</div>
        </div>
      ) : (
        sorted.map((rule) => <AlertRuleRow key={rule.id} rule={rule} unread={unread.has(rule.id)} />)
      )}
    </div>
  );
}

function InboxTab() {
  const t = useT();
  const items = useNotificationInboxStore((state) => state.items);
  const unreadCount = useNotificationInboxStore((state) => state.unreadCount);
  const loaded = useNotificationInboxStore((state) => state.loaded);
  const error = useNotificationInboxStore((state) => state.error);
  const retry = () =>
    useNotificationInboxStore
      .getState()
      .load()
      .catch(() => {});
  return (
    <div>
      {unreadCount > 0 ? (
        <div className="flex justify-end border-b border-zinc-800 px-3 py-1.5">
          <button
            type="button"
            onClick={() =>
              useNotificationInboxStore
                .getState()
                .markAllRead()
                .catch(() => {})
            }
            className={barButton}
          >
            {t("alerts.drawer.markAllRead")}
          </button>
        </div>
      ) : null}
      {!loaded && error !== null ? (
        <ErrorRetry error={error} onRetry={retry} testId="inbox-error" />
      ) : !loaded ? (
        <div className="p-4 text-sm text-zinc-500">{t("alerts.drawer.loading")}</div>
      ) : items.length === 0 ? (
        <div className="p-6 text-center text-sm text-zinc-500">{t("alerts.drawer.inboxEmpty")}</div>
      ) : (
        items.map((item) => (
          <div
            key={item.id}
            data-testid="inbox-item"
            data-unread={item.readAt ? undefined : "true"}
            className={`flex flex-col gap-0.5 border-b border-zinc-800 px-3 py-2 text-sm ${item.readAt ? "" : "bg-sky-950/40"}`}
          >
            <div className="flex gap-2 text-[10px] uppercase text-zinc-500">
              <span>{item.category}</span>
              {item.symbol ? <span className="text-zinc-300">{item.symbol}</span> : null}
            </div>
            <div className="text-zinc-100">{item.title}</div>
            <div className="line-clamp-2 text-zinc-400">{item.body}</div>
          </div>
        ))
      )}
    </div>
  );
}
