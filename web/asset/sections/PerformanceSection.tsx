// Performance over the last week, month, quarter and all bars, and the annualised volatility.
import { formatNumber, formatSignedNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import type { PriceBar } from "../types";
import { performanceOf } from "./rules";
import { formatPrice, type SectionAsset, SectionCard } from "./ui";

export function PerformanceSection(props: {
  bars: readonly PriceBar[];
  price: number | null;
  asset: SectionAsset;
}) {
  const t = useT();
  const performance = performanceOf(props.bars, props.price);
  if (!performance) return null;
  return (
    <SectionCard
      testId="performance-section"
      title={t("asset.performance.title")}
      asset={props.asset}
      ai="performance"
    >
      <table className="w-full tabular-nums">
        <thead>
          <tr className="text-left text-stone-400">
            <th className="font-normal">{t("asset.performance.period")}</th>
            <th className="text-right font-normal">{t("asset.performance.change")}</th>
            <th className="text-right font-normal">{t("asset.performance.high")}</th>
            <th className="text-right font-normal">{t("asset.performance.low")}</th>
          </tr>
        </thead>
        <tbody>
          {performance.rows.map(({ period, figures }) => {
            const change = figures?.change ?? null;
            return (
              <tr key={period} data-testid={`performance-${period}`} className="border-stone-800 border-t">
                <td className="py-0.5 text-stone-300">
                  {period === "All" ? t("asset.performance.all") : period}
                </td>
                <td
                  className={`text-right ${change === null ? "text-stone-400" : change >= 0 ? "text-green-300" : "text-red-300"}`}
                >
                  {change === null ? "--" : `${formatSignedNumber(change, 2)}%`}
                </td>
                <td className="text-right text-stone-200">
                  {figures ? formatPrice(figures.high, props.asset) : "--"}
                </td>
                <td className="text-right text-stone-200">
                  {figures ? formatPrice(figures.low, props.asset) : "--"}
                </td>
              </tr>
            );
          })}
          {performance.volatility !== null && (
            <tr data-testid="performance-volatility" className="border-stone-800 border-t">
              <td className="py-0.5 text-stone-300">{t("asset.performance.volatility")}</td>
              <td className="text-right text-stone-200">{formatNumber(performance.volatility, 1)}%</td>
              <td />
              <td />
            </tr>
          )}
        </tbody>
      </table>
    </SectionCard>
  );
}
