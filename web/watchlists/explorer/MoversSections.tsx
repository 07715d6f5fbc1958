// The movers of the explorer: stocks by country and crypto by liquidity tier (each a section store
// that owns its timers), and the category section used for forex.
import { ChevronDown, ChevronRight, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import { safeStorage } from "../../chat/persistence";
import { type TranslationKey, useResolvedLocale, useT } from "../../foundation/i18n";
import { fetchCryptoMovers, fetchStockMovers, useAssetStore } from "..";
import { toAssetQuote } from "../search";
import type { AssetType } from "../types";
import { AssetRow } from "./AssetRow";
import { CATEGORY_COUNTS, CRYPTO_MOVER_TIERS, regionFlag, regionName, STOCK_MOVER_EXCHANGES } from "./labels";
import { createMoversSection, type MoversEntry, type MoversSection, STOCK_MOVERS_REFRESH_MS } from "./movers";

const storage = safeStorage(() => window.localStorage);

function useSection(make: () => MoversSection): MoversSection {
  const [section] = useState(make);
  useEffect(() => {
    section.start();
    return () => section.dispose();
  }, [section]);
  return section;
}

function SectionHeader({
  label,
  count,
  open,
  onClick,
}: {
  label: string;
  count: string;
  open: boolean;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      aria-expanded={open}
      onClick={onClick}
      className="flex w-full items-center gap-1 px-2 py-1 text-xs font-semibold text-zinc-300 hover:bg-zinc-800/60"
    >
      {open ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
      <span className="flex-1 text-left">{label}</span>
      <span className="text-[10px] font-normal text-zinc-500">{count}</span>
    </button>
  );
}

function EntryToggle({
  entry,
  onToggle,
  children,
}: {
  entry: MoversEntry;
  onToggle: () => void;
  children: React.ReactNode;
}) {
  return (
    <button
      type="button"
      aria-expanded={entry.expanded}
      onClick={onToggle}
      className="flex w-full items-center gap-1.5 px-3 py-0.5 text-left text-xs text-zinc-400 hover:text-zinc-200"
    >
      {entry.expanded ? <ChevronDown size={10} /> : <ChevronRight size={10} />}
      {children}
    </button>
  );
}

function EntryBody({
  entry,
  placeholders,
  failedWithoutRows,
  onRetry,
}: {
  entry: MoversEntry;
  placeholders: number;
  failedWithoutRows: "unavailable" | "noRecent";
  onRetry: () => void;
}) {
  const t = useT();
  const rows = entry.items.map((q) => <AssetRow key={`${q.type}:${q.symbol}`} asset={q} />);
  const retry = (key: TranslationKey) => (
    <button type="button" className="ml-1 underline" onClick={onRetry}>
      {t(key)}
    </button>
  );
  if (entry.loading && entry.items.length === 0) {
    return (
      <div aria-busy="true">
        {Array.from({ length: placeholders }, (_, i) => (
          // biome-ignore lint/suspicious/noArrayIndexKey: placeholders have no identity.
          <div key={i} className="mx-3 my-1.5 h-3 animate-pulse rounded bg-zinc-800" />
        ))}
      </div>
    );
  }
  if (entry.error && entry.items.length === 0) {
    return failedWithoutRows === "unavailable" ? (
      <p className="px-3 py-1 text-xs text-zinc-500">
        {t("browser.movers.unavailable", { label: t("browser.movers.label") })}
        {retry("browser.movers.retry")}
      </p>
    ) : (
      <p className="px-3 py-1 text-xs text-zinc-500">
        {t("browser.movers.noRecentMovers")}
        {retry("browser.movers.retry")}
      </p>
    );
  }
  if (entry.loaded && !entry.error && !entry.loading && entry.items.length === 0) {
    return (
      <p className="px-3 py-1 text-xs text-zinc-500">
        {t("browser.movers.noRecentMovers")}
        {retry("browser.movers.retry")}
      </p>
    );
  }
  return (
    <>
      {entry.loading ? (
        <p className="px-3 text-[10px] text-zinc-500">{t("browser.movers.updating")}</p>
      ) : null}
      {entry.error ? (
        <p className="px-3 text-[10px] text-amber-400">
          {t("browser.movers.updateFailed")}
          {retry("browser.movers.retryLower")}
        </p>
      ) : null}
      {rows}
    </>
  );
}

export function StockMovers() {
  const t = useT();
  const locale = useResolvedLocale();
  const section = useSection(() =>
    createMoversSection(
      {
        keys: STOCK_MOVER_EXCHANGES.map((e) => e.exchange),
        primaryKey: "US",
        storageKeys: {
          expanded: "zuvo:stock-movers-expanded",
          open: "zuvo:stock-movers-countries-v1",
          data: "zuvo:stock-movers-data-v1",
        },
        load: async (exchange) => (await fetchStockMovers(exchange)).map((q) => toAssetQuote(q, "STOCK")),
        stagger: { firstMs: 250, stepMs: 280 },
        refresh: { everyMs: STOCK_MOVERS_REFRESH_MS, onFocus: true },
      },
      { storage, focusTarget: window },
    ),
  );
  const open = section.useSection((s) => s.open);
  const entries = section.useSection((s) => s.entries);
  return (
    <section data-testid="stock-movers">
      <SectionHeader
        label={t("browser.category.stocks")}
        count={CATEGORY_COUNTS.STOCK}
        open={open}
        onClick={section.toggleSection}
      />
      {open
        ? STOCK_MOVER_EXCHANGES.map(({ exchange, region }) => {
            const entry = entries[exchange]!;
            return (
              <div key={exchange} data-testid={`movers-${exchange}`}>
                <EntryToggle entry={entry} onToggle={() => section.toggleEntry(exchange)}>
                  <span aria-hidden="true">{regionFlag(region)}</span>
                  <span>{regionName(region, locale)}</span>
                </EntryToggle>
                {entry.expanded ? (
                  <EntryBody
                    entry={entry}
                    placeholders={6}
                    failedWithoutRows="unavailable"
                    onRetry={() => void section.load(exchange)}
                  />
                ) : null}
              </div>
            );
          })
        : null}
    </section>
  );
}

export function CryptoMovers() {
  const t = useT();
  const section = useSection(() =>
    createMoversSection(
      {
        keys: CRYPTO_MOVER_TIERS,
        primaryKey: "liquid",
        storageKeys: {
          expanded: "zuvo:crypto-movers-expanded",
          open: "zuvo:crypto-movers-tiers-v1",
          data: "zuvo:crypto-movers-data-v1",
        },
        load: async (tier) =>
          (await fetchCryptoMovers(tier as (typeof CRYPTO_MOVER_TIERS)[number])).map((q) =>
            toAssetQuote(q, "CRYPTO"),
          ),
        stagger: { firstMs: 200, stepMs: 220 },
      },
      { storage },
    ),
  );
  const open = section.useSection((s) => s.open);
  const entries = section.useSection((s) => s.entries);
  return (
    <section data-testid="crypto-movers">
      <SectionHeader
        label={t("browser.category.crypto")}
        count={CATEGORY_COUNTS.CRYPTO}
        open={open}
        onClick={section.toggleSection}
      />
      {open
        ? CRYPTO_MOVER_TIERS.map((tier) => {
            const entry = entries[tier]!;
            return (
              <div key={tier} data-testid={`movers-${tier}`}>
                <EntryToggle entry={entry} onToggle={() => section.toggleEntry(tier)}>
                  <span>{t(tier === "liquid" ? "browser.crypto.liquid" : "browser.crypto.speculative")}</span>
                  {tier === "speculative" ? (
                    <span
                      className="rounded bg-amber-900/60 px-1 text-[9px] text-amber-300"
                      title={t("browser.crypto.thinTooltip")}
                    >
                      {t("browser.crypto.thin")}
                    </span>
                  ) : null}
                </EntryToggle>
                {entry.expanded ? (
                  <EntryBody
                    entry={entry}
                    placeholders={4}
                    failedWithoutRows="noRecent"
                    onRetry={() => void section.load(tier)}
                  />
                ) : null}
              </div>
            );
          })
        : null}
    </section>
  );
}

const CATEGORY_LABELS: Readonly<Record<AssetType, TranslationKey>> = {
  STOCK: "browser.category.stocks",
  CRYPTO: "browser.category.crypto",
  FOREX: "browser.category.forex",
  COMMODITY: "browser.category.commodities",
};

export function CategorySection({ type }: { type: AssetType }) {
  const t = useT();
  const category = useAssetStore((s) => s.categories[type]);
  return (
    <section data-testid={`category-${type}`}>
      <button
        type="button"
        aria-expanded={category.expanded}
        onClick={() => useAssetStore.getState().toggleCategory(type)}
        className="flex w-full items-center gap-1 px-2 py-1 text-xs font-semibold text-zinc-300 hover:bg-zinc-800/60"
      >
        {category.expanded ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
        <span className="flex-1 text-left">{t(CATEGORY_LABELS[type])}</span>
        {category.loading ? <Loader2 size={10} className="animate-spin" /> : null}
        <span className="text-[10px] font-normal text-zinc-500">{CATEGORY_COUNTS[type]}</span>
      </button>
      {category.expanded ? (
        category.items.length === 0 && !category.loading ? (
          <p className="px-3 py-1 text-xs text-zinc-500">{t("browser.noRecentData")}</p>
        ) : (
          category.items.map((q) => <AssetRow key={`${q.type}:${q.symbol}`} asset={q} />)
        )
      ) : null}
    </section>
  );
}
