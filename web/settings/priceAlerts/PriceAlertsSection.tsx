// "Price Alerts": the alerts the assistant made on the service, cancelled one by one, all
// triggered at once, or all of one symbol at once.
import { ArrowDownRight, ArrowUpRight, Bell, Loader2, TrendingDown, TrendingUp, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { priceAlertsApi } from "../../alerts";
import type { PriceAlertsApi } from "../../alerts/priceAlerts";
import type { PriceAlert, PriceAlertCondition, PriceAlertLimits } from "../../alerts/types";
import { errorMessage } from "../../foundation/errors";
import { useLocalized } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";

type Texts = { en: string; es: string; de: string; fr: string };

const CONDITION: Readonly<
  Record<PriceAlertCondition, { icon: typeof TrendingUp; text: (t: string) => Texts }>
> = {
  ABOVE: {
    icon: ArrowUpRight,
    text: (t) => ({
      en: `crosses above $${t}`,
      es: `supera los $${t}`,
      de: `steigt über $${t}`,
      fr: `passe au-dessus de $${t}`,
    }),
  },
  BELOW: {
    icon: ArrowDownRight,
    text: (t) => ({
      en: `drops below $${t}`,
      es: `cae por debajo de $${t}`,
      de: `fällt unter $${t}`,
      fr: `passe sous $${t}`,
    }),
  },
  CHANGE_PCT_ABOVE: {
    icon: TrendingUp,
    text: (t) => ({
      en: `up more than ${t}% on the day`,
      es: `sube más de un ${t}% en el día`,
      de: `mehr als ${t}% im Tagesplus`,
      fr: `en hausse de plus de ${t}% sur la journée`,
    }),
  },
  CHANGE_PCT_BELOW: {
    icon: TrendingDown,
    text: (t) => ({
      en: `down more than ${t}% on the day`,
      es: `baja más de un ${t}% en el día`,
      de: `mehr als ${t}% im Tagesminus`,
      fr: `en baisse de plus de ${t}% sur la journée`,
    }),
  },
};

const TEXT = {
  heading: { en: "Price Alerts", es: "Alertas de precio", de: "Kursalarme", fr: "Alertes de prix" },
  unlimited: { en: "Unlimited", es: "Ilimitadas", de: "Unbegrenzt", fr: "Illimitées" },
  active: { en: "active", es: "activas", de: "aktiv", fr: "actives" },
  cancelTriggered: {
    en: "Cancel all triggered",
    es: "Cancelar todas las disparadas",
    de: "Alle ausgelösten stornieren",
    fr: "Annuler toutes les déclenchées",
  },
  cancelAll: { en: "Cancel all", es: "Cancelar todas", de: "Alle stornieren", fr: "Tout annuler" },
  triggeredFeed: {
    en: "triggered alerts in your feed",
    es: "alertas disparadas en tu feed",
    de: "ausgelöste Alarme in deinem Feed",
    fr: "alertes déclenchées dans votre fil",
  },
  alerts: { en: "alerts", es: "alertas", de: "Alarme", fr: "alertes" },
  cancelOne: { en: "Cancel alert", es: "Cancelar alerta", de: "Alarm stornieren", fr: "Annuler l’alerte" },
  loadFailed: {
    en: "Failed to load alerts",
    es: "No se pudieron cargar las alertas",
    de: "Alarme konnten nicht geladen werden",
    fr: "Impossible de charger les alertes",
  },
  cancelFailed: {
    en: "Failed to cancel alert",
    es: "No se pudo cancelar la alerta",
    de: "Alarm konnte nicht storniert werden",
    fr: "Impossible d’annuler l’alerte",
  },
  bulkFailed: {
    en: "Bulk cancel failed",
    es: "Falló la cancelación masiva",
    de: "Sammelstornierung fehlgeschlagen",
    fr: "Échec de l’annulation groupée",
  },
  empty: {
    en: "No active alerts.",
    es: "No hay alertas activas.",
    de: "Keine aktiven Alarme.",
    fr: "Aucune alerte active.",
  },
  trySaying: { en: "Try saying", es: "Prueba a decir", de: "Sag zum Beispiel", fr: "Essayez de dire" },
  example: {
    en: "alert me if AAPL hits 200",
    es: "avísame si AAPL llega a 200",
    de: "benachrichtige mich, wenn AAPL 200 erreicht",
    fr: "préviens-moi si AAPL atteint 200",
  },
  inChat: {
    en: "in the chat to create one.",
    es: "en el chat para crear una.",
    de: "im Chat, um einen anzulegen.",
    fr: "dans le chat pour en créer une.",
  },
  confirmTriggered: {
    en: "Cancel all triggered alerts?",
    es: "¿Cancelar todas las alertas disparadas?",
    de: "Alle ausgelösten Alarme stornieren?",
    fr: "Annuler toutes les alertes déclenchées ?",
  },
  willCancel: { en: "This will cancel", es: "Esto cancelará", de: "Damit werden", fr: "Cela annulera" },
  noLongerFire: {
    en: ". The alerts will no longer fire. This cannot be undone.",
    es: ". Las alertas dejarán de dispararse. No se puede deshacer.",
    de: " storniert. Die Alarme lösen nicht mehr aus. Das lässt sich nicht rückgängig machen.",
    fr: ". Les alertes ne se déclencheront plus. Action irréversible.",
  },
  keep: { en: "Keep", es: "Mantener", de: "Behalten", fr: "Conserver" },
  cancel: { en: "Cancel", es: "Cancelar", de: "Stornieren", fr: "Annuler" },
  triggeredAlert: {
    en: "triggered alert",
    es: "alerta disparada",
    de: "ausgelöster Alarm",
    fr: "alerte déclenchée",
  },
  triggeredAlerts: {
    en: "triggered alerts",
    es: "alertas disparadas",
    de: "ausgelöste Alarme",
    fr: "alertes déclenchées",
  },
  alertsOn: { en: "alerts on", es: "alertas de", de: "Alarme zu", fr: "alertes sur" },
} as const;

const symbolTitle = (symbol: string): Texts => ({
  en: `Cancel all ${symbol} alerts?`,
  es: `¿Cancelar todas las alertas de ${symbol}?`,
  de: `Alle ${symbol}-Alarme stornieren?`,
  fr: `Annuler toutes les alertes ${symbol} ?`,
});

type PendingBulk = { kind: "triggered"; count: number } | { kind: "symbol"; symbol: string; count: number };

export function PriceAlertsSection({ api = priceAlertsApi }: { api?: PriceAlertsApi }) {
  const { L, lang } = useLocalized();
  const [alerts, setAlerts] = useState<PriceAlert[]>([]);
  const [triggered, setTriggered] = useState<PriceAlert[]>([]);
  const [limits, setLimits] = useState<PriceAlertLimits | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  // A failed cancel shows above the list and leaves it in place; `error` is the failed load.
  const [actionError, setActionError] = useState<string | null>(null);
  const [cancelling, setCancelling] = useState<string | null>(null);
  const [pending, setPending] = useState<PendingBulk | null>(null);
  const [bulkBusy, setBulkBusy] = useState(false);
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const load = useCallback(async () => {
    setError(null);
    setLoading(true);
    try {
      const [list, unread, limit] = await Promise.all([
        api.fetchPriceAlerts(),
        api.fetchTriggeredUnreadAlerts(),
        api.fetchPriceAlertLimits(),
      ]);
      if (!alive.current) return;
      setAlerts(list);
      setTriggered(unread);
      setLimits(limit);
    } catch (failure) {
      if (alive.current) setError(errorMessage(failure, L(TEXT.loadFailed)));
    } finally {
      if (alive.current) setLoading(false);
    }
  }, [api, L]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: read once when the section opens, not again on a language change.
  useEffect(() => {
    void load();
  }, [api]);

  const cancelOne = async (id: string) => {
    setCancelling(id);
    setActionError(null);
    try {
      await api.deletePriceAlert(id);
    } catch (failure) {
      if (alive.current) {
        setActionError(errorMessage(failure, L(TEXT.cancelFailed)));
        setCancelling(null);
      }
      return;
    }
    if (!alive.current) return;
    setAlerts((current) => current.filter((a) => a.id !== id));
    try {
      const limit = await api.fetchPriceAlertLimits();
      if (alive.current) setLimits(limit);
    } catch (failure) {
      // The alert is cancelled; only the badge's count is unknown now, so it is hidden.
      console.warn("[PriceAlerts] Re-reading the limits after a cancel failed:", errorMessage(failure));
      if (alive.current) setLimits(null);
    } finally {
      if (alive.current) setCancelling(null);
    }
  };

  const confirmBulk = async () => {
    if (!pending) return;
    setBulkBusy(true);
    setActionError(null);
    try {
      await api.deletePriceAlertsBulk(
        pending.kind === "triggered" ? { status: "TRIGGERED" } : { symbol: pending.symbol },
      );
      if (alive.current) await load();
    } catch (failure) {
      if (alive.current) setActionError(errorMessage(failure, L(TEXT.bulkFailed)));
    } finally {
      if (alive.current) {
        setBulkBusy(false);
        setPending(null);
      }
    }
  };

  const bySymbol = new Map<string, number>();
  for (const alert of alerts) bySymbol.set(alert.symbol, (bySymbol.get(alert.symbol) ?? 0) + 1);
  const seen = new Set<string>();
  const pendingLabel = pending
    ? pending.kind === "triggered"
      ? `${pending.count} ${L(pending.count === 1 ? TEXT.triggeredAlert : TEXT.triggeredAlerts)}`
      : `${pending.count} ${L(TEXT.alertsOn)} ${pending.symbol}`
    : "";
  const number = (value: number) => value.toLocaleString(lang);

  return (
    <section
      data-testid="settings-price-alerts"
      className="flex flex-col gap-3 border-t border-zinc-800 pt-5"
    >
      <div className="flex items-center gap-2">
        <h2 className="flex items-center gap-2 text-sm font-semibold text-zinc-100">
          <Bell className="h-4 w-4 text-[#d4a847]" aria-hidden="true" />
          {L(TEXT.heading)}
        </h2>
        {limits && (
          <span
            data-testid="price-alert-limits"
            className="rounded bg-zinc-800 px-1.5 py-0.5 text-[11px] text-zinc-300"
          >
            {limits.isUnlimited
              ? L(TEXT.unlimited)
              : `${limits.activeCount}/${limits.limit} ${L(TEXT.active)}`}
          </span>
        )}
      </div>
      <div data-testid="bulk-cancel-toolbar" className="flex flex-wrap gap-2">
        {!loading && !error && triggered.length > 0 && (
          <button
            type="button"
            data-testid="bulk-cancel-triggered"
            title={`${L(TEXT.cancelAll)} ${triggered.length} ${L(TEXT.triggeredFeed)}`}
            onClick={() => setPending({ kind: "triggered", count: triggered.length })}
            className="rounded border border-zinc-700 px-2.5 py-1 text-xs text-zinc-200 hover:bg-zinc-800"
          >
            {L(TEXT.cancelTriggered)} ({triggered.length})
          </button>
        )}
      </div>
      {actionError && (
        <p role="alert" className="text-xs text-red-400">
          {actionError}
        </p>
      )}
      {loading ? (
        <Loader2 className="h-4 w-4 animate-spin text-zinc-500" aria-label="…" />
      ) : error ? (
        <p role="alert" className="text-xs text-red-400">
          {error}
        </p>
      ) : alerts.length === 0 ? (
        <div className="text-sm text-zinc-400">
          <p>{L(TEXT.empty)}</p>
          <p className="text-xs text-zinc-500">
            {L(TEXT.trySaying)} “{L(TEXT.example)}” {L(TEXT.inChat)}
          </p>
        </div>
      ) : (
        <ul className="flex flex-col divide-y divide-zinc-800 rounded-lg border border-zinc-800">
          {alerts.map((alert) => {
            const count = bySymbol.get(alert.symbol) ?? 0;
            const firstOfSymbol = !seen.has(alert.symbol);
            seen.add(alert.symbol);
            const condition = CONDITION[alert.condition];
            const Icon = condition.icon;
            return (
              <li key={alert.id} data-testid="price-alert-row" className="flex items-start gap-3 px-3 py-2">
                <div className="min-w-0 flex-1">
                  <div className="flex flex-wrap items-center gap-2">
                    <span className="text-sm font-semibold text-zinc-100">{alert.symbol}</span>
                    <span className="text-[10px] text-zinc-500">{alert.assetType.toUpperCase()}</span>
                    {firstOfSymbol && count >= 2 && (
                      <button
                        type="button"
                        data-testid={`bulk-cancel-symbol-${alert.symbol}`}
                        title={`${L(TEXT.cancelAll)} ${count} ${alert.symbol} ${L(TEXT.alerts)}`}
                        onClick={() => setPending({ kind: "symbol", symbol: alert.symbol, count })}
                        className="rounded border border-zinc-700 px-1.5 text-[11px] text-zinc-300 hover:bg-zinc-800"
                      >
                        {L(TEXT.cancelAll)} {count}
                      </button>
                    )}
                  </div>
                  <div className="flex items-center gap-1 text-xs text-zinc-300">
                    <Icon className="h-3.5 w-3.5 text-zinc-500" aria-hidden="true" />
                    {L(condition.text(number(alert.threshold)))}
                  </div>
                  {alert.note && <p className="text-xs text-zinc-500">{alert.note}</p>}
                </div>
                <button
                  type="button"
                  title={L(TEXT.cancelOne)}
                  aria-label={L(TEXT.cancelOne)}
                  disabled={cancelling === alert.id}
                  onClick={() => void cancelOne(alert.id)}
                  className="rounded p-1 text-zinc-500 hover:bg-zinc-800 hover:text-zinc-200"
                >
                  {cancelling === alert.id ? (
                    <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />
                  ) : (
                    <X className="h-3.5 w-3.5" aria-hidden="true" />
                  )}
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <Modal
        open={pending !== null}
        onClose={() => !bulkBusy && setPending(null)}
        title={pending?.kind === "symbol" ? L(symbolTitle(pending.symbol)) : L(TEXT.confirmTriggered)}
        size="sm"
        testId="bulk-cancel-confirm"
      >
        <div className="flex flex-col gap-4 p-4">
          <p className="text-sm text-zinc-300">
            {L(TEXT.willCancel)} {pendingLabel}
            {L(TEXT.noLongerFire)}
          </p>
          <div className="flex justify-end gap-2">
            <button
              type="button"
              disabled={bulkBusy}
              onClick={() => setPending(null)}
              className="rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-200 hover:bg-zinc-800"
            >
              {L(TEXT.keep)}
            </button>
            <button
              type="button"
              data-testid="bulk-cancel-confirm-button"
              disabled={bulkBusy}
              onClick={() => void confirmBulk()}
              className="inline-flex items-center gap-1.5 rounded bg-red-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-red-500 disabled:opacity-50"
            >
              {bulkBusy && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />}
              {L(TEXT.cancel)} {pending?.count ?? 0} {L(TEXT.alerts)}
            </button>
          </div>
        </div>
      </Modal>
    </section>
  );
}
