// "Overnight Movers": the user's default watchlist ranked by the day's change, the local list
// standing in when the service's is empty or cannot be read.
import { Plus, RefreshCw } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { formatDecimal } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { fetchDefaultWatchlist, subscribeDefaultWatchlist, useAssetStore } from "../../watchlists";
import type { ServerWatchlist } from "../../watchlists/types";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { type OvernightItem, overnightItem, rankOvernight } from "./overnight";

const fromServer = (list: ServerWatchlist) => list.items.map(overnightItem);

function openItem(item: OvernightItem) {
  try {
    useLayoutStore.getState().openAssetTab({ symbol: item.symbol, name: item.name, type: item.assetType });
  } catch {
    emitAppEvent("zuvo:open-asset", { symbol: item.symbol, type: item.assetType });
  }
}

const quickAdd = () => emitAppEvent("zuvo:open-watchlist-quickadd", {});

function Column({ title, tone, items }: { title: string; tone: string; items: readonly OvernightItem[] }) {
  const locale = useLocaleStore((state) => state.locale);
  return (
    <div className="min-w-0 flex-1">
      <h4 className={`mb-1 text-[10px] uppercase ${tone}`}>{title}</h4>
      {items.length === 0 ? <p className="text-zinc-500">—</p> : null}
      {items.map((item) => {
        const price = item.currentPrice;
        const change = item.dayChangePercent ?? 0;
        return (
          <button
            key={item.symbol}
            type="button"
            data-testid={`overnight-${item.symbol}`}
            className="flex w-full items-center justify-between gap-2 rounded px-1 py-0.5 hover:bg-white/5"
            onClick={() => openItem(item)}
          >
            <span className="truncate font-semibold text-zinc-100">{item.symbol}</span>
            <span className="flex gap-2 tabular-nums">
              <span className="text-zinc-300">
                {price === null ? "—" : formatDecimal(price, locale, Math.abs(price) < 1 ? 4 : 2)}
              </span>
              <span className={change >= 0 ? "text-emerald-400" : "text-rose-400"}>
                {`${change >= 0 ? "+" : "-"}${Math.abs(change).toFixed(2)}%`}
              </span>
            </span>
          </button>
        );
      })}
    </div>
  );
}

export function OvernightMovers() {
  const t = useT();
  const local = useAssetStore((state) => state.watchlist);
  const [served, setServed] = useState<OvernightItem[] | null>(null);
  const [loading, setLoading] = useState(true);
  const [failed, setFailed] = useState(false);

  const load = useCallback(async (force: boolean) => {
    setLoading(true);
    setFailed(false);
    try {
      const list = await fetchDefaultWatchlist(force);
      setServed(list.items.length > 0 ? fromServer(list) : null);
      setLoading(false);
    } catch {
      setLoading(false);
      setFailed(true);
    }
  }, []);

  useEffect(() => {
    void load(false);
    return subscribeDefaultWatchlist((list) => {
      if (list.items.length === 0) return;
      setServed(fromServer(list));
      setLoading(false);
      setFailed(false);
    });
  }, [load]);

  const items =
    served ??
    local.map((asset) =>
      overnightItem({
        symbol: asset.symbol,
        name: asset.name,
        assetType: asset.type,
        currentPrice: asset.price ?? null,
        dayChangePercent: asset.changePercent ?? null,
        currency: asset.currency ?? null,
      }),
    );
  const { winners, losers } = rankOvernight(items);

  // A failed read keeps whatever list is there (the local one at least) behind the notice.
  const failure = failed ? (
    <div className="flex flex-col items-center gap-2 p-3 text-zinc-400" role="alert">
      <p>{t("dashboard.overnight.couldNotLoad")}</p>
      <button
        type="button"
        className="rounded border border-zinc-700 px-2 py-0.5"
        onClick={() => void load(true)}
      >
        {t("dashboard.overnight.retry")}
      </button>
    </div>
  ) : null;

  let body: React.ReactNode;
  if (loading && items.length === 0) {
    body = (
      <div className="flex gap-3" data-testid="overnight-skeleton">
        {[0, 1].map((column) => (
          <div key={column} className="flex flex-1 flex-col gap-1">
            {Array.from({ length: 5 }, (_, i) => (
              // biome-ignore lint/suspicious/noArrayIndexKey: placeholders without identity
              <div key={i} className="h-4 animate-pulse rounded bg-zinc-800/60" />
            ))}
          </div>
        ))}
      </div>
    );
  } else if (items.length === 0) {
    body = failure ?? (
      <div className="flex flex-col items-center gap-2 p-3 text-center text-zinc-500">
        <p>{t("dashboard.overnight.empty")}</p>
        <button
          type="button"
          className="rounded border border-zinc-700 px-2 py-0.5 text-zinc-300"
          onClick={quickAdd}
        >
          {t("dashboard.overnight.addSymbol")}
        </button>
      </div>
    );
  } else if (winners.length === 0 && losers.length === 0) {
    body = <p className="p-3 text-center text-zinc-500">{t("dashboard.overnight.notMoved")}</p>;
  } else {
    body = (
      <div className="flex gap-3">
        <Column title={t("dashboard.overnight.top")} tone="text-emerald-400" items={winners} />
        <Column title={t("dashboard.overnight.worst")} tone="text-rose-400" items={losers} />
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col gap-1 p-2 text-[11px]" data-testid="overnight-movers">
      <div className="flex items-center justify-between">
        <span className="text-zinc-300">{t("dashboard.overnight.title")}</span>
        <span className="flex gap-1">
          <button
            type="button"
            title={t("dashboard.overnight.addSymbol")}
            aria-label={t("dashboard.overnight.addSymbol")}
            className="rounded p-0.5 text-zinc-400 hover:text-zinc-100"
            onClick={quickAdd}
          >
            <Plus size={12} aria-hidden="true" />
          </button>
          <button
            type="button"
            title={t("dashboard.overnight.refresh")}
            aria-label={t("dashboard.overnight.refresh")}
            className="rounded p-0.5 text-zinc-400 hover:text-zinc-100"
            onClick={() => void load(true)}
          >
            <RefreshCw size={12} className={loading ? "animate-spin" : ""} aria-hidden="true" />
          </button>
        </span>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {items.length > 0 ? failure : null}
        {body}
      </div>
    </div>
  );
}
