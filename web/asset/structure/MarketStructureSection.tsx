// The market structure section: the bias and its reason, recent breaks, swing levels, fair value
// gaps and the previous session's levels; below them the structure chart when there are bars.
import { formatNumber, intlLocaleTag } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { Badge, formatPrice, type SectionAsset, SectionCard, toneOf } from "../sections/ui";
import type { PriceBar } from "../types";
import { StructureChart } from "./StructureChart";
import { biasReasonOf, gapMarker, listedStructure, type MarketStructure } from "./structure";

function shortDate(date: string | null): string {
  if (date === null) return "--";
  const ms = Date.parse(date);
  if (!Number.isFinite(ms)) return date;
  return new Intl.DateTimeFormat(intlLocaleTag(getLocale()), {
    month: "short",
    day: "numeric",
    timeZone: "UTC",
  }).format(ms);
}

export function MarketStructureSection(props: {
  structure: MarketStructure;
  quotePrice: number | null;
  bars: readonly PriceBar[];
  asset: SectionAsset;
}) {
  const t = useT();
  const { structure, asset, bars } = props;
  const reference =
    props.quotePrice !== null && props.quotePrice > 0 ? props.quotePrice : structure.currentPrice;
  const firstBar = bars.length > 0 ? Math.min(...bars.map((bar) => bar.time)) : null;
  const listed = listedStructure(structure, firstBar);
  const price = (value: number) => formatPrice(value, asset, reference);
  const status = (level: number) =>
    reference !== null && reference >= level
      ? t("asset.structure.priceAbove")
      : t("asset.structure.priceBelow");
  const reason = structure.biasReason ? biasReasonOf(structure.biasReason) : null;
  const levels = (
    [
      ["prevDayHigh", structure.previousLevels.previousDayHigh],
      ["prevDayLow", structure.previousLevels.previousDayLow],
      ["prevWeekHigh", structure.previousLevels.previousWeekHigh],
      ["prevWeekLow", structure.previousLevels.previousWeekLow],
    ] as const
  ).filter((entry): entry is readonly [(typeof entry)[0], number] => entry[1] !== null);
  return (
    <SectionCard
      testId="structure-section"
      title={t("asset.structure.title")}
      asset={asset}
      ai="market-structure"
      badge={
        <Badge tone={toneOf(structure.bias)} testId="structure-bias">
          {t(`asset.signal.${structure.bias}`)}
        </Badge>
      }
    >
      <div className="flex flex-col gap-3">
        {reason && (
          <p data-testid="structure-reason" className="text-stone-400">
            {reason.kind === "known"
              ? t(`asset.biasReason.${reason.key}`)
              : reason.kind === "insufficient"
                ? t("asset.biasReason.insufficient", { count: reason.count, need: reason.need })
                : reason.text}
          </p>
        )}
        {listed.breaks.length > 0 && (
          <div>
            <h4 className="mb-1 text-stone-300">{t("asset.structure.breaks")}</h4>
            <table className="w-full tabular-nums" data-testid="structure-breaks">
              <thead>
                <tr className="text-left text-stone-500">
                  <th className="font-normal">{t("asset.structure.type")}</th>
                  <th className="text-right font-normal">{t("asset.structure.price")}</th>
                  <th className="text-right font-normal">{t("asset.structure.date")}</th>
                  <th className="text-right font-normal">{t("asset.structure.status")}</th>
                </tr>
              </thead>
              <tbody>
                {listed.breaks.map((item) => {
                  const up = item.direction === "bullish";
                  const type =
                    item.type === "CHoCH"
                      ? t(up ? "asset.structure.trendChangeUp" : "asset.structure.trendChangeDown")
                      : t(up ? "asset.structure.bullishBreak" : "asset.structure.bearishBreak");
                  return (
                    <tr key={`${item.date}-${item.price}`} className="border-stone-800 border-t">
                      <td className={up ? "text-green-300" : "text-red-300"}>{type}</td>
                      <td className="text-right text-stone-200">{price(item.price)}</td>
                      <td className="text-right text-stone-400">{shortDate(item.date)}</td>
                      <td className="text-right text-stone-400">{status(item.price)}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        )}
        {listed.highs.length + listed.lows.length > 0 && (
          <div>
            <h4 className="mb-1 text-stone-300">{t("asset.structure.swings")}</h4>
            <div className="grid grid-cols-3 gap-2" data-testid="structure-swings">
              {[
                ...listed.highs.map((level) => ({ level, high: true })),
                ...listed.lows.map((level) => ({ level, high: false })),
              ].map(({ level, high }) => (
                <div key={`${high}-${level.date}-${level.price}`} className="rounded bg-stone-900 p-1.5">
                  <div className={`text-[10px] ${high ? "text-red-300" : "text-green-300"}`}>
                    {t(high ? "asset.structure.high" : "asset.structure.low")}
                    {level.major && <span className="ml-1 text-stone-400">{t("asset.structure.major")}</span>}
                  </div>
                  <div className="text-stone-100 tabular-nums">{price(level.price)}</div>
                  <div className="text-[10px] text-stone-500">
                    {shortDate(level.date)} · {status(level.price)}
                  </div>
                </div>
              ))}
            </div>
          </div>
        )}
        {listed.gaps.length > 0 && (
          <div>
            <h4 className="mb-1 text-stone-300">{t("asset.structure.gaps")}</h4>
            <ul className="flex flex-col gap-1.5" data-testid="structure-gaps">
              {listed.gaps.map((gap) => (
                <li key={`${gap.date}-${gap.lowPrice}`}>
                  <div className="flex justify-between text-stone-200 tabular-nums">
                    <span className={gap.type === "bullish" ? "text-sky-300" : "text-indigo-300"}>
                      {price(gap.lowPrice)} — {price(gap.highPrice)}
                    </span>
                    <span className="text-stone-500">{shortDate(gap.date)}</span>
                  </div>
                  <div className="relative my-0.5 h-1 rounded bg-stone-700">
                    <div
                      className="absolute top-0 h-full w-0.5 bg-white"
                      style={{ left: `${gapMarker(gap)}%` }}
                    />
                  </div>
                  <div className="flex justify-between text-[10px] text-stone-400">
                    <span>{t("asset.structure.mid", { price: price(gap.midpoint) })}</span>
                    {gap.percentFromCurrent !== null && (
                      <span>
                        {t(gap.percentFromCurrent >= 0 ? "asset.structure.above" : "asset.structure.below", {
                          pct: formatNumber(Math.abs(gap.percentFromCurrent), 1),
                        })}
                      </span>
                    )}
                  </div>
                </li>
              ))}
            </ul>
          </div>
        )}
        {levels.length > 0 && (
          <div>
            <h4 className="mb-1 text-stone-300">{t("asset.structure.previous")}</h4>
            <dl className="grid grid-cols-2 gap-x-4 gap-y-0.5" data-testid="structure-previous">
              {levels.map(([key, level]) => (
                <div key={key} className="flex justify-between gap-2">
                  <dt className="text-stone-400">{t(`asset.structure.${key}`)}</dt>
                  <dd className="text-stone-200 tabular-nums">
                    {price(level)} <span className="text-[10px] text-stone-500">{status(level)}</span>
                  </dd>
                </div>
              ))}
            </dl>
          </div>
        )}
        {bars.length > 0 && <StructureChart bars={bars} structure={structure} />}
      </div>
    </SectionCard>
  );
}
