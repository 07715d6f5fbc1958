// A commodity's statistics, related commodities and seasonality.
import { formatCompact, formatNumber, formatSignedNumber, intlLocaleTag } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import { type Column, DataTable } from "./DataTable";
import { clamp, isRecord, listOf, num, recordOf, text } from "./rules";
import { Figure, type SectionAsset, SectionCard } from "./ui";

const RETURNS = ["1M", "3M", "6M", "YTD", "1Y", "3Y", "5Y"] as const;
const signed = (value: number | null) => (value === null ? "--" : `${formatSignedNumber(value, 2)}%`);
const tone = (value: number | null) => (value === null ? undefined : value >= 0 ? "green" : "red");

export function CommodityStatisticsSection({ stats, asset }: { stats: unknown; asset: SectionAsset }) {
  const t = useT();
  const s = recordOf(stats);
  const high = num(s.week52High);
  const low = num(s.week52Low);
  const drawdown = num(s.currentDrawdown);
  const at = high !== null && drawdown !== null ? high * (1 - drawdown / 100) : null;
  const marker =
    high !== null && low !== null && at !== null && high > low
      ? clamp(((at - low) / (high - low)) * 100, 0, 100)
      : null;
  const returns = recordOf(s.returns);
  const percent = (value: unknown) => (num(value) === null ? "--" : `${formatNumber(num(value), 1)}%`);
  const current = num(s.currentDrawdown);
  return (
    <SectionCard
      testId="commodity-statistics-section"
      title={t("asset.commodity.statistics")}
      subtitle={text(s.category) ?? undefined}
      asset={asset}
      ai="performance"
    >
      <h4 className="text-stone-300">{t("asset.commodity.range")}</h4>
      <div className="flex justify-between text-[10px] text-stone-400">
        <span>
          {t("asset.commodity.low")} {formatNumber(low, 2)} {text(s.week52LowDate) ?? ""}
        </span>
        <span>
          {t("asset.commodity.high")} {formatNumber(high, 2)} {text(s.week52HighDate) ?? ""}
        </span>
      </div>
      {marker !== null && (
        <div className="relative my-1 h-1.5 rounded bg-stone-700">
          <div className="absolute top-0 h-full w-0.5 bg-white" style={{ left: `${marker}%` }} />
        </div>
      )}
      <h4 className="mt-2 text-stone-300">{t("asset.commodity.returns")}</h4>
      <dl className="grid grid-cols-4 gap-x-3">
        {RETURNS.map((period) => {
          const value = num(returns[period]);
          const color = tone(value);
          return (
            <Figure key={period} label={period} value={signed(value)} {...(color ? { tone: color } : {})} />
          );
        })}
      </dl>
      <h4 className="mt-2 text-stone-300">{t("asset.commodity.volatility")}</h4>
      <dl className="grid grid-cols-2 gap-x-4">
        <Figure label={t("asset.commodity.vol30")} value={percent(s.volatility30d)} />
        <Figure label={t("asset.commodity.vol90")} value={percent(s.volatility90d)} />
        <Figure label={t("asset.commodity.vol1y")} value={percent(s.volatility1y)} />
        <Figure label={t("asset.commodity.avgVolume")} value={formatCompact(num(s.avgVolume20d))} />
      </dl>
      <h4 className="mt-2 text-stone-300">{t("asset.commodity.drawdown")}</h4>
      <dl className="grid grid-cols-2 gap-x-4">
        <Figure
          label={t("asset.commodity.maxDrawdown")}
          value={num(s.maxDrawdown1y) === null ? "--" : `-${Math.abs(num(s.maxDrawdown1y) ?? 0).toFixed(2)}%`}
        />
        <Figure
          label={t("asset.commodity.currentDrawdown")}
          value={current === null ? "--" : current === 0 ? "0.00%" : `-${Math.abs(current).toFixed(2)}%`}
        />
      </dl>
    </SectionCard>
  );
}

interface Related {
  symbol: string;
  name: string;
  price: number | null;
  change: number | null;
  changePercent: number | null;
}

export function RelatedCommoditiesSection({ answer, asset }: { answer: unknown; asset: SectionAsset }) {
  const t = useT();
  const rows: Related[] = listOf(recordOf(answer).related)
    .filter(isRecord)
    .flatMap((r) => {
      const symbol = text(r.symbol);
      return symbol
        ? [
            {
              symbol,
              name: text(r.name) ?? symbol,
              price: num(r.price),
              change: num(r.change),
              changePercent: num(r.changePercent),
            },
          ]
        : [];
    });
  const columns: Column<Related>[] = [
    { label: t("asset.commodity.symbol"), tone: "text-amber-300", cell: (r) => r.symbol },
    { label: t("asset.commodity.name"), cell: (r) => r.name },
    {
      label: t("asset.commodity.price"),
      align: "right",
      tone: "text-stone-200",
      cell: (r) => (r.price === null ? "--" : `$${formatNumber(r.price, 2)}`),
    },
    {
      label: t("asset.commodity.change"),
      align: "right",
      cell: (r) => (r.change === null ? "--" : formatSignedNumber(r.change, 2)),
    },
    { label: t("asset.commodity.changePercent"), align: "right", cell: (r) => signed(r.changePercent) },
  ];
  return (
    <SectionCard
      testId="related-commodities-section"
      title={t("asset.commodity.related")}
      asset={asset}
      ai="market-context"
    >
      <DataTable
        columns={columns}
        rows={rows}
        rowKey={(r) => r.symbol}
        rowClass={() => "cursor-pointer hover:bg-stone-900"}
        rowProps={(r) => ({ "data-symbol": r.symbol })}
        onRowClick={(r) =>
          useLayoutStore.getState().openAssetTab({ symbol: r.symbol, name: r.name, type: "COMMODITY" })
        }
      />
    </SectionCard>
  );
}

const monthName = (month: number) =>
  month >= 1 && month <= 12
    ? new Intl.DateTimeFormat(intlLocaleTag(getLocale()), { month: "short", timeZone: "UTC" }).format(
        Date.UTC(2000, month - 1, 1),
      )
    : String(month);

export function SeasonalitySection({ answer, asset }: { answer: unknown; asset: SectionAsset }) {
  const t = useT();
  const a = recordOf(answer);
  const years = num(a.years) ?? 0;
  const rows = listOf(a.monthlyReturns).filter(isRecord);
  const scale = Math.max(0.01, ...rows.map((r) => Math.abs(num(r.avgReturn) ?? 0)));
  return (
    <SectionCard
      testId="seasonality-section"
      title={t("asset.commodity.seasonality")}
      subtitle={t("asset.commodity.yearsAvg", { years })}
      asset={asset}
      ai="supply-demand"
    >
      <ul className="flex flex-col gap-0.5 tabular-nums">
        {rows.map((r) => {
          const month = num(r.month) ?? 0;
          const avg = num(r.avgReturn) ?? 0;
          const positive = num(r.positiveCount) ?? 0;
          const negative = num(r.negativeCount) ?? 0;
          const width = (Math.abs(avg) / scale) * 50;
          return (
            <li key={month} className="grid grid-cols-[2.5rem_1fr_4rem_4rem_3rem] items-center gap-1">
              <span className="text-stone-400">{monthName(month)}</span>
              <span className="relative h-1.5 rounded bg-stone-800">
                <span
                  className={`absolute top-0 h-full ${avg >= 0 ? "bg-green-500/70" : "bg-red-500/70"}`}
                  style={
                    avg >= 0 ? { left: "50%", width: `${width}%` } : { right: "50%", width: `${width}%` }
                  }
                />
              </span>
              <span className="text-right text-stone-200">{signed(num(r.avgReturn))}</span>
              <span className="text-right text-stone-400">{signed(num(r.medianReturn))}</span>
              <span className="text-right text-stone-400">
                {positive + negative > 0 ? `${Math.round((positive / (positive + negative)) * 100)}%` : "--"}
              </span>
            </li>
          );
        })}
      </ul>
      <p className="mt-1 text-[10px] text-stone-500">{t("asset.commodity.basedOn", { years })}</p>
    </SectionCard>
  );
}
