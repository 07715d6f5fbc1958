// A stock's earnings as reported: the next scheduled report, the history rows with their basis
// and currency, EPS chips that ask the AI, and the related periodic reports on the SEC website.
import { useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";
import { AssetSectionHeader } from "../ai/AssetAiButton";
import type { AnalysisLauncher } from "../ai/launcher";
import { plainDecimal } from "../ai/plainDecimal";
import { type EarningsRow, type EarningsView, normalizeEarnings } from "../earnings";
import type { LoadState } from "./CompanyDossier";
import { periodicReports, upTo } from "./reportedFacts";
import { useFactsLabels } from "./useFactsLabels";

const TABLE_ROWS = 8;
const CHIP_ROWS = 6;

export interface EarningsSectionProps {
  symbol: string;
  earnings: unknown;
  filings: readonly unknown[];
  filingsState: LoadState;
  onRetryFilings(): void;
  launcher: AnalysisLauncher;
}

/** The question about one reported EPS, in English for the model. */
export function epsPrompt(symbol: string, view: EarningsView, row: EarningsRow): string {
  const date = row.date ?? "not reported";
  const currency =
    view.currency ??
    (view.mixedCurrency ? `${row.currency ?? "not reported"} (currencies differ by row)` : "not reported");
  const when = view.legacy ? "the provider date" : "the period ending";
  return `Analyze the reported earnings of ${symbol} for ${when} ${date}. On screen: EPS ${plainDecimal(row.eps ?? 0)} (${row.epsBasis ?? "basis not reported"}), currency ${currency}. Historical consensus and surprise are not available on screen; do not infer a beat or miss.`;
}

function basisText(basis: string | null, t: ReturnType<typeof useT>, basic: string, diluted: string): string {
  if (basis === "basic") return basic;
  if (basis === "diluted") return diluted;
  return t("asset.earnings.basisUnknown");
}

export function EarningsSection(props: EarningsSectionProps) {
  const t = useT();
  const { locale, labels } = useFactsLabels();
  const { symbol } = props;
  const SYMBOL = symbol.toUpperCase();
  const view = normalizeEarnings(props.earnings);
  const next = view.upcoming;
  const rows = view.rows.slice(0, TABLE_ROWS);
  const withEps = view.rows.filter((row) => row.eps !== null);
  const chips = withEps.length >= 2 ? withEps.slice(0, CHIP_ROWS).reverse() : [];
  const anyLegacy = view.rows.some((row) => row.legacy);
  const basisOnce = withEps.length > 0 && !rows.some((row) => row.eps !== null && row.epsBasis !== null);
  const figure = (value: number | null) => upTo(value, 8, locale, labels.unknown);
  const consensus = view.rows.some((row) => row.estimate === "withheld_not_comparable")
    ? t("asset.earnings.withheld")
    : anyLegacy
      ? t("asset.earnings.notShown")
      : t("asset.earnings.notAvailable");
  const reports = periodicReports(props.filings);

  const askAboutEps = (row: EarningsRow) => {
    const eps = plainDecimal(row.eps ?? 0);
    props.launcher.ask(
      { symbol, type: "STOCK" },
      t("asset.earnings.askTitle", { eps, date: row.date ?? labels.unknown }),
      epsPrompt(SYMBOL, view, row),
    );
  };

  return (
    <section
      id={`zuvo-section-${SYMBOL}-earnings`}
      tabIndex={-1}
      data-testid="earnings-section"
      className="rounded border border-stone-800 p-3 text-xs"
    >
      <AssetSectionHeader
        title={t("asset.earnings.heading")}
        ai={{
          symbol,
          type: "STOCK",
          section: "earnings",
          labels: {
            action: t("asset.ai.primary.earnings"),
            title: t("asset.ai.run", { label: t("asset.ai.option.earnings.label"), symbol: SYMBOL }),
          },
          launcher: props.launcher,
        }}
      />
      {next && (
        <div className="mb-2">
          <div className="font-semibold text-stone-200">
            {t("asset.earnings.next", { date: next.scheduledDate ?? labels.unknown })}
          </div>
          <dl className="grid grid-cols-2 gap-x-3">
            <dt className="text-stone-400">{t("asset.earnings.time")}</dt>
            <dd className="text-stone-200">{next.time ?? labels.unknown}</dd>
            <dt className="text-stone-400">{t("asset.earnings.fiscalPeriod")}</dt>
            <dd className="text-stone-200">{next.fiscalPeriod ?? labels.unknown}</dd>
            <dt className="text-stone-400">{t("asset.earnings.epsEstimate")}</dt>
            <dd className="text-stone-200">{figure(next.epsEstimate)}</dd>
            <dt className="text-stone-400">{t("asset.earnings.revenueEstimate")}</dt>
            <dd className="text-stone-200">{figure(next.revenueEstimate)}</dd>
            <dt className="text-stone-400">{t("asset.earnings.estimateCurrency")}</dt>
            <dd className="text-stone-200">{labels.unknown}</dd>
          </dl>
          <p className="text-[10px] text-stone-500">{t("asset.earnings.notConfirmed")}</p>
        </div>
      )}
      {view.rows.length === 0 ? (
        <p className="text-stone-400">{t("asset.earnings.noRows")}</p>
      ) : (
        <>
          <dl className="grid grid-cols-2 gap-x-3">
            <dt className="text-stone-400">{t("asset.earnings.statementCurrency")}</dt>
            <dd className="text-stone-200">
              {view.currency ?? (view.mixedCurrency ? t("asset.earnings.varies") : labels.unknown)}
            </dd>
            <dt className="text-stone-400">{t("asset.earnings.consensus")}</dt>
            <dd className="text-stone-200">{consensus}</dd>
          </dl>
          {anyLegacy && (
            <p data-testid="earnings-legacy-note" className="mt-1 text-[10px] text-amber-300/80">
              {t("asset.earnings.legacyNote")}
            </p>
          )}
          <table className="mt-2 w-full" data-testid="earnings-table">
            <thead>
              <tr className="text-left text-stone-400">
                <th className="font-normal">
                  {anyLegacy ? t("asset.earnings.dateMeaningUnknown") : t("asset.earnings.periodEnd")}
                </th>
                <th className="font-normal">{t("asset.earnings.fiscalPeriod")}</th>
                <th className="text-right font-normal">
                  {t("asset.earnings.eps")}
                  {basisOnce && <span className="block text-[10px]">{t("asset.earnings.basisUnknown")}</span>}
                </th>
                <th className="text-right font-normal">{t("asset.earnings.revenue")}</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((row) => (
                <tr key={row.key} className="border-stone-800 border-t align-top">
                  <td className="py-0.5 text-stone-300">{row.date ?? labels.unknown}</td>
                  <td className="py-0.5 text-stone-300">
                    {[row.fiscalPeriod, row.fiscalYear].filter((part) => part !== null).join(" ") ||
                      labels.unknown}
                  </td>
                  <td className="py-0.5 text-right text-stone-200">
                    {figure(row.eps)}
                    {row.eps !== null && !basisOnce && (
                      <span className="block text-[10px] text-stone-500">
                        {basisText(row.epsBasis, t, labels.basic, labels.diluted)}
                      </span>
                    )}
                    {row.eps !== null && view.mixedCurrency && (
                      <span className="block text-[10px] text-stone-500">
                        {row.currency ?? labels.unknown}
                      </span>
                    )}
                  </td>
                  <td className="py-0.5 text-right text-stone-200">
                    {figure(row.revenue)}
                    {row.revenue !== null && view.mixedCurrency && (
                      <span className="block text-[10px] text-stone-500">
                        {row.currency ?? labels.unknown}
                      </span>
                    )}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="mt-1 text-[10px] text-stone-500">{t("asset.earnings.unscaled")}</p>
          {chips.length > 0 && (
            <div className="mt-2">
              <div className="text-[10px] text-stone-400">{t("asset.earnings.chips")}</div>
              <div className="mt-1 flex flex-wrap gap-1">
                {chips.map((row) => (
                  <button
                    key={row.key}
                    type="button"
                    data-testid="eps-chip"
                    onClick={() => askAboutEps(row)}
                    className="rounded border border-stone-700 px-1.5 py-0.5 text-stone-200 hover:border-amber-500/40"
                  >
                    {`${row.date ?? "—"} ${figure(row.eps)}`}
                  </button>
                ))}
              </div>
            </div>
          )}
        </>
      )}
      <h4 className="mt-3 font-semibold text-stone-300">{t("asset.earnings.sec.heading")}</h4>
      {props.filingsState.loading && props.filings.length === 0 ? (
        <p className="text-stone-400">{t("asset.earnings.sec.loading")}</p>
      ) : props.filingsState.error && props.filings.length === 0 ? (
        <p className="text-stone-400">
          {t("asset.earnings.sec.unavailable")}{" "}
          <button type="button" onClick={props.onRetryFilings} className="underline hover:text-stone-200">
            {t("asset.earnings.sec.retry")}
          </button>
        </p>
      ) : reports.length === 0 ? (
        <p className="text-stone-400">{t("asset.earnings.sec.none")}</p>
      ) : (
        <table className="mt-1 w-full" data-testid="periodic-reports">
          <thead>
            <tr className="text-left text-stone-400">
              <th className="font-normal">{t("asset.earnings.sec.form")}</th>
              <th className="font-normal">{t("asset.earnings.sec.filed")}</th>
              <th className="font-normal">{t("asset.earnings.sec.period")}</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {reports.map((report, index) => (
              // biome-ignore lint/suspicious/noArrayIndexKey: a filings list may repeat a form and date.
              <tr key={index} className="border-stone-800 border-t">
                <td className="py-0.5 text-stone-200">{report.form}</td>
                <td className="py-0.5 text-stone-300">{report.filedDate ?? labels.unknown}</td>
                <td className="py-0.5 text-stone-300">{report.reportDate ?? labels.unknown}</td>
                <td className="py-0.5 text-right">
                  {report.url && (
                    <a
                      href={report.url}
                      target="_blank"
                      rel="noreferrer noopener"
                      onClick={(event) => {
                        event.preventDefault();
                        // A refused address leaves the page as it is.
                        openUrl(event.currentTarget.href).catch(() => {});
                      }}
                      className="text-amber-300 underline"
                    >
                      {t("asset.earnings.sec.open")}
                    </a>
                  )}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      <p className="mt-1 text-[10px] text-stone-500">{t("asset.earnings.sec.note")}</p>
    </section>
  );
}
