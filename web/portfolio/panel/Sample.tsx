// The signed-out view: a fixed sample portfolio, formatted like a real one, inert and hidden from
// assistive technology.
import { formatNumber, formatPercentValue } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { money, signedMoney } from "./money";

export const SAMPLE_HOLDINGS = [
  { symbol: "AAPL", name: "Apple Inc.", color: "#38bdf8", value: 42_300, returnPercent: 22.4, weight: 32.9 },
  {
    symbol: "NVDA",
    name: "NVIDIA Corp.",
    color: "#38bdf8",
    value: 31_250,
    returnPercent: 41.8,
    weight: 24.3,
  },
  { symbol: "BTC", name: "Bitcoin", color: "#f59e0b", value: 28_600, returnPercent: -6.2, weight: 22.3 },
  { symbol: "GLD", name: "Gold Trust", color: "#d4a847", value: 15_800, returnPercent: 4.1, weight: 12.3 },
  { symbol: "SPY", name: "S&P 500 ETF", color: "#818cf8", value: 10_500, returnPercent: 9.7, weight: 8.2 },
] as const;

export const SAMPLE_FIGURES = {
  total: 128_450.32,
  today: 1_592.4,
  todayPercent: 1.24,
  totalPL: 18_230,
  totalPLPercent: 16.5,
} as const;

const oneDecimal = (value: number) => `${value < 0 ? "\u2212" : ""}${formatNumber(Math.abs(value), 1)}%`;

export function SamplePortfolio() {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  return (
    <div
      data-testid="portfolio-sample"
      aria-hidden="true"
      inert
      className="pointer-events-none select-none p-4"
    >
      <div className="flex items-center gap-2 text-xs text-zinc-400">
        <span>{t("portfolio.sample.name")}</span>
        <span className="rounded border border-amber-600/50 px-1.5 py-px text-[10px] uppercase text-amber-400">
          {t("portfolio.sample.badge")}
        </span>
      </div>
      <div className="mt-1 text-2xl font-semibold tabular-nums text-zinc-100">
        {money(SAMPLE_FIGURES.total)}
      </div>
      <div className="mt-1 flex gap-4 text-xs tabular-nums">
        <span className="text-green-400">
          <span className="text-zinc-500">{t("portfolio.header.today")} </span>
          {signedMoney(SAMPLE_FIGURES.today)} (
          {formatPercentValue(SAMPLE_FIGURES.todayPercent, locale, true, 2)})
        </span>
        <span className="text-green-400">
          <span className="text-zinc-500">{t("portfolio.header.total")} </span>
          {signedMoney(SAMPLE_FIGURES.totalPL, 0)} (
          {formatPercentValue(SAMPLE_FIGURES.totalPLPercent, locale, true, 1)})
        </span>
      </div>
      <div className="mt-1 text-[11px] text-zinc-500">{t("portfolio.sample.asOf")}</div>

      <h3 className="mt-5 text-xs font-medium text-zinc-400">{t("portfolio.section.allocation")}</h3>
      <div className="mt-2 flex h-2 w-full overflow-hidden rounded">
        {SAMPLE_HOLDINGS.map((h) => (
          <div key={h.symbol} style={{ width: `${h.weight}%`, backgroundColor: h.color }} />
        ))}
      </div>

      <h3 className="mt-5 text-xs font-medium text-zinc-400">{t("portfolio.section.holdings")}</h3>
      <ul className="mt-2 divide-y divide-zinc-900 text-xs">
        {SAMPLE_HOLDINGS.map((h) => (
          <li
            key={h.symbol}
            data-testid={`sample-row-${h.symbol}`}
            className="flex items-center gap-3 py-1.5"
          >
            <span className="h-2 w-2 rounded-full" style={{ backgroundColor: h.color }} />
            <span className="w-12 font-medium text-zinc-100">{h.symbol}</span>
            <span className="flex-1 truncate text-zinc-500">{h.name}</span>
            <span className="tabular-nums text-zinc-200">{money(h.value, 0)}</span>
            <span
              className={`w-14 text-right tabular-nums ${h.returnPercent < 0 ? "text-red-400" : "text-green-400"}`}
            >
              {oneDecimal(h.returnPercent)}
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}
