// The price chart at the top of an asset tab: the embedded widget where it covers the market, our
// own chart from the daily bars where it does not or when the widget does not come up in time.
import { memo, useEffect, useRef, useState } from "react";
import { isPhoneOverlay } from "../../foundation/device";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { IS_MOBILE } from "../../foundation/platform";
import { openUrl } from "../../shell/opener";
import type { AssetType, PriceBar } from "../types";
import { EMBED_HOSTS, type EmbedHosts } from "./embedHosts";
import { OwnChart } from "./OwnChart";
import { isWidgetSkipped, tradingViewPageUrl, tradingViewSymbol, widgetLocale } from "./tradingView";
import { embedWidget } from "./widgetEmbed";

/** A skipped chart without bars gives up waiting for them after this long. */
export const NO_BARS_GIVE_UP_MS = 20_000;

export interface AssetChartProps {
  symbol: string;
  type: AssetType;
  exchange?: string | null;
  bars: readonly PriceBar[];
  hosts?: EmbedHosts;
}

type WidgetPhase = "embedding" | "ready" | "timedOut" | "scriptFailed";

const PLACEHOLDER_HEIGHTS = [
  42, 55, 48, 63, 58, 70, 66, 52, 60, 74, 68, 80, 72, 64, 76, 83, 78, 70, 86, 79, 73, 88, 82, 90,
];

function Placeholder() {
  return (
    <div data-testid="chart-placeholder" className="absolute inset-0 flex flex-col justify-end gap-1 p-4">
      <div className="flex h-3/4 items-end gap-1">
        {PLACEHOLDER_HEIGHTS.map((height, index) => (
          <div
            // biome-ignore lint/suspicious/noArrayIndexKey: fixed decoration.
            key={index}
            className="flex-1 animate-pulse rounded-sm bg-stone-800"
            style={{ height: `${height}%`, animationDelay: `${index * 40}ms` }}
          />
        ))}
      </div>
      <div className="h-6 animate-pulse rounded-sm bg-stone-900" />
    </div>
  );
}

function hideLegend(): boolean {
  const coarse = typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;
  return (
    IS_MOBILE || coarse || isPhoneOverlay() || (typeof window !== "undefined" && window.innerWidth < 720)
  );
}

function AssetChartView({ symbol, type, exchange, bars, hosts = EMBED_HOSTS }: AssetChartProps) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const skipped = isWidgetSkipped(symbol, type);
  const tvSymbol = tradingViewSymbol(symbol, type, exchange);
  const [phase, setPhase] = useState<WidgetPhase>("embedding");
  const [gaveUp, setGaveUp] = useState(false);
  const container = useRef<HTMLDivElement>(null);
  const enoughBars = bars.length >= 2;

  useEffect(() => {
    if (skipped || !container.current) return;
    // A chart that fell back stays drawn by us while the widget tries the new symbol.
    setPhase((was) => (was === "timedOut" || was === "scriptFailed" ? was : "embedding"));
    return embedWidget({
      container: container.current,
      symbol: tvSymbol,
      scriptUrl: hosts.scriptUrl,
      isWidgetOrigin: hosts.isWidgetOrigin,
      messages: window,
      config: {
        autosize: true,
        symbol: tvSymbol,
        interval: "D",
        timezone: "Etc/UTC",
        theme: "dark",
        style: "1",
        locale: widgetLocale(locale),
        allow_symbol_change: false,
        calendar: false,
        details: false,
        hotlist: false,
        hide_side_toolbar: true,
        hide_top_toolbar: true,
        hide_legend: hideLegend(),
        hide_volume: false,
        save_image: false,
        backgroundColor: "#09090b",
        gridColor: "rgba(242, 242, 242, 0.06)",
        withdateranges: false,
        support_host: hosts.siteOrigin,
      },
      onReady: () => setPhase("ready"),
      onScriptError: () => setPhase("scriptFailed"),
      onTimeout: () => setPhase("timedOut"),
    });
  }, [skipped, tvSymbol, hosts, locale]);

  useEffect(() => {
    setGaveUp(false);
    if (!skipped || enoughBars) return;
    const timer = setTimeout(() => setGaveUp(true), NO_BARS_GIVE_UP_MS);
    return () => clearTimeout(timer);
  }, [skipped, enoughBars]);

  const fellBack = phase === "timedOut" || phase === "scriptFailed";
  const ownChart = (skipped || fellBack) && enoughBars;
  // A script that cannot load will not come later: without bars there is nothing to show.
  const unavailable = !enoughBars && (phase === "scriptFailed" || (skipped && gaveUp));
  const placeholder = !ownChart && !unavailable && (skipped || fellBack);

  const openSite = () => {
    if (!hosts.siteOrigin) return;
    openUrl(tradingViewPageUrl(tvSymbol, type, hosts.siteOrigin)).catch(() => {});
  };
  const openButton = hosts.siteOrigin ? (
    <button
      type="button"
      onClick={openSite}
      title={t("asset.panel.chart.openTradingViewTitle")}
      className="rounded border border-stone-700 bg-stone-900/80 px-2 py-1 text-[11px] text-stone-300 hover:text-amber-300"
    >
      {t("asset.panel.chart.openTradingView")}
    </button>
  ) : null;

  return (
    <div
      id={`zuvo-section-${symbol.toUpperCase()}-chart`}
      data-testid="asset-chart"
      data-chart-view={
        unavailable ? "unavailable" : ownChart ? "own" : placeholder ? "placeholder" : "widget"
      }
      className="relative h-full w-full overflow-hidden rounded border border-stone-800 bg-[#09090b]"
    >
      {!skipped && (
        <div
          ref={container}
          data-testid="chart-widget"
          className="tradingview-widget-container absolute inset-0"
          style={{ visibility: ownChart || unavailable || placeholder ? "hidden" : "visible" }}
        />
      )}
      {ownChart && <OwnChart bars={bars} />}
      {placeholder && <Placeholder />}
      {unavailable ? (
        <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 text-sm text-stone-400">
          <span>{t("asset.panel.chart.unavailable")}</span>
          {openButton}
        </div>
      ) : (
        <div className="absolute top-2 left-2 z-10 flex items-center gap-2">
          {ownChart && (
            <span
              className="rounded bg-stone-900/80 px-2 py-0.5 text-[10px] text-stone-400"
              title={t("asset.panel.chart.engineTooltip")}
            >
              {t(skipped ? "asset.panel.chart.zuvo" : "asset.panel.chart.zuvoFallback")}
            </span>
          )}
          {(ownChart || phase === "ready") && openButton}
        </div>
      )}
    </div>
  );
}

/** Drawn again only when the symbol, the type, the exchange or having more than one bar changes. */
export const AssetChart = memo(
  AssetChartView,
  (before, after) =>
    before.symbol === after.symbol &&
    before.type === after.type &&
    before.exchange === after.exchange &&
    before.bars.length > 1 === after.bars.length > 1 &&
    before.hosts === after.hosts,
);
