// The top of a stock view: who the company is, the quote and cache time, a reported period, the
// earnings and documents counts, and buttons to the research sections.
import { useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { intlLocaleTag } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui/ErrorRetry";
import { normalizeEarnings } from "../earnings";
import type { QuoteSnapshot } from "../types";
import {
  formatPeriodNote,
  formatUnitCurrencyNote,
  rowText,
  type StatementMetric,
  statementRows,
} from "./evidence";
import { dossierOption, formatCacheTime, rowIdentity, upTo } from "./reportedFacts";
import { useFactsLabels } from "./useFactsLabels";

export interface LoadState {
  loading: boolean;
  error: boolean;
}

export interface CompanyDossierProps {
  symbol: string;
  name?: string;
  fundamentals: unknown;
  fundamentalsState: LoadState;
  quote: QuoteSnapshot | null;
  quoteState: LoadState;
  earnings: unknown;
  filings: readonly unknown[];
  onRetry(): void;
}

type Body = Record<string, unknown>;
const record = (value: unknown): Body =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Body) : {};
const text = (value: unknown): string | null =>
  typeof value === "string" && value.trim() !== "" ? value : null;

/** The price in its currency with up to 8 decimals, or a plain number with 2 to 8 when the currency is unknown. */
function quotePrice(quote: QuoteSnapshot, locale: string): string {
  const tag = intlLocaleTag(locale);
  if (quote.currency) {
    try {
      return new Intl.NumberFormat(tag, {
        style: "currency",
        currency: quote.currency,
        maximumFractionDigits: 8,
      }).format(quote.price);
    } catch {
      // A code the platform refuses is written as a plain number.
    }
  }
  return new Intl.NumberFormat(tag, { minimumFractionDigits: 2, maximumFractionDigits: 8 }).format(
    quote.price,
  );
}

const SECTIONS = ["financials", "earnings", "filings", "news", "notes"] as const;
const DOSSIER_FIGURES: readonly StatementMetric[] = [
  "revenue",
  "netIncome",
  "operatingCashFlow",
  "longTermDebt",
];

function Item({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="flex justify-between gap-3 py-0.5">
      <dt className="text-stone-400">{label}</dt>
      <dd className="text-right text-stone-200">{children}</dd>
    </div>
  );
}

export function CompanyDossier(props: CompanyDossierProps) {
  const t = useT();
  const { locale, labels, metrics } = useFactsLabels();
  const { symbol, fundamentals, quote } = props;
  const company = record(record(fundamentals).company);
  const exchange = text(company.exchange) ?? text(quote?.exchange) ?? labels.unknown;
  const rows = statementRows(fundamentals);
  const [chosen, setChosen] = useState<string | null>(null);
  const chosenId = chosen ?? (rows[0] ? rowIdentity(rows[0]) : null);
  const row = rows.find((r) => rowIdentity(r) === chosenId) ?? null;
  const cacheTime = formatCacheTime(record(fundamentals).cachedAt);
  const earningsRows =
    props.earnings === null || props.earnings === undefined ? null : normalizeEarnings(props.earnings);

  let quoteText: React.ReactNode = labels.unknown;
  if (props.quoteState.loading && !quote) quoteText = t("asset.dossier.loading");
  else if (props.quoteState.error && !quote) quoteText = <ErrorRetry onRetry={props.onRetry} />;
  else if (quote && quote.price > 0) quoteText = quotePrice(quote, locale);

  return (
    <section data-testid="company-dossier" className="rounded border border-stone-800 p-3 text-xs">
      <h3 className="mb-1 font-semibold text-[11px] text-stone-300 uppercase tracking-wide">
        {t("asset.dossier.heading")}
      </h3>
      <div className="font-semibold text-sm text-stone-100">{text(company.name) ?? props.name ?? symbol}</div>
      <div className="text-stone-400">
        {t("asset.dossier.exchange", { symbol: symbol.toUpperCase(), exchange })}
      </div>
      {text(company.industry) && <div className="text-stone-500">{text(company.industry)}</div>}
      <dl className="mt-2">
        <Item label={t("asset.dossier.quote")}>{quoteText}</Item>
        <Item label={t("asset.dossier.quoteCurrency")}>{quote?.currency ?? labels.unknown}</Item>
        {text(company.currency) && (
          <Item label={t("asset.dossier.profileCurrency")}>{text(company.currency)}</Item>
        )}
        <Item label={t("asset.dossier.cacheTime")}>
          <span data-testid="dossier-cache-time">{cacheTime ?? labels.unknown}</span>
        </Item>
      </dl>
      <p className="text-[10px] text-stone-500">{t("asset.dossier.cacheNote")}</p>

      <h4 className="mt-3 font-semibold text-stone-300">{t("asset.dossier.statements")}</h4>
      {props.fundamentalsState.loading && rows.length === 0 ? (
        <p className="text-stone-400">{t("asset.dossier.loading")}</p>
      ) : props.fundamentalsState.error && rows.length === 0 ? (
        <ErrorRetry onRetry={props.onRetry} />
      ) : rows.length === 0 ? (
        <p className="text-stone-400">{t("asset.dossier.noPeriods")}</p>
      ) : (
        <div data-testid="dossier-period">
          <select
            aria-label={labels.period}
            value={row ? (chosenId ?? "") : ""}
            onChange={(event) => setChosen(event.target.value)}
            className="mt-1 w-full rounded border border-stone-700 bg-stone-900 px-1 py-0.5 text-stone-200"
          >
            {!row && <option value="" disabled />}
            {rows.map((r) => (
              <option key={rowIdentity(r)} value={rowIdentity(r)}>
                {dossierOption(
                  r,
                  labels,
                  (date) => t("asset.dossier.optionEnds", { date }),
                  (year) => t("asset.dossier.optionYear", { year }),
                )}
              </option>
            ))}
          </select>
          {row ? (
            <div className="mt-1">
              <p className="text-stone-400">{t("asset.dossier.unscaled")}</p>
              {(["income", "cashFlow", "balance"] as const).map((statement) => (
                <p key={statement} className="text-[10px] text-stone-500">
                  {formatPeriodNote(row, statement, labels)}
                </p>
              ))}
              <dl>
                <Item label={t("asset.dossier.reportedEnd")}>
                  {rowText(row, "endDate") ?? labels.unknown}
                </Item>
                <Item label={t("asset.dossier.fiscalYear")}>
                  {rowText(row, "fiscalYear") ?? labels.unknown}
                </Item>
                {DOSSIER_FIGURES.map((metric) => (
                  <Item key={metric} label={metrics[metric]}>
                    {upTo(
                      typeof row[metric] === "number" ? (row[metric] as number) : null,
                      2,
                      locale,
                      labels.unknown,
                    )}
                    <span className="block text-[10px] text-stone-500">
                      {formatUnitCurrencyNote(row, metric, labels)}
                    </span>
                  </Item>
                ))}
              </dl>
              <p className="text-[10px] text-stone-500">{labels.duration}</p>
              <p className="text-[10px] text-stone-500">{t("asset.dossier.debtNote")}</p>
            </div>
          ) : (
            <output className="mt-1 block text-amber-300">{t("asset.dossier.unavailable")}</output>
          )}
        </div>
      )}

      <h4 className="mt-3 font-semibold text-stone-300">{t("asset.dossier.earnings")}</h4>
      {earningsRows === null ? (
        <p className="text-stone-400">{t("asset.dossier.noEarnings")}</p>
      ) : (
        <>
          {earningsRows.upcoming && (
            <p className="text-stone-300">
              {t("asset.dossier.nextEarnings", {
                date: earningsRows.upcoming.scheduledDate ?? labels.unknown,
              })}
            </p>
          )}
          <p className="text-stone-400">
            {earningsRows.rows.length > 0
              ? t("asset.dossier.historyRows", { count: earningsRows.rows.length })
              : t("asset.dossier.noHistory")}
          </p>
        </>
      )}

      <h4 className="mt-3 font-semibold text-stone-300">{t("asset.dossier.documents")}</h4>
      <p className="text-stone-400">
        {props.filings.length > 0
          ? t("asset.dossier.documentsCount", { count: props.filings.length })
          : t("asset.dossier.noDocuments")}
      </p>

      <fieldset aria-label={t("asset.dossier.sections")} className="mt-3 flex flex-wrap gap-1">
        {SECTIONS.map((section) => (
          <button
            key={section}
            type="button"
            onClick={() => emitAppEvent("zuvo:focus-asset-section", { symbol, section })}
            className="rounded border border-stone-700 px-2 py-0.5 text-stone-300 hover:bg-stone-800"
          >
            {t(`asset.dossier.nav.${section}`)}
          </button>
        ))}
      </fieldset>
    </section>
  );
}
