// The tracked filer's latest 13F holdings (its own stock lists the top fifteen, another stock the
// holdings that name it) and the 13F search.
import { useState } from "react";
import { formatCompact } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { httpUrl } from "../../shell/opener";
import { type Column, DataTable } from "../sections/DataTable";
import { isRecord, listOf, num, recordOf, text } from "../sections/rules";
import SectionFallback from "../sections/SectionFallback";
import { OutLink, SectionCard } from "../sections/ui";
import type { StockSectionReaders } from "./api";
import { withoutUsSuffix } from "./api";
import { useLoaded } from "./useLoaded";
import { useNearView } from "./useNearView";

export const HOLDINGS_MARGIN_PX = 120;
const OWN_ROWS = 15;
const MATCH_ROWS = 5;

/** The filer's own stock under any of its class spellings (BRK, BRK-A, BRK.B …). */
export const isFilerStock = (symbol: string) => /^BRK(?:[-.]?[AB])?$/i.test(withoutUsSuffix(symbol));

interface Holding {
  issuer: string;
  valueUsd: number | null;
  shares: number | null;
  cusip: string | null;
}

/** The rows the section lists for a symbol. */
export function holdingsFor(symbol: string, holdings: readonly Holding[]): Holding[] {
  if (isFilerStock(symbol)) return holdings.slice(0, OWN_ROWS);
  const stem = withoutUsSuffix(symbol).slice(0, 4).toUpperCase();
  return holdings.filter((h) => h.issuer.toUpperCase().includes(stem)).slice(0, MATCH_ROWS);
}

export function HoldingsSection({ symbol, readers }: { symbol: string; readers: StockSectionReaders }) {
  const t = useT();
  const { ref, near } = useNearView<HTMLDivElement>(HOLDINGS_MARGIN_PX);
  const { data: answer, phase, retry } = useLoaded(near, "13f", () => readers.holdings13f());
  const body = recordOf(answer);
  const holdings = listOf(body.holdings)
    .filter(isRecord)
    .map((h) => ({
      issuer: text(h.issuer) ?? "",
      valueUsd: num(h.valueUsd),
      shares: num(h.shares),
      cusip: text(h.cusip),
    }));
  const rows = holdingsFor(symbol, holdings);
  const filingUrl = httpUrl(body.filingUrl);
  const own = isFilerStock(symbol);
  const holdingColumns: Column<Holding>[] = [
    { label: t("asset.holdings.issuer"), tone: "text-stone-200", cell: (h) => h.issuer },
    {
      label: t("asset.holdings.value"),
      align: "right",
      cell: (h) => (h.valueUsd === null ? "--" : `$${formatCompact(h.valueUsd)}`),
    },
    {
      label: t("asset.holdings.shares"),
      align: "right",
      tone: "text-stone-400",
      cell: (h) => formatCompact(h.shares),
    },
  ];
  return (
    <div ref={ref}>
      <SectionCard testId="holdings-section" title={t("asset.holdings.title")}>
        {phase === "error" ? (
          <SectionFallback label={t("asset.holdings.label")} onRetry={retry} />
        ) : answer === null ? (
          phase === "loading" ? (
            <p className="text-stone-500">{t("asset.holdings.loading")}</p>
          ) : null
        ) : (
          <>
            <p className="mb-1 text-stone-400">
              {text(body.filerName) ?? t("asset.holdings.institutional")} · {text(body.reportDate) ?? "--"}
            </p>
            {rows.length === 0 ? (
              <p className="text-stone-400">
                {t("asset.holdings.notHeld")}{" "}
                <OutLink url={filingUrl} className="text-amber-300 hover:underline">
                  {t("asset.holdings.viewFiling")}
                </OutLink>
              </p>
            ) : (
              <DataTable
                testId="holdings-table"
                columns={holdingColumns}
                rows={rows}
                rowKey={(h) => h.cusip ?? h.issuer}
              />
            )}
            {own && rows.length > 0 && (
              <p className="mt-1">
                <OutLink url={filingUrl} className="text-amber-300 hover:underline">
                  {t("asset.holdings.fullFiling")}
                </OutLink>
              </p>
            )}
          </>
        )}
      </SectionCard>
    </div>
  );
}

export function Search13fSection({ readers }: { readers: StockSectionReaders }) {
  const t = useT();
  const [query, setQuery] = useState("");
  const [searching, setSearching] = useState(false);
  const [answer, setAnswer] = useState<unknown>(null);
  const [failed, setFailed] = useState(false);
  const run = () => {
    const trimmed = query.trim();
    if (trimmed === "" || searching) return;
    setSearching(true);
    readers.search13f(trimmed).then(
      (body) => {
        setAnswer(body);
        setFailed(false);
        setSearching(false);
      },
      () => {
        setFailed(true);
        setSearching(false);
      },
    );
  };
  const body = recordOf(answer);
  const note = text(body.note);
  return (
    <SectionCard testId="search13f-section" title={t("asset.search13f.title")}>
      <form
        className="flex gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          run();
        }}
      >
        <input
          value={query}
          onChange={(event) => setQuery(event.target.value)}
          placeholder={t("asset.search13f.placeholder")}
          maxLength={100}
          className="min-w-0 flex-1 rounded border border-stone-700 bg-stone-900 px-2 py-0.5 text-stone-100"
        />
        <button
          type="submit"
          className="rounded border border-stone-700 px-2 text-stone-200 hover:bg-stone-800"
        >
          {searching ? t("asset.search13f.searching") : t("asset.search13f.search")}
        </button>
      </form>
      {failed && <p className="mt-1 text-stone-400">{t("asset.search13f.error")}</p>}
      {!failed && note && <p className="mt-1 text-[10px] text-stone-500">{note}</p>}
      {!failed && (
        <ul className="mt-1 flex flex-col divide-y divide-stone-800" data-testid="search13f-results">
          {listOf(body.results)
            .filter(isRecord)
            .map((r, index) => {
              const value = num(r.value);
              const shares = num(r.shares);
              const name = text(r.name) ?? text(r.cik) ?? (typeof r.cik === "number" ? String(r.cik) : "—");
              return (
                <li key={`${index}-${name}`} className="flex justify-between py-0.5">
                  <span className="text-stone-200">{name}</span>
                  <span className="text-stone-400 tabular-nums">
                    {value !== null
                      ? `$${(value / 1_000_000).toFixed(1)}M`
                      : shares !== null
                        ? t("asset.search13f.shares", { shares: String(shares) })
                        : "—"}
                  </span>
                </li>
              );
            })}
        </ul>
      )}
    </SectionCard>
  );
}
