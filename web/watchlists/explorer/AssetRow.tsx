// One asset of the explorer: symbol, name and price (or its badges); click opens it, it can be
// dragged to the dock, the chat or a watchlist folder, and it has a context menu.
import { BellPlus, Sparkles, Star } from "lucide-react";
import { memo, useState } from "react";
import {
  changeColorClass,
  formatCurrency,
  formatPercent,
  formatSignedNumber,
  isShowable,
  pricePrecision,
} from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { IS_MOBILE } from "../../foundation/platform";
import { normalizeSymbol } from "../../workspace";
import { useAssetStore } from "..";
import type { AssetQuote, AssetRef } from "../types";
import {
  analyzeWithAi,
  copySymbol,
  endAssetDrag,
  openAlertComposer,
  openAsset,
  startAssetDrag,
} from "./actions";
import { ContextMenu, type MenuEntry } from "./ContextMenu";
import { ASSET_TYPE_BADGES, exchangeLabel } from "./labels";

const hasPrice = (a: AssetRef | AssetQuote): a is AssetQuote => "price" in a && isShowable(a.price);

export const AssetRow = memo(function AssetRow({
  asset,
  showPrice = true,
}: {
  asset: AssetRef | AssetQuote;
  showPrice?: boolean;
}) {
  const t = useT();
  const inWatchlist = useAssetStore((s) =>
    s.watchlist.some((e) => normalizeSymbol(e.symbol) === normalizeSymbol(asset.symbol)),
  );
  const [menu, setMenu] = useState<{ x: number; y: number } | null>(null);
  const [actionsOpen, setActionsOpen] = useState(false);
  const add = () =>
    void useAssetStore.getState().addToWatchlist({
      symbol: asset.symbol,
      name: asset.name,
      type: asset.type,
      currency: asset.currency || undefined,
      exchange: asset.exchange || undefined,
    });

  const entries: MenuEntry[] = [
    { label: t("browser.menu.open"), onClick: () => openAsset(asset) },
    { label: t("browser.menu.analyze"), onClick: () => analyzeWithAi([asset]) },
    "separator",
    inWatchlist
      ? { label: t("browser.menu.inWatchlist"), onClick: () => {}, disabled: true }
      : { label: t("browser.menu.addToWatchlist"), onClick: add },
    { label: t("browser.menu.setAlert"), onClick: () => openAlertComposer(asset.symbol) },
    "separator",
    { label: t("browser.menu.copySymbol"), onClick: () => copySymbol(asset.symbol) },
  ];

  const priced = showPrice && hasPrice(asset);
  const currency = asset.currency || "USD";
  const digits = priced ? pricePrecision(asset.type, asset.price, currency) : 2;
  const badge = ASSET_TYPE_BADGES[asset.type];

  return (
    // biome-ignore lint/a11y/noStaticElementInteractions: the context menu repeats what the row's buttons reach.
    <div
      data-testid="asset-row"
      data-symbol={asset.symbol}
      className="group flex items-center gap-2 px-3 py-1 text-xs hover:bg-zinc-800/60"
      onContextMenu={(e) => {
        e.preventDefault();
        setMenu({ x: e.clientX, y: e.clientY });
      }}
    >
      <button
        type="button"
        draggable
        onDragStart={(e) => startAssetDrag(e, asset)}
        onDragEnd={endAssetDrag}
        onClick={() => openAsset(asset)}
        title={`${asset.symbol} — ${asset.name}`}
        className="flex min-w-0 flex-1 items-baseline gap-2 text-left"
      >
        <span className="whitespace-nowrap font-medium text-zinc-100">{asset.symbol}</span>
        {asset.name !== asset.symbol ? (
          <span className="min-w-0 truncate text-zinc-500">{asset.name}</span>
        ) : null}
      </button>
      {IS_MOBILE && actionsOpen ? (
        <span className="flex items-center gap-1">
          <button
            type="button"
            aria-pressed={inWatchlist}
            aria-label={t(inWatchlist ? "browser.row.inWatchlistAria" : "browser.row.addAria", {
              symbol: asset.symbol,
            })}
            onClick={add}
          >
            <Star size={14} className={inWatchlist ? "fill-amber-400 text-amber-400" : ""} />
          </button>
          <button
            type="button"
            aria-label={t("browser.row.analyzeAria", { symbol: asset.symbol })}
            onClick={() => analyzeWithAi([asset])}
          >
            <Sparkles size={14} />
          </button>
          <button
            type="button"
            aria-label={t("browser.row.alertAria", { symbol: asset.symbol })}
            onClick={() => openAlertComposer(asset.symbol)}
          >
            <BellPlus size={14} />
          </button>
        </span>
      ) : priced ? (
        <span className="flex shrink-0 items-baseline gap-2 tabular-nums">
          <span className="text-zinc-200">{formatCurrency(asset.price, currency, digits)}</span>
          {IS_MOBILE ? null : (
            <span className={changeColorClass(asset.change)}>{formatSignedNumber(asset.change, digits)}</span>
          )}
          <span className={changeColorClass(asset.changePercent)}>{formatPercent(asset.changePercent)}</span>
        </span>
      ) : (
        <span className="flex shrink-0 items-center gap-1 text-[10px]">
          {asset.type === "STOCK" && asset.exchange ? (
            <span
              className="rounded bg-zinc-800 px-1 text-zinc-400"
              title={t("browser.exchangeTooltip", { exchange: asset.exchange })}
            >
              {exchangeLabel(asset.exchange)}
            </span>
          ) : null}
          {asset.type === "STOCK" && asset.currency && asset.currency !== "USD" ? (
            <span
              className="rounded bg-zinc-800 px-1 text-zinc-400"
              title={t("browser.currencyTooltip", { currency: asset.currency })}
            >
              {asset.currency}
            </span>
          ) : null}
          <span className={`rounded px-1 ${badge.className}`}>{badge.text}</span>
        </span>
      )}
      {IS_MOBILE ? (
        <button
          type="button"
          aria-label={t(actionsOpen ? "browser.row.hideActions" : "browser.row.showActions")}
          onClick={() => setActionsOpen((o) => !o)}
        >
          ⋯
        </button>
      ) : null}
      {menu ? <ContextMenu entries={entries} x={menu.x} y={menu.y} onClose={() => setMenu(null)} /> : null}
    </div>
  );
});
