// The holdings table: sortable columns, one row per holding with its weight bar, the transaction
// list under an opened row, and a narrow layout that hides three columns.
import { ChevronDown, ChevronUp, Pencil, Trash2 } from "lucide-react";
import { Fragment, memo, useMemo, useRef } from "react";
import { formatNumber, formatPercent, intlLocaleTag } from "../../foundation/format";
import { type TranslateFn, useLocaleStore, useT } from "../../foundation/i18n";
import { assetTypeColor, heldTime, holdingValue, percentOf, sortHoldings } from "../figures";
import { selectExpandedHoldingId, selectHoldings, selectSortColumn, selectSortDirection } from "../store";
import type { AssetType, Holding, SortColumn } from "../types";
import {
  type PortfolioCounter,
  type PortfolioPanelDeps,
  usePanelDeps,
  usePortfolio,
  usePortfolioUsage,
} from "./context";
import { useFlashRef, useNarrow } from "./hooks";
import { masked, money, signClass, signedMoney } from "./money";
import { TransactionsList } from "./Transactions";

interface Column {
  key: SortColumn;
  label: "asset" | "price" | "avgCost" | "value" | "return" | "weight" | "day";
  /** Hidden in the narrow layout. */
  wideOnly?: boolean;
}

const COLUMNS: readonly Column[] = [
  { key: "symbol", label: "asset" },
  { key: "currentPrice", label: "price" },
  { key: "avgCost", label: "avgCost", wideOnly: true },
  { key: "marketValue", label: "value" },
  { key: "unrealizedPLPercent", label: "return" },
  { key: "weight", label: "weight", wideOnly: true },
  { key: "dayChangePercent", label: "day", wideOnly: true },
];

const dateFormats = new Map<string, Intl.DateTimeFormat>();

/** A purchase date in the locale's medium or short style; the formats are made once each. */
function dateText(iso: string | undefined, locale: string, style: "medium" | "short"): string {
  if (!iso) return "";
  const date = new Date(iso);
  if (!Number.isFinite(date.getTime())) return "";
  const key = `${locale}|${style}`;
  let format = dateFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(intlLocaleTag(locale), { dateStyle: style, timeZone: "UTC" });
    dateFormats.set(key, format);
  }
  return format.format(date);
}

/** Confirms with the browser and removes the holding. */
export function confirmRemove(
  deps: PortfolioPanelDeps,
  t: TranslateFn,
  holding: Holding,
  count: (counter: PortfolioCounter) => void,
): boolean {
  if (!deps.confirm(t("portfolio.row.confirmRemove", { symbol: holding.symbol }))) return false;
  count("holdings_edited");
  void deps.store.getState().removeHolding(holding.id);
  return true;
}

export function HoldingsTable() {
  const t = useT();
  const holdings = usePortfolio(selectHoldings);
  const sortColumn = usePortfolio(selectSortColumn);
  const sortDirection = usePortfolio(selectSortDirection);
  const expandedId = usePortfolio(selectExpandedHoldingId);
  const { store } = usePanelDeps();
  const frame = useRef<HTMLDivElement>(null);
  const narrow = useNarrow(frame);

  const rows = useMemo(
    () => sortHoldings(holdings ?? [], sortColumn, sortDirection),
    [holdings, sortColumn, sortDirection],
  );
  const total = useMemo(() => rows.reduce((sum, h) => sum + holdingValue(h), 0), [rows]);
  const columns = narrow ? COLUMNS.filter((c) => !c.wideOnly) : COLUMNS;

  return (
    <div ref={frame} data-testid="holdings-table" data-layout={narrow ? "narrow" : "wide"} className="w-full">
      <table className="w-full border-collapse text-xs">
        <thead>
          <tr className="border-b border-zinc-800 text-[11px] text-zinc-500">
            <th className="w-3" />
            {columns.map((column) => {
              const active = column.key === sortColumn;
              return (
                <th
                  key={column.key}
                  aria-sort={active ? (sortDirection === "asc" ? "ascending" : "descending") : undefined}
                  className={`py-1.5 font-normal ${column.key === "symbol" ? "text-left" : "text-right"}`}
                >
                  <button
                    type="button"
                    onClick={() => store.getState().setSortColumn(column.key)}
                    className={`inline-flex items-center gap-0.5 hover:text-zinc-200 ${active ? "text-zinc-200" : ""}`}
                  >
                    {t(`portfolio.table.${column.label}`)}
                    {active &&
                      (sortDirection === "asc" ? (
                        <ChevronUp size={11} aria-hidden="true" />
                      ) : (
                        <ChevronDown size={11} aria-hidden="true" />
                      ))}
                  </button>
                </th>
              );
            })}
            <th className="py-1.5 text-right font-normal">
              <span className="sr-only">{t("portfolio.table.actions")}</span>
            </th>
          </tr>
        </thead>
        <tbody {...masked()}>
          {rows.map((holding) => (
            <Fragment key={holding.id}>
              <HoldingRow
                holding={holding}
                total={total}
                narrow={narrow}
                expanded={holding.id === expandedId}
              />
              {holding.id === expandedId && (
                <tr>
                  <td colSpan={columns.length + 2} className="bg-zinc-900/60 px-3 py-2">
                    <TransactionsList holdingId={holding.id} />
                  </td>
                </tr>
              )}
            </Fragment>
          ))}
        </tbody>
      </table>
    </div>
  );
}

interface RowProps {
  holding: Holding;
  total: number;
  narrow: boolean;
  expanded: boolean;
}

const HoldingRow = memo(function HoldingRow({ holding, total, narrow, expanded }: RowProps) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const deps = usePanelDeps();
  const count = usePortfolioUsage();
  const priceRef = useFlashRef<HTMLTableCellElement>(holding.currentPrice, true);
  const value = holdingValue(holding);
  const weight = percentOf(value, total);
  const held = heldTime(holding.firstBuyDate, deps.now());
  const heldText = held ? t(held.key, held.params) : "";
  const noCostBasis = holding.avgCost === 0 || holding.unrealizedPL == null;
  const returnTitle = noCostBasis
    ? t("portfolio.row.noCostBasis")
    : holding.firstBuyDate && held
      ? t("portfolio.row.since", { date: dateText(holding.firstBuyDate, locale, "medium"), held: heldText })
      : t("portfolio.row.sincePurchase");
  const weightTitle =
    holding.firstBuyDate && held
      ? t("portfolio.row.bought", { date: dateText(holding.firstBuyDate, locale, "short"), held: heldText })
      : undefined;
  const dayAmount =
    holding.dayChange != null && Number.isFinite(holding.dayChange)
      ? holding.dayChange * holding.quantity
      : null;
  const cell = "py-1.5 text-right tabular-nums";

  return (
    <tr
      data-testid={`holding-row-${holding.symbol}`}
      aria-expanded={expanded}
      onClick={() => deps.store.getState().toggleHoldingExpanded(holding.id)}
      className="cursor-pointer border-b border-zinc-900 hover:bg-zinc-900/70"
    >
      <td className="pl-1">
        <span
          aria-hidden="true"
          className="inline-block h-2 w-2 rounded-full"
          style={{ backgroundColor: assetTypeColor(String(holding.assetType)) }}
        />
      </td>
      <td className="py-1.5 text-left">
        <button
          type="button"
          title={t("portfolio.row.open", { symbol: holding.symbol })}
          onClick={(event) => {
            event.stopPropagation();
            count("row_opened");
            deps.openAsset({
              symbol: holding.symbol,
              name: holding.name || holding.symbol,
              type: holding.assetType as AssetType,
            });
          }}
          className="font-medium text-zinc-100 hover:underline"
        >
          {holding.symbol}
        </button>
        <div className="text-[10px] text-zinc-500">
          {t("portfolio.table.shares", {
            quantity: formatNumber(holding.quantity, holding.quantity % 1 ? 4 : 0),
          })}
        </div>
        <div className="mt-1 h-0.5 w-full bg-zinc-800">
          <div
            className="h-full bg-amber-500/60"
            style={{ width: `${Math.min(100, Math.max(0, weight))}%` }}
          />
        </div>
      </td>
      <td ref={priceRef} className={`${cell} transition-colors`}>
        {holding.currentPrice == null ? "—" : money(holding.currentPrice)}
      </td>
      {!narrow && <td className={cell}>{money(holding.avgCost)}</td>}
      <td className={cell}>{money(value)}</td>
      <td className={cell} title={returnTitle}>
        {noCostBasis ? (
          "—"
        ) : (
          <span className={signClass(holding.unrealizedPL)}>
            {formatPercent(holding.unrealizedPLPercent ?? 0)}
            <span className="block text-[10px]">{signedMoney(holding.unrealizedPL ?? 0)}</span>
          </span>
        )}
      </td>
      {!narrow && (
        <td className={cell} title={weightTitle}>
          {formatNumber(weight, 1)}%
        </td>
      )}
      {!narrow && (
        <td className={cell}>
          {holding.dayChangePercent == null ? (
            "-"
          ) : (
            <span className={signClass(holding.dayChangePercent)}>
              {formatPercent(holding.dayChangePercent)}
              {dayAmount != null && <span className="block text-[10px]">{signedMoney(dayAmount)}</span>}
            </span>
          )}
        </td>
      )}
      <td className="py-1.5 text-right">
        <div className="inline-flex gap-1">
          <button
            type="button"
            aria-label={t("portfolio.row.edit", { symbol: holding.symbol })}
            onClick={(event) => {
              event.stopPropagation();
              deps.store.getState().setEditModalHoldingId(holding.id);
            }}
            className="rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
          >
            <Pencil size={12} aria-hidden="true" />
          </button>
          <button
            type="button"
            aria-label={t("portfolio.row.remove", { symbol: holding.symbol })}
            onClick={(event) => {
              event.stopPropagation();
              confirmRemove(deps, t, holding, count);
            }}
            className="rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-red-400"
          >
            <Trash2 size={12} aria-hidden="true" />
          </button>
        </div>
      </td>
    </tr>
  );
});
