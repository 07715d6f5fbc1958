// The short-volume widget: the daily short share of reported volume over 30 days for one symbol,
// with its trend and a squeeze mark at 40 %.
import { intlLocaleTag } from "../../foundation/format";
import { getLocale, useT } from "../../foundation/i18n";
import { flowApi, type ShortPoint, type ShortVolume as ShortVolumeData, SQUEEZE_PCT } from "./api";
import { SymbolWidget, useWidgetSymbol } from "./SymbolPicker";
import { useKeyedLoad } from "./useKeyedLoad";

const shortDate = (date: string) => {
  const at = new Date(date.length === 10 ? `${date}T00:00:00Z` : date);
  return Number.isNaN(at.getTime())
    ? date
    : new Intl.DateTimeFormat(intlLocaleTag(getLocale()), {
        month: "short",
        day: "2-digit",
        timeZone: "UTC",
      }).format(at);
};

// The chart's box: 100 x 100 units with 4 of side margin and 6 above and below.
const SIDE = 4;
const EDGE = 6;
const INNER_W = 100 - 2 * SIDE;
const INNER_H = 100 - 2 * EDGE;

export interface Bar {
  x: number;
  y: number;
  width: number;
  height: number;
  high: boolean;
}

export function shortBars(series: readonly ShortPoint[]): Bar[] {
  const slot = series.length === 0 ? 0 : INNER_W / series.length;
  const width = Math.max(0.5, slot * 0.8);
  return series.map((point, i) => {
    const pct = Math.min(100, Math.max(0, point.shortPercent));
    const height = (pct / 100) * INNER_H;
    return {
      x: SIDE + i * slot + (slot - width) / 2,
      y: EDGE + INNER_H - height,
      width,
      height,
      high: point.shortPercent >= SQUEEZE_PCT,
    };
  });
}

function Chart({ series }: { series: readonly ShortPoint[] }) {
  const t = useT();
  const bars = shortBars(series);
  const lineY = EDGE + INNER_H - (SQUEEZE_PCT / 100) * INNER_H;
  return (
    <div className="relative h-full w-full">
      <svg
        viewBox="0 0 100 100"
        preserveAspectRatio="none"
        className="h-full w-full"
        role="img"
        aria-label={t("dashboard.shortVolume.chartLabel", { count: series.length })}
      >
        {bars.map((bar, i) => (
          <rect
            key={series[i]?.date ?? i}
            x={bar.x}
            y={bar.y}
            width={bar.width}
            height={bar.height}
            fill={bar.high ? "#ef4444" : "currentColor"}
            opacity={bar.high ? 0.85 : 0.55}
            data-high={bar.high}
          >
            <title>{`${series[i]?.date}: ${series[i]?.shortPercent.toFixed(1)}%`}</title>
          </rect>
        ))}
        <line
          x1={SIDE}
          x2={100 - SIDE}
          y1={lineY}
          y2={lineY}
          stroke="#f59e0b"
          strokeDasharray="2 2"
          strokeWidth={0.5}
        />
      </svg>
      {/* Outside the stretched drawing so that the label keeps its shape. */}
      <span
        className="absolute -translate-y-full text-[9px] text-amber-400"
        style={{ top: `${lineY}%`, right: `${SIDE}%` }}
      >
        {t("dashboard.shortVolume.squeezeLine")}
      </span>
    </div>
  );
}

const TREND_CLASS = {
  rising: "text-red-400",
  falling: "text-emerald-400",
  stable: "text-zinc-500",
} as const;

function View({ data }: { data: ShortVolumeData }) {
  const t = useT();
  const { latest, trend, squeezeFlag, avgShortPercent, sampleSize } = data.summary;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-1 p-2">
      <div className="flex items-center gap-2">
        <div>
          <div className="text-[10px] text-zinc-500">{t("dashboard.shortVolume.latest")}</div>
          {latest ? (
            <div className="font-mono text-base text-zinc-100" data-testid="short-latest">
              {`${latest.shortPercent.toFixed(1)}%`}{" "}
              <span className="text-[10px] text-zinc-500">{shortDate(latest.date)}</span>
            </div>
          ) : (
            <div className="text-zinc-500">{t("dashboard.shortVolume.noData")}</div>
          )}
        </div>
        <span className={`rounded bg-zinc-800 px-1 text-[10px] ${TREND_CLASS[trend]}`}>
          {trend === "rising" ? "▲ " : trend === "falling" ? "▼ " : ""}
          {t(`dashboard.shortVolume.trend.${trend}`)}
        </span>
        {squeezeFlag ? (
          <span
            className="rounded bg-amber-500/20 px-1 text-[10px] text-amber-300"
            title={t("dashboard.shortVolume.squeezeTip", {
              value: latest ? latest.shortPercent.toFixed(1) : "—",
            })}
          >
            {t("dashboard.shortVolume.squeeze")}
          </span>
        ) : null}
      </div>
      <div className="min-h-0 flex-1 text-zinc-300">
        {data.series.length === 0 ? (
          <p className="p-2 text-center text-zinc-500">{t("dashboard.shortVolume.empty")}</p>
        ) : (
          <Chart series={data.series} />
        )}
      </div>
      <div className="flex justify-between text-[10px] text-zinc-500">
        <span>
          {t("dashboard.shortVolume.avg", {
            pct: avgShortPercent === null ? "—" : `${avgShortPercent.toFixed(1)}%`,
            days: sampleSize,
          })}
        </span>
        <span>FINRA Reg SHO</span>
      </div>
    </div>
  );
}

export function ShortVolume() {
  const { symbol, setSymbol, watchlist } = useWidgetSymbol("short-volume");
  const load = useKeyedLoad(symbol, (key) => flowApi.fetchShortVolume(key));
  return (
    <SymbolWidget testId="short-volume" symbol={symbol} watchlist={watchlist} onPick={setSymbol} load={load}>
      {(data) => <View data={data} />}
    </SymbolWidget>
  );
}
