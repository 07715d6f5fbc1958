// The stock's latest SEC filings: insider runs folded into one row, each row a link to its page on
// the SEC website, and a button that asks the AI about the filing.
import { Sparkles } from "lucide-react";
import { getLocale, useT } from "../../foundation/i18n";
import { analytics, secFilingOpenedProps } from "../../telemetry";
import { analysisLauncher } from "../ai";
import { secFilingUrl } from "../facts/reportedFacts";
import { ENGLISH_FORM_LABELS, formLabel } from "./formLabels";
import { type Filing, filingRows } from "./rules";
import { OutLink, SectionCard } from "./ui";

const BADGE: Readonly<Record<string, string>> = {
  "10-K": "bg-sky-500/15 text-sky-300",
  "10-Q": "bg-green-500/15 text-green-300",
  "8-K": "bg-amber-500/15 text-amber-300",
  "4": "bg-violet-500/15 text-violet-300",
};

/** Tells the usage tracker, then asks the AI in a new chat tab about the filing. */
export function askAboutFiling(symbol: string, filing: Filing, label: string) {
  const { surface, action, ...meta } = secFilingOpenedProps({ form: filing.form });
  analytics.emit(surface, action, meta);
  const SYMBOL = symbol.toUpperCase();
  const english = ENGLISH_FORM_LABELS[filing.form] ?? filing.description ?? filing.form;
  const prompt = `Analyze ${SYMBOL} SEC filing: Form ${filing.form} — ${english}, filed ${filing.filedDate ?? "unknown"} (accession: ${filing.accessionNo ?? "unknown"}). Key takeaways, risks, and implications?`;
  analysisLauncher.ask({ symbol, type: "STOCK" }, `${label} - ${SYMBOL}`, prompt);
}

export function FilingsSection({ symbol, filings }: { symbol: string; filings: readonly unknown[] }) {
  const t = useT();
  const locale = getLocale();
  const rows = filingRows(filings);
  return (
    <SectionCard testId="filings-section" title={t("asset.filingsList.title")}>
      <ul className="flex flex-col divide-y divide-stone-800">
        {rows.map((row) => {
          if (row.kind === "insider") {
            const url = secFilingUrl({ fileUrl: row.latest.fileUrl, accessionNo: row.latest.accessionNo });
            return (
              <li
                key={`insider-${row.latest.accessionNo ?? row.to}`}
                data-testid="filing-insider"
                className="flex items-center gap-2 py-1"
              >
                <span className={`rounded px-1 text-[10px] ${BADGE["4"]}`}>4</span>
                <span className="flex-1 text-stone-200">
                  {t("asset.filingsList.insider", { count: row.count })}
                </span>
                <span className="text-[10px] text-stone-500">
                  {row.from === row.to
                    ? t("asset.filingsList.filed", { date: row.to ?? "--" })
                    : t("asset.filingsList.filedRange", { from: row.from ?? "--", to: row.to ?? "--" })}
                </span>
                <OutLink url={url}>
                  <span className="text-[10px] text-amber-300">{t("asset.filingsList.viewLatest")}</span>
                </OutLink>
              </li>
            );
          }
          const { filing } = row;
          const label = formLabel(filing, locale, t);
          const url = secFilingUrl({ fileUrl: filing.fileUrl, accessionNo: filing.accessionNo });
          return (
            <li
              key={filing.accessionNo ?? `${filing.form}-${filing.filedDate}`}
              data-testid="filing-row"
              className="flex items-center gap-2 py-1"
            >
              <span
                className={`rounded px-1 text-[10px] ${BADGE[filing.form] ?? "bg-stone-700 text-stone-300"}`}
              >
                {filing.form}
              </span>
              <span className="min-w-0 flex-1">
                <OutLink url={url}>
                  <span className="block truncate text-stone-200">{label}</span>
                </OutLink>
                <span className="text-[10px] text-stone-500">
                  {t("asset.filingsList.filed", { date: filing.filedDate ?? "--" })}
                  {filing.reportDate && filing.reportDate !== filing.filedDate
                    ? ` · ${t("asset.filingsList.report", { date: filing.reportDate })}`
                    : ""}
                </span>
              </span>
              <button
                type="button"
                data-testid="filing-ask"
                title={t("asset.filingsList.analyze")}
                aria-label={t("asset.filingsList.analyze")}
                onClick={() => askAboutFiling(symbol, filing, label)}
                className="rounded border border-amber-500/40 p-0.5 text-amber-300 hover:bg-amber-500/10"
              >
                <Sparkles size={10} aria-hidden="true" />
              </button>
            </li>
          );
        })}
      </ul>
    </SectionCard>
  );
}
