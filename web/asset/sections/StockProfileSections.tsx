// A stock's key statistics, company profile and dividend history.
import { useState } from "react";
import { currencySymbol, formatCompactLarge, formatNumber } from "../../foundation/format";
import type { TranslationKey } from "../../foundation/i18n";
import { useT } from "../../foundation/i18n";
import { httpUrl } from "../../shell/opener";
import { displayHost, isRecord, listOf, num, recordOf, text } from "./rules";
import { Figure, OutLink, type SectionAsset, SectionCard } from "./ui";

/** The first of the keys that holds a number other than 0. */
function figure(stats: Record<string, unknown>, ...keys: string[]): number | null {
  for (const key of keys) {
    const n = num(stats[key]);
    if (n !== null && n !== 0) return n;
  }
  return null;
}

type Item = [TranslationKey, string | null];

export function KeyStatisticsSection({
  fundamentals,
  asset,
  price,
}: {
  fundamentals: unknown;
  asset: SectionAsset;
  price: number | null;
}) {
  const t = useT();
  const f = recordOf(fundamentals);
  const ks = isRecord(f.keyStats) ? f.keyStats : null;
  const currency =
    text(f.currency) ?? text(recordOf(f.keyStats).currency) ?? text(recordOf(f.company).currency) ?? "USD";
  const symbol = currencySymbol(currency);
  if (!ks) {
    return (
      <SectionCard
        testId="key-statistics-section"
        title={t("asset.stats.short")}
        asset={asset}
        ai="valuation"
      >
        <p className="text-stone-400">{t("asset.stats.limited")}</p>
      </SectionCard>
    );
  }
  const ratio = (...keys: string[]) => {
    const n = figure(ks, ...keys);
    return n === null ? null : formatNumber(n, 2);
  };
  const money = (...keys: string[]) => {
    const n = figure(ks, ...keys);
    return n === null ? null : `${symbol}${formatCompactLarge(n)}`;
  };
  const raw = (...keys: string[]) => {
    const n = figure(ks, ...keys);
    return n === null ? null : String(n);
  };
  const pe = figure(ks, "peRatio", "pe");
  const forwardPe = figure(ks, "forwardPE", "forwardPe");
  const target = figure(ks, "analystTarget", "targetPrice", "targetMeanPrice");
  const current = figure(ks, "currentPrice") ?? price;
  const targetText =
    target === null
      ? null
      : `${symbol}${formatNumber(target, 2)}${current ? ` (${formatNumber(((target - current) / current) * 100, 1)}%)` : ""}`;
  const provider: Item[] = [
    ["asset.stats.eps", raw("eps", "epsTTM")],
    ["asset.stats.revenue", raw("revenue", "revenueTTM")],
    ["asset.stats.netIncome", raw("netIncome", "netIncomeTTM")],
  ];
  const groups: [TranslationKey, Item[]][] = [
    [
      "asset.stats.valuation",
      [
        ["asset.stats.marketCap", money("marketCap")],
        ["asset.stats.pe", pe === null ? null : formatNumber(pe, 2)],
        ["asset.stats.forwardPe", forwardPe === null ? null : formatNumber(forwardPe, 2)],
        ["asset.stats.peg", ratio("pegRatio", "peg")],
        ["asset.stats.pb", ratio("priceToBook", "pbRatio")],
        ["asset.stats.ps", ratio("priceToSales", "psRatio")],
        ["asset.stats.evEbitda", ratio("evToEbitda", "enterpriseToEbitda")],
        ["asset.stats.ebitda", money("ebitda")],
      ],
    ],
    [
      "asset.stats.profitability",
      [
        provider[0] as Item,
        ["asset.stats.roe", ratio("roe", "returnOnEquity")],
        ["asset.stats.roic", ratio("roic")],
        provider[1] as Item,
        provider[2] as Item,
      ],
    ],
    [
      "asset.stats.health",
      [
        ["asset.stats.de", ratio("debtToEquity")],
        ["asset.stats.currentRatio", ratio("currentRatio")],
        ["asset.stats.fcfPerShare", ratio("fcfPerShare", "freeCashFlowPerShare")],
        ["asset.stats.bookValue", ratio("bookValue", "bookValuePerShare")],
        ["asset.stats.divYield", ratio("dividendYield")],
        ["asset.stats.annualDividend", ratio("annualDividend", "dividendRate")],
      ],
    ],
    [
      "asset.stats.marketRisk",
      [
        ["asset.stats.beta", ratio("beta")],
        ["asset.stats.avgVolume", money("avgVolume", "averageVolume")?.replace(symbol, "") ?? null],
        ["asset.stats.sma50", ratio("sma50", "fiftyDayAverage")],
        ["asset.stats.sma200", ratio("sma200", "twoHundredDayAverage")],
        ["asset.stats.target", targetText],
        ["asset.stats.sharesOut", money("sharesOutstanding")?.replace(symbol, "") ?? null],
      ],
    ],
  ];
  const anyProvider = provider.some(([, value]) => value !== null);
  return (
    <SectionCard
      testId="key-statistics-section"
      title={t("asset.stats.title")}
      subtitle={t("asset.stats.subtitle")}
      asset={asset}
      ai="valuation"
    >
      <div className="grid grid-cols-3 gap-x-4 gap-y-2">
        {groups.map(([title, items]) => {
          const shown = items.filter((item): item is [TranslationKey, string] => item[1] !== null);
          if (shown.length === 0) return null;
          return (
            <div key={title}>
              <h4 className="mb-0.5 text-stone-300">{t(title)}</h4>
              <dl>
                {shown.map(([label, value]) => (
                  <Figure key={label} label={t(label)} value={value} />
                ))}
              </dl>
              {title === "asset.stats.valuation" && pe !== null && forwardPe !== null && (
                <div data-testid="pe-spread" className="mt-1">
                  <div className="text-[10px] text-stone-500">{t("asset.stats.peSpread")}</div>
                  <div className="flex h-1.5 overflow-hidden rounded bg-stone-800">
                    <div
                      className="bg-amber-500/70"
                      style={{ width: `${(Math.min(pe, forwardPe) / Math.max(pe, forwardPe)) * 100}%` }}
                    />
                  </div>
                </div>
              )}
            </div>
          );
        })}
      </div>
      {anyProvider && <p className="mt-1 text-[10px] text-stone-500">{t("asset.stats.providerNote")}</p>}
    </SectionCard>
  );
}

const CLAMP_AT = 200;

export function CompanyProfileSection({ company }: { company: Record<string, unknown> }) {
  const t = useT();
  const [expanded, setExpanded] = useState(false);
  const site = text(company.homepage ?? company.website ?? company.weburl);
  // Only a web address becomes a link; anything else the service sends stays plain text.
  const homepage = httpUrl(site);
  const description = text(company.description);
  const employees = num(company.employees);
  const hq = [text(company.city), text(company.state)].filter((part) => part !== null).join(", ");
  const items: [TranslationKey, string | null][] = [
    ["asset.profile.sector", text(company.sector)],
    ["asset.profile.industry", text(company.industry)],
    ["asset.profile.ceo", text(company.ceo)],
    ["asset.profile.employees", employees === null ? null : formatNumber(employees, 0)],
    ["asset.profile.hq", hq || null],
    ["asset.profile.country", text(company.country)],
    ["asset.profile.ipoDate", text(company.ipoDate) ?? text(company.listDate)],
    ["asset.profile.isin", text(company.isin)],
  ];
  return (
    <SectionCard testId="company-profile-section" title={t("asset.profile.title")}>
      <dl className="grid grid-cols-2 gap-x-4 gap-y-0.5">
        {items.map(([label, value]) => (
          <Figure key={label} label={t(label)} value={value ?? "--"} />
        ))}
      </dl>
      {site && (
        <p className="mt-1">
          <OutLink url={homepage} className={homepage ? "text-amber-300 hover:underline" : "text-stone-400"}>
            {displayHost(homepage ?? site)}
          </OutLink>
        </p>
      )}
      {description && (
        <div className="mt-1 text-stone-400">
          <p className={expanded ? "" : "line-clamp-3"}>{description}</p>
          {description.length > CLAMP_AT && (
            <button
              type="button"
              onClick={() => setExpanded((was) => !was)}
              className="text-[10px] text-amber-300 hover:underline"
            >
              {t(expanded ? "asset.profile.showLess" : "asset.profile.showMore")}
            </button>
          )}
        </div>
      )}
    </SectionCard>
  );
}

const FREQUENCY: Readonly<Record<number, TranslationKey>> = {
  1: "asset.dividends.annual",
  2: "asset.dividends.semiAnnual",
  4: "asset.dividends.quarterly",
  12: "asset.dividends.monthly",
};

export function DividendsSection({
  dividends,
  currency,
}: {
  dividends: readonly unknown[];
  currency: string;
}) {
  const t = useT();
  const symbol = currencySymbol(currency);
  return (
    <SectionCard testId="dividends-section" title={t("asset.dividends.title")}>
      <table className="w-full tabular-nums">
        <thead>
          <tr className="text-left text-stone-500">
            <th className="font-normal">{t("asset.dividends.exDate")}</th>
            <th className="font-normal">{t("asset.dividends.payDate")}</th>
            <th className="text-right font-normal">{t("asset.dividends.amount")}</th>
            <th className="text-right font-normal">{t("asset.dividends.frequency")}</th>
          </tr>
        </thead>
        <tbody>
          {dividends
            .filter(isRecord)
            .slice(0, 6)
            .map((d, index) => {
              const amount = num(d.amount) ?? num(d.cashAmount);
              const frequency = num(d.frequency);
              const key = frequency === null ? undefined : FREQUENCY[frequency];
              return (
                <tr
                  key={`${index}-${String(d.exDate ?? d.exDividendDate)}`}
                  className="border-stone-800 border-t"
                >
                  <td className="text-stone-300">{text(d.exDate) ?? text(d.exDividendDate) ?? "--"}</td>
                  <td className="text-stone-400">{text(d.payDate) ?? text(d.paymentDate) ?? "--"}</td>
                  <td className="text-right text-stone-200">
                    {amount === null ? "--" : `${symbol}${formatNumber(amount, 4)}`}
                  </td>
                  <td className="text-right text-stone-400">
                    {key
                      ? t(key)
                      : frequency === null
                        ? "--"
                        : t("asset.dividends.perYear", { count: frequency })}
                  </td>
                </tr>
              );
            })}
        </tbody>
      </table>
    </SectionCard>
  );
}

export const dividendsOf = (fundamentals: unknown) => listOf(recordOf(fundamentals).dividends);
