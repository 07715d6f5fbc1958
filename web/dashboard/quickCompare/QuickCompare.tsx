// Quick compare: up to four pinned assets over one window, as price cards or one overlay of
// percentage returns.
import { Plus, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import { fetchBars } from "../../asset";
import type { BarRange, PriceBar } from "../../asset/types";
import { CHART_COLORS, formatNumber, formatPercent, pricePrecision } from "../../foundation/format";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { searchAssets } from "../../watchlists";
import type { AssetRef, AssetType } from "../../workspace/layout/panelIds";
import {
  barsInWindow,
  COMPARE_WINDOWS,
  createBarCache,
  MAX_PINS,
  type PinnedSymbol,
  returnSeries,
  WINDOW_RANGE,
} from "./logic";
import { useQuickCompareStore } from "./store";

const SERIES_COLORS = [CHART_COLORS.gold, CHART_COLORS.cyan, CHART_COLORS.violet, CHART_COLORS.orange];
const colourOf = (i: number) => SERIES_COLORS[i % SERIES_COLORS.length] as string;
const SEARCH_DEBOUNCE_MS = 250;
const SEARCH_LIMIT = 8;

export const PRESETS = [
  { id: "mega-cap-tech", symbols: ["AAPL", "MSFT", "GOOGL"], assetType: "STOCK" },
  { id: "crypto-majors", symbols: ["BTC/USDT", "ETH/USDT", "SOL/USDT"], assetType: "CRYPTO" },
  { id: "hard-commodities", symbols: ["GC=F", "SI=F", "CL=F"], assetType: "COMMODITY" },
] as const;

const barCache = createBarCache(Date.now);

export type PinBars =
  | { status: "loading" }
  | { status: "failed"; error: string }
  | { status: "ready"; bars: PriceBar[] };

/** The bars of each pin over a range; answers for an older pin list or range are dropped. */
export function usePinBars(
  pins: readonly PinnedSymbol[],
  range: BarRange,
  load: (symbol: string, type: AssetType, range: BarRange) => Promise<PriceBar[]> = fetchBars,
) {
  const key = `${pins.map((p) => `${p.symbol}:${p.assetType}`).join(",")}|${range}`;
  const [state, setState] = useState<{ key: string; bars: Record<string, PinBars> }>({ key: "", bars: {} });
  const generation = useRef(0);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the key stands for the pins and the range.
  useEffect(() => {
    generation.current += 1;
    const own = generation.current;
    const initial: Record<string, PinBars> = {};
    for (const pin of pins) {
      const cached = barCache.fresh(pin.symbol, range);
      initial[pin.symbol] = cached ? { status: "ready", bars: cached } : { status: "loading" };
    }
    setState({ key, bars: initial });
    for (const pin of pins) {
      if (initial[pin.symbol]?.status === "ready") continue;
      load(pin.symbol, pin.assetType as AssetType, range).then(
        (bars) => {
          barCache.put(pin.symbol, range, bars);
          if (own !== generation.current) return;
          setState((s) => ({ ...s, bars: { ...s.bars, [pin.symbol]: { status: "ready", bars } } }));
        },
        (error: unknown) => {
          if (own !== generation.current) return;
          const message = error instanceof Error && error.message ? error.message : "Failed";
          setState((s) => ({
            ...s,
            bars: { ...s.bars, [pin.symbol]: { status: "failed", error: message } },
          }));
        },
      );
    }
  }, [key]);
  return state.key === key ? state.bars : {};
}

const W = 300;
const H = 140;

function ReturnChart({
  series,
}: {
  series: { symbol: string; colour: string; points: { t: number; v: number | null }[] }[];
}) {
  const times = series.flatMap((s) => s.points.map((p) => p.t));
  const values = series.flatMap((s) => s.points.map((p) => p.v)).filter((v): v is number => v !== null);
  const tMin = Math.min(...times);
  const tMax = Math.max(...times);
  const low = Math.min(0, ...values);
  const high = Math.max(0, ...values);
  const span = high - low || 1;
  const x = (t: number) => (tMax === tMin ? W / 2 : ((t - tMin) / (tMax - tMin)) * W);
  const y = (v: number) => H - ((v - low) / span) * H;
  return (
    <svg viewBox={`0 0 ${W} ${H}`} className="h-[140px] w-full" preserveAspectRatio="none" aria-hidden="true">
      <line x1={0} x2={W} y1={y(0)} y2={y(0)} stroke={CHART_COLORS.fgDim} strokeDasharray="3 3" />
      {series.map((s) => {
        const d = s.points
          .filter((p) => p.v !== null)
          .map((p, i) => `${i === 0 ? "M" : "L"}${x(p.t).toFixed(1)},${y(p.v as number).toFixed(1)}`)
          .join(" ");
        return d ? (
          <path
            key={s.symbol}
            data-testid="compare-line"
            d={d}
            fill="none"
            stroke={s.colour}
            strokeWidth={1.5}
          />
        ) : null;
      })}
    </svg>
  );
}

function Sparkline({ closes, colour }: { closes: number[]; colour: string }) {
  if (closes.length < 2) return null;
  const low = Math.min(...closes);
  const span = Math.max(...closes) - low || 1;
  const d = closes
    .map(
      (c, i) =>
        `${i === 0 ? "M" : "L"}${((i / (closes.length - 1)) * 100).toFixed(1)},${(30 - ((c - low) / span) * 30).toFixed(1)}`,
    )
    .join(" ");
  return (
    <svg viewBox="0 0 100 30" className="h-8 w-full" preserveAspectRatio="none" aria-hidden="true">
      <path d={d} fill="none" stroke={colour} strokeWidth={1.5} />
    </svg>
  );
}

function SearchBox({ onPick, onClose }: { onPick: (asset: AssetRef) => void; onClose: () => void }) {
  const t = useT();
  const [text, setText] = useState("");
  const [results, setResults] = useState<AssetRef[] | null>(null);
  const [searching, setSearching] = useState(false);
  useEffect(() => {
    const query = text.trim();
    if (query === "") {
      setResults(null);
      return;
    }
    let live = true;
    const timer = setTimeout(() => {
      setSearching(true);
      searchAssets(query, null, SEARCH_LIMIT)
        .catch(() => [])
        .then((found) => {
          if (!live) return;
          setResults(found);
          setSearching(false);
        });
    }, SEARCH_DEBOUNCE_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [text]);
  return (
    <div className="absolute right-2 top-8 z-10 w-56 rounded border border-zinc-700 bg-zinc-900 p-1 text-xs shadow-lg">
      <input
        // biome-ignore lint/a11y/noAutofocus: the box opens to be typed in.
        autoFocus
        value={text}
        placeholder={t("dashboard.quickCompare.search")}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") onClose();
        }}
        className="w-full rounded bg-zinc-800 px-1 py-0.5 outline-none"
      />
      {searching ? <p className="px-1 text-zinc-500">…</p> : null}
      {!searching && results?.length === 0 ? (
        <p className="px-1 text-zinc-500">{t("dashboard.quickCompare.noResults")}</p>
      ) : null}
      {results?.map((asset) => (
        <button
          key={`${asset.type}:${asset.symbol}`}
          type="button"
          onClick={() => onPick(asset)}
          className="flex w-full gap-1 rounded px-1 py-0.5 text-left hover:bg-zinc-800"
        >
          <span className="font-semibold text-zinc-100">{asset.symbol}</span>
          <span className="truncate text-zinc-500">{asset.name}</span>
        </button>
      ))}
    </div>
  );
}

const currentDate = () => new Date();

/** The last finite value of a return series, or null when it has none. */
const lastFinite = (returns: readonly (number | null)[]) =>
  returns.findLast((v): v is number => v !== null && Number.isFinite(v)) ?? null;

export function QuickCompareWidget({ now = currentDate }: { now?: () => Date }) {
  const t = useT();
  const pins = useQuickCompareStore((s) => s.pinnedSymbols);
  const mode = useQuickCompareStore((s) => s.mode);
  const window = useQuickCompareStore((s) => s.window);
  const [searchOpen, setSearchOpen] = useState(false);
  const bars = usePinBars(pins, WINDOW_RANGE[window]);
  const store = useQuickCompareStore.getState;

  const shown = useMemo(() => {
    const at = now();
    return pins.map((pin, i) => {
      const entry = bars[pin.symbol] ?? { status: "loading" as const };
      const inWindow = entry.status === "ready" ? barsInWindow(entry.bars, window, at) : [];
      const returns = returnSeries(inWindow.map((b) => b.close));
      return { pin, colour: colourOf(i), entry, inWindow, returns, lastReturn: lastFinite(returns) };
    });
  }, [pins, bars, window, now]);

  const addButton = (
    <button
      type="button"
      disabled={pins.length >= MAX_PINS}
      title={pins.length >= MAX_PINS ? t("dashboard.quickCompare.max") : undefined}
      onClick={() => setSearchOpen(true)}
      className="flex items-center gap-0.5 rounded border border-zinc-700 px-1.5 py-0.5 hover:border-zinc-500 disabled:opacity-40"
    >
      <Plus size={11} aria-hidden="true" />
      {t("dashboard.quickCompare.add")}
    </button>
  );
  const search = searchOpen ? (
    <SearchBox
      onClose={() => setSearchOpen(false)}
      onPick={(asset) => {
        store().pin(asset.symbol, asset.type);
        setSearchOpen(false);
      }}
    />
  ) : null;
  const removeButton = (symbol: string) => (
    <button
      type="button"
      title={t("dashboard.quickCompare.remove")}
      aria-label={t("dashboard.quickCompare.remove")}
      onClick={() => store().unpin(symbol)}
    >
      <X size={11} />
    </button>
  );

  if (pins.length === 0)
    return (
      <div
        className="relative flex h-full flex-col items-center justify-center gap-2 p-3 text-xs"
        data-testid="quick-compare"
      >
        <p className="text-zinc-200">{t("dashboard.quickCompare.emptyTitle")}</p>
        <p className="text-zinc-500">{t("dashboard.quickCompare.emptyHint")}</p>
        <div className="flex flex-wrap justify-center gap-1">
          {PRESETS.map((preset) => (
            <button
              key={preset.id}
              type="button"
              onClick={() =>
                store().pinMany(preset.symbols.map((symbol) => ({ symbol, assetType: preset.assetType })))
              }
              className="rounded border border-zinc-700 px-2 py-0.5 hover:border-amber-400"
            >
              {t(`dashboard.quickCompare.preset.${preset.id}` as TranslationKey)}
            </button>
          ))}
        </div>
        {addButton}
        {search}
      </div>
    );

  const anyLoading = shown.some((s) => s.entry.status === "loading");
  const allFailed = shown.every((s) => s.entry.status === "failed");
  return (
    <div className="relative flex h-full flex-col gap-1.5 p-2 text-xs" data-testid="quick-compare">
      <div className="flex items-center gap-1">
        {COMPARE_WINDOWS.map((w) => (
          <button
            key={w}
            type="button"
            aria-pressed={w === window}
            onClick={() => store().setWindow(w)}
            className={`rounded px-1.5 ${w === window ? "bg-amber-500/20 text-amber-200" : "text-zinc-400 hover:text-zinc-200"}`}
          >
            {w}
          </button>
        ))}
        <span className="ml-auto flex gap-0.5">
          {(["price", "return"] as const).map((m) => (
            <button
              key={m}
              type="button"
              aria-pressed={m === mode}
              onClick={() => store().setMode(m)}
              className={`rounded px-1.5 ${m === mode ? "bg-zinc-700 text-zinc-100" : "text-zinc-400"}`}
            >
              {t(m === "price" ? "dashboard.quickCompare.price" : "dashboard.quickCompare.return")}
            </button>
          ))}
        </span>
        {addButton}
      </div>
      {search}
      {mode === "price" ? (
        <div className={`grid min-h-0 flex-1 gap-1.5 ${pins.length === 1 ? "grid-cols-1" : "grid-cols-2"}`}>
          {shown.map(({ pin, colour, entry, inWindow, lastReturn: change }) => {
            const closes = inWindow.map((b) => b.close);
            const last = closes[closes.length - 1];
            return (
              <div
                key={pin.symbol}
                className="flex flex-col rounded border border-zinc-800 p-1.5"
                data-testid="compare-card"
              >
                <div className="flex items-center gap-1">
                  <span className="font-semibold" style={{ color: colour }}>
                    {pin.symbol}
                  </span>
                  <span className="ml-auto">{removeButton(pin.symbol)}</span>
                </div>
                {entry.status === "loading" ? (
                  <p className="text-zinc-500">{t("dashboard.quickCompare.loading")}</p>
                ) : entry.status === "failed" ? (
                  <p className="text-rose-300">{t("dashboard.quickCompare.failed")}</p>
                ) : last === undefined ? (
                  <p className="text-zinc-500">—</p>
                ) : (
                  <>
                    <div className="flex items-baseline gap-1 tabular-nums">
                      <span className="text-zinc-100">
                        {formatNumber(last, pricePrecision(pin.assetType, last))}
                      </span>
                      {change !== null ? (
                        <span className={change >= 0 ? "text-emerald-300" : "text-rose-300"}>
                          {formatPercent(change)}
                        </span>
                      ) : null}
                    </div>
                    <Sparkline closes={closes.filter((c) => Number.isFinite(c) && c !== 0)} colour={colour} />
                  </>
                )}
              </div>
            );
          })}
        </div>
      ) : (
        <div className="relative">
          <ReturnChart
            series={shown.map((s) => ({
              symbol: s.pin.symbol,
              colour: s.colour,
              points: s.inWindow.map((b, i) => ({
                t: typeof b.time === "number" ? b.time : 0,
                v: s.returns[i] ?? null,
              })),
            }))}
          />
          {anyLoading ? (
            <p className="absolute inset-0 flex items-center justify-center text-zinc-500">
              {t("dashboard.quickCompare.loading")}
            </p>
          ) : allFailed ? (
            <p className="absolute inset-0 flex items-center justify-center text-rose-300">
              {t("dashboard.quickCompare.failed")}
            </p>
          ) : null}
          <div className="mt-1 flex flex-wrap gap-1.5">
            {shown.map(({ pin, colour, lastReturn }) => {
              return (
                <span
                  key={pin.symbol}
                  className="flex items-center gap-1 rounded bg-zinc-800/60 px-1.5"
                  data-testid="compare-chip"
                >
                  <span className="inline-block h-2 w-2" style={{ background: colour }} />
                  <span className="text-zinc-200">{pin.symbol}</span>
                  {lastReturn !== null ? (
                    <span className={lastReturn >= 0 ? "text-emerald-300" : "text-rose-300"}>
                      {formatPercent(lastReturn)}
                    </span>
                  ) : null}
                  {removeButton(pin.symbol)}
                </span>
              );
            })}
          </div>
        </div>
      )}
    </div>
  );
}
