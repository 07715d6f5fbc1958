// The brokerage connect card and the broker chips: linking in the system browser, the linked
// accounts grouped by broker with their state, and sync and disconnect.
import { Loader2, Lock, ShieldCheck } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { formatCurrency } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { masked } from "../panel/money";
import { BROKER_CATALOG, findBrokerLogo, type LogoMap, linkPill, resolveBrokerBrand } from "./catalog";
import type { BrokerageStore } from "./store";
import type { BrokerageAccount } from "./types";

export const BANNER_MS = 8_000;
const CHIP_STEP_MS = 45;

export function BrokerLogo({
  name,
  slug,
  logos,
  size,
}: {
  name: string;
  slug?: string;
  logos: LogoMap;
  size: 18 | 32;
}) {
  const brand = resolveBrokerBrand(name, logos, slug);
  const [failed, setFailed] = useState(false);
  const box = { width: size, height: size };
  if (brand.logo && !failed) {
    return <img src={brand.logo} alt="" style={box} className="rounded" onError={() => setFailed(true)} />;
  }
  return (
    <span
      style={box}
      className={`inline-flex items-center justify-center rounded text-[9px] font-semibold ${brand.chip}`}
    >
      {brand.initials}
    </span>
  );
}

export function BrokerChips({
  logos,
  onMore,
  moreText,
}: {
  logos: LogoMap;
  onMore?: () => void;
  moreText?: string;
}) {
  const t = useT();
  return (
    <div data-testid="broker-chips" className="flex flex-wrap gap-1.5">
      {BROKER_CATALOG.map((b, i) => {
        const logo = findBrokerLogo(b.slug, logos);
        return (
          <span
            key={b.slug}
            className="zuvo-portfolio-section flex items-center gap-1 rounded-full border border-zinc-800 px-2 py-0.5 text-[11px] text-zinc-300"
            style={{ animationDelay: `${i * CHIP_STEP_MS}ms` }}
          >
            {logo ? (
              <BrokerLogo name={b.name} slug={b.slug} logos={logos} size={18} />
            ) : (
              <span className={`rounded px-1 text-[9px] font-semibold ${b.chip}`}>{b.initials}</span>
            )}
            {b.name}
          </span>
        );
      })}
      <button
        type="button"
        onClick={onMore}
        disabled={!onMore}
        className="rounded-full border border-dashed border-zinc-700 px-2 py-0.5 text-[11px] text-zinc-400 hover:text-zinc-200"
      >
        {moreText ?? t("brokerage.card.moreBrokers")}
      </button>
    </div>
  );
}

const ACCOUNT_TYPES: Record<string, TranslationKey> = {
  individual: "brokerage.accountType.individual",
  paper: "brokerage.accountType.paper",
  margin: "brokerage.accountType.margin",
  cash: "brokerage.accountType.cash",
  "roth ira": "brokerage.accountType.rothIra",
};

/** The accounts grouped by broker name, in arrival order. */
export function groupByBroker(
  accounts: readonly BrokerageAccount[],
): { name: string; accounts: BrokerageAccount[] }[] {
  const groups = new Map<string, BrokerageAccount[]>();
  for (const a of accounts) {
    const list = groups.get(a.brokerName);
    if (list) list.push(a);
    else groups.set(a.brokerName, [a]);
  }
  return [...groups].map(([name, list]) => ({ name, accounts: list }));
}

export function ConnectCard({
  store,
  now = Date.now,
  confirm = (message: string) => window.confirm(message),
  onConnectClicked,
}: {
  store: BrokerageStore;
  now?: () => number;
  confirm?: (message: string) => boolean;
  onConnectClicked?: () => void;
}) {
  const t = useT();
  const status = store((s) => s.status);
  const accounts = store((s) => s.accounts);
  const loading = store((s) => s.loading);
  const connecting = store((s) => s.connecting);
  const awaiting = store((s) => s.awaitingReturn);
  const error = store((s) => s.error);
  const logos = store((s) => s.brokerLogos);
  const justConnectedAt = store((s) => s.justConnectedAt);
  const busy = connecting || awaiting;
  const connected = status?.connected === true;

  useEffect(() => {
    const s = store.getState();
    s.init();
    void s.refreshStatus();
  }, [store]);

  const [banner, setBanner] = useState(false);
  useEffect(() => {
    if (justConnectedAt === null) return;
    setBanner(true);
    const timer = setTimeout(() => setBanner(false), BANNER_MS);
    return () => clearTimeout(timer);
  }, [justConnectedAt]);

  const synced = useRef(false);
  useEffect(() => {
    if (synced.current || !connected || accounts.length > 0 || loading) return;
    synced.current = true;
    void store.getState().sync();
  }, [connected, accounts.length, loading, store]);

  const connect = () => {
    onConnectClicked?.();
    void store.getState().connect();
  };
  const busyText = awaiting ? t("brokerage.card.waiting") : t("brokerage.card.connecting");
  const busyLabel = (
    <>
      <Loader2 size={12} className="animate-spin" aria-hidden="true" />
      {busyText}
    </>
  );

  return (
    <div data-testid="connect-card" className="rounded border border-zinc-800 bg-zinc-900/40 p-3 text-xs">
      {banner && (
        <p data-testid="connect-banner" className="mb-2 text-green-400">
          {t("brokerage.card.banner")}
        </p>
      )}
      {!connected ? (
        <>
          <div className="flex items-center justify-between">
            <h3 className="text-sm font-semibold text-zinc-100">{t("brokerage.card.title")}</h3>
            <span className="rounded-full border border-zinc-700 px-2 text-[10px] text-zinc-400">
              {t("brokerage.card.notConnected")}
            </span>
          </div>
          <p className="mt-1 text-zinc-400">{t("brokerage.card.subtitle")}</p>
          <div className="mt-2">
            <BrokerChips logos={logos} onMore={busy ? undefined : connect} />
          </div>
          <button
            type="button"
            data-testid="connect-broker"
            disabled={busy}
            onClick={connect}
            className="mt-3 inline-flex items-center gap-1.5 rounded bg-amber-500/90 px-3 py-1.5 font-medium text-zinc-950 hover:bg-amber-400 disabled:opacity-60"
          >
            {busy ? busyLabel : t("brokerage.card.connect")}
          </button>
          <p className="mt-2 flex flex-wrap items-center gap-2 text-[10px] text-zinc-500">
            <Lock size={10} aria-hidden="true" />
            {t("brokerage.card.trustEncrypted")} · {t("brokerage.card.trustSoc")} ·{" "}
            {t("brokerage.card.trustReadOnly")}
          </p>
          <p className="text-[10px] text-zinc-500">{t("brokerage.card.trustNote")}</p>
        </>
      ) : (
        <ConnectedBody
          store={store}
          now={now}
          confirm={confirm}
          onConnect={connect}
          busy={busy}
          busyLabel={busyLabel}
        />
      )}
      {error && (
        <p data-testid="brokerage-error" role="alert" className="mt-2 text-red-400">
          {error}
        </p>
      )}
    </div>
  );
}

function ConnectedBody({
  store,
  now,
  confirm,
  onConnect,
  busy,
  busyLabel,
}: {
  store: BrokerageStore;
  now: () => number;
  confirm: (message: string) => boolean;
  onConnect: () => void;
  busy: boolean;
  busyLabel: React.ReactNode;
}) {
  const t = useT();
  const status = store((s) => s.status);
  const accounts = store((s) => s.accounts);
  const loading = store((s) => s.loading);
  const logos = store((s) => s.brokerLogos);
  const count = status?.accountCount ?? accounts.length;
  const pill = linkPill(accounts, status?.lastSyncedAt, now());
  const groups = groupByBroker(accounts);
  const syncedAt = status?.lastSyncedAt ? new Date(status.lastSyncedAt) : null;
  const pillText =
    pill === "needs-refresh"
      ? t("brokerage.card.needsRefresh")
      : pill === "up-to-date"
        ? t("brokerage.card.upToDate", {
            time: syncedAt && Number.isFinite(syncedAt.getTime()) ? syncedAt.toTimeString().slice(0, 5) : "—",
          })
        : t("brokerage.card.justConnected");
  return (
    <>
      <div className="flex items-center justify-between">
        <h3 className="text-sm font-semibold text-zinc-100">
          {t(count === 1 ? "brokerage.card.connectedOne" : "brokerage.card.connectedMany")}
        </h3>
        <span
          data-testid="link-pill"
          data-pill={pill}
          className={`rounded-full border px-2 text-[10px] ${
            pill === "needs-refresh"
              ? "border-orange-600/60 text-orange-400"
              : "border-green-700/60 text-green-400"
          }`}
        >
          {pillText}
        </span>
      </div>
      <p className="mt-1 text-zinc-400">{t("brokerage.card.readOnlySubtitle")}</p>
      {groups.length === 0 ? (
        <div className="mt-2">
          <p className="mb-2 flex items-center gap-1 text-zinc-400">
            {loading && <Loader2 size={12} className="animate-spin" aria-hidden="true" />}
            {t("brokerage.card.fetching")}
          </p>
          <BrokerChips logos={logos} />
        </div>
      ) : (
        <ul className="mt-2 flex flex-col gap-1.5">
          {groups.map((g) => {
            const first = g.accounts[0]!;
            const type = first.accountType ? ACCOUNT_TYPES[first.accountType.toLowerCase()] : undefined;
            const detail = [
              type ? t(type) : first.accountType,
              g.accounts.length === 1
                ? first.accountNumberMasked
                : t("brokerage.card.accounts", { count: g.accounts.length }),
            ]
              .filter(Boolean)
              .join(" · ");
            const total = g.accounts.reduce(
              (sum, a) => sum + (Number.isFinite(a.totalValue) ? (a.totalValue as number) : 0),
              0,
            );
            const hasValue = g.accounts.some((a) => typeof a.totalValue === "number");
            return (
              <li key={g.name} data-testid={`broker-group-${g.name}`} className="flex items-center gap-2">
                <BrokerLogo name={g.name} slug={first.brokerSlug} logos={logos} size={32} />
                <div className="flex-1">
                  <div className="flex items-center gap-1.5 text-zinc-100">
                    {g.name}
                    <span
                      title={t("brokerage.card.readOnlyTip")}
                      className="flex items-center gap-0.5 text-[10px] text-zinc-500"
                    >
                      <ShieldCheck size={10} aria-hidden="true" />
                      {t("brokerage.card.readOnlyBadge")}
                    </span>
                  </div>
                  <div className="text-[10px] text-zinc-500">{detail}</div>
                </div>
                <span {...masked("text-zinc-200")}>
                  {hasValue ? formatCurrency(total, first.currency || "USD") : t("brokerage.card.noHoldings")}
                </span>
              </li>
            );
          })}
        </ul>
      )}
      <div className="mt-3 flex flex-wrap gap-2">
        <button
          type="button"
          disabled={busy}
          onClick={onConnect}
          className="inline-flex items-center gap-1 rounded border border-zinc-700 px-2 py-1 hover:bg-zinc-800"
        >
          {busy ? busyLabel : t("brokerage.card.connectAnother")}
        </button>
        <button
          type="button"
          data-testid="brokerage-sync"
          disabled={loading}
          onClick={() => void store.getState().sync()}
          className="rounded border border-zinc-700 px-2 py-1 hover:bg-zinc-800 disabled:opacity-50"
        >
          {t("brokerage.card.syncNow")}
        </button>
        <button
          type="button"
          title={t("brokerage.card.disconnectTip")}
          onClick={() => {
            if (confirm(t("brokerage.card.confirmDisconnect"))) void store.getState().disconnect();
          }}
          className="rounded border border-zinc-800 px-2 py-1 text-red-400 hover:bg-zinc-800"
        >
          {t("brokerage.card.disconnect")}
        </button>
      </div>
      <p className="mt-2 text-[10px] text-zinc-500">{t("brokerage.card.readOnlySubtitle")}</p>
    </>
  );
}
