// "Macro — World At A Glance": the US yield curve, FX, commodities, volatility and crypto tiles,
// the regional chips and the freshness footer, over the page's macro store.
import { useEffect, useState } from "react";
import { formatClockTime, formatTimeAgo } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { useMacroPolling, useMacroStore } from "./index";
import type { CryptoQuote, MacroQuote, RegionalIndicator, VolReading, YieldCurve } from "./normalize";
import type { MacroStore } from "./store";

export const MACRO_CLOCK_MS = 5_000;
const BOX = 100;
const PAD = 6;

/** Two decimals from 10, three from 1, else four. */
export function macroPrice(price: number): string {
  const abs = Math.abs(price);
  return price.toFixed(abs >= 10 ? 2 : abs >= 1 ? 3 : 4);
}

const signedPct = (value: number) => `${value >= 0 ? "+" : ""}${value.toFixed(2)}%`;
const changeClass = (value: number) => (value >= 0 ? "text-emerald-400" : "text-red-400");

/** The points of a line through `values` in a box of `width` x `height` with `pad` around. */
export function linePoints(
  values: readonly number[],
  width: number,
  height: number,
  pad: number,
  margin = 0,
): string {
  const low = Math.min(...values) - margin;
  const high = Math.max(...values) + margin;
  const span = high - low || 1;
  const step = values.length > 1 ? (width - 2 * pad) / (values.length - 1) : 0;
  return values
    .map(
      (value, i) =>
        `${(pad + i * step).toFixed(2)},${(height - pad - ((value - low) / span) * (height - 2 * pad)).toFixed(2)}`,
    )
    .join(" ");
}

function Tile({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="min-w-0 rounded border border-zinc-800 p-2" data-testid="macro-tile">
      <h3 className="mb-1 text-[10px] font-semibold uppercase text-zinc-500">{title}</h3>
      {children}
    </section>
  );
}

function Unavailable() {
  const t = useT();
  return <div className="text-xs text-zinc-500">{t("dashboard.macro.unavailable")}</div>;
}

function CurveTile({ curve }: { curve: YieldCurve | null }) {
  const tenors = curve?.tenors ?? [];
  const known = tenors.flatMap((tenor) => (tenor.yield === null ? [] : [tenor.yield]));
  if (!curve || known.length === 0) return <Unavailable />;
  const spread = curve.spread2s10s;
  return (
    <>
      <div className="flex justify-between gap-0.5 text-[9px]">
        {tenors.map((tenor) => (
          <div key={tenor.label} className="min-w-0 flex-1 text-center">
            <div className="text-zinc-500">{tenor.label}</div>
            <div className="font-mono text-zinc-200">
              {tenor.yield === null ? "—" : `${tenor.yield.toFixed(2)}%`}
            </div>
          </div>
        ))}
      </div>
      <svg
        viewBox={`0 0 ${BOX} ${BOX}`}
        preserveAspectRatio="none"
        className="h-12 w-full"
        aria-hidden="true"
      >
        <polyline
          points={linePoints(known, BOX, BOX, PAD, 0.1)}
          fill="none"
          stroke={curve.inverted ? "#ef4444" : "#22c55e"}
          strokeWidth={2}
          vectorEffect="non-scaling-stroke"
        />
      </svg>
      <div className="text-[10px] text-zinc-400" data-testid="macro-spread">
        2s10s{" "}
        {spread === null ? (
          "—"
        ) : (
          <span className={curve.inverted ? "text-red-400" : "text-zinc-200"}>
            {`${spread >= 0 ? "+" : ""}${Math.round(spread * 100)} bps`}
            {curve.inverted ? " INV" : ""}
          </span>
        )}
      </div>
    </>
  );
}

function Spark({ values, change }: { values: readonly number[]; change: number }) {
  const t = useT();
  if (values.length < 2)
    return (
      <span className="text-[9px] text-zinc-600" title={t("dashboard.macro.no5dTip")}>
        {t("dashboard.macro.no5d")}
      </span>
    );
  return (
    <svg viewBox="0 0 40 12" className="h-3 w-10" aria-hidden="true">
      <polyline
        points={linePoints(values, 40, 12, 1)}
        fill="none"
        stroke={change >= 0 ? "#22c55e" : "#ef4444"}
        strokeWidth={1}
      />
    </svg>
  );
}

function QuoteLines({ quotes }: { quotes: readonly (MacroQuote | CryptoQuote)[] }) {
  if (quotes.length === 0) return <Unavailable />;
  return (
    <ul className="space-y-0.5 text-[11px]">
      {quotes.map((quote) => {
        const change = "changePct24h" in quote ? quote.changePct24h : quote.changePct;
        const unit = "unit" in quote && quote.unit ? ` ${quote.unit}` : "";
        return (
          <li key={quote.symbol || quote.label}>
            <div className="flex items-center gap-1.5">
              <span className="min-w-0 flex-1 truncate text-zinc-300">{quote.label}</span>
              <span className={`shrink-0 font-mono ${changeClass(change)}`}>{signedPct(change)}</span>
            </div>
            <div className="flex items-center gap-1.5">
              <span className="min-w-0 flex-1 truncate font-mono text-zinc-100">
                {macroPrice(quote.price)}
                {unit}
              </span>
              <Spark values={quote.spark5d} change={change} />
            </div>
          </li>
        );
      })}
    </ul>
  );
}

function VolLine({ name, reading }: { name: string; reading: VolReading | null }) {
  return (
    <div className="flex items-center gap-2 text-[11px]">
      <span className="w-10 text-zinc-400">{name}</span>
      {reading ? (
        <>
          <span className="font-mono text-zinc-100">{reading.price.toFixed(2)}</span>
          <span className={`font-mono ${changeClass(reading.changePct)}`}>
            {signedPct(reading.changePct)}
          </span>
        </>
      ) : (
        <span className="text-zinc-500">—</span>
      )}
    </div>
  );
}

function RegionalChip({ indicator }: { indicator: RegionalIndicator }) {
  return (
    <span className="inline-flex items-center gap-1 rounded border border-zinc-800 px-1.5 py-0.5 text-[10px]">
      <span className="font-mono text-zinc-500">{indicator.region}</span>
      <span className="text-zinc-300">{indicator.label}</span>
      <span className="font-mono text-zinc-100">
        {indicator.value === null ? "—" : `${indicator.value}${indicator.unit}`}
      </span>
      {indicator.changePct !== null ? (
        <span className={`font-mono ${changeClass(indicator.changePct)}`}>
          {signedPct(indicator.changePct)}
        </span>
      ) : null}
    </span>
  );
}

export function MacroDashboard({ store = useMacroStore }: { store?: MacroStore }) {
  useMacroPolling();
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const data = store((state) => state.data);
  const loading = store((state) => state.loading);
  const error = store((state) => state.error);
  const [, setTick] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setTick((n) => n + 1), MACRO_CLOCK_MS);
    return () => clearInterval(timer);
  }, []);

  if (data === null) {
    if (error !== null && !loading)
      return (
        <ErrorRetry className="h-full" testId="macro-error" onRetry={() => void store.getState().refresh()} />
      );
    return (
      <div className="grid h-full grid-cols-1 gap-2 p-2 md:grid-cols-5" data-testid="macro-loading">
        {[0, 1, 2, 3, 4].map((i) => (
          <div key={i} className="h-24 animate-pulse rounded bg-zinc-800/60" />
        ))}
      </div>
    );
  }

  return (
    <div className="flex h-full flex-col gap-2 overflow-y-auto p-2" data-testid="macro-dashboard">
      <div className="grid grid-cols-1 gap-2 md:grid-cols-5">
        <Tile title={t("dashboard.macro.yieldCurve")}>
          <CurveTile curve={data.yieldCurve} />
        </Tile>
        <Tile title={t("dashboard.macro.fx")}>
          <QuoteLines quotes={data.fx} />
        </Tile>
        <Tile title={t("dashboard.macro.commodities")}>
          <QuoteLines quotes={data.commodities} />
        </Tile>
        <Tile title={t("dashboard.macro.volatility")}>
          <VolLine name="VIX" reading={data.vol?.vix ?? null} />
          <VolLine name="MOVE" reading={data.vol?.move ?? null} />
        </Tile>
        <Tile title={t("dashboard.macro.crypto")}>
          <QuoteLines quotes={data.crypto} />
        </Tile>
      </div>
      {data.regional.length > 0 ? (
        <div className="flex flex-wrap gap-1">
          {data.regional.map((indicator) => (
            <RegionalChip key={`${indicator.region}:${indicator.label}`} indicator={indicator} />
          ))}
        </div>
      ) : null}
      <footer
        className="mt-auto text-right text-[10px] text-zinc-500"
        data-testid="macro-footer"
        title={t("dashboard.macro.updatedTip", { time: formatTimeAgo(data.asOf, locale) })}
      >
        {error !== null ? <span className="mr-1 text-red-400">{t("dashboard.macro.stale")}</span> : null}
        {t("dashboard.macro.updated")} {formatClockTime(data.asOf)}
      </footer>
    </div>
  );
}
