// The dashboard's portfolio glance: total, day change, the allocation ring and the five largest
// holdings of the manual portfolio, the connected value when a brokerage is linked, and the way
// into the portfolio tab. It reads the dashboard's holdings list, not the portfolio store.
import { Wallet } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { AllocationRing } from "../analytics/AllocationRing";
import { allocationSlices } from "../analytics/allocation";
import { connectedValue } from "../brokerage/catalog";
import type { BrokerageState } from "../brokerage/store";
import { assetTypeColor } from "../figures";
import { masked, money } from "../panel/money";
import type { AssetType } from "../types";
import { WIDGET_ROWS, type WidgetFigures, widgetFigures, widgetWeight } from "./figures";

export interface PortfolioWidgetDeps {
  signedIn: boolean;
  fetchDefaultPortfolio(): Promise<unknown>;
  openAsset(asset: { symbol: string; name: string; type: AssetType }): void;
  openPortfolioTab(): void;
  /** The brokerage store's state, read through a selector. */
  useBrokerage<T>(selector: (state: BrokerageState) => T): T;
  brokerage(): BrokerageState;
}

type Load = { phase: "idle" | "loading" } | { phase: "failed" } | { phase: "done"; figures: WidgetFigures };

const signedPercent = (value: number) => `${value >= 0 ? "+" : "−"}${formatNumber(Math.abs(value), 2)}%`;
const percentClass = (value: number) => (value >= 0 ? "text-green-400" : "text-red-400");

export function PortfolioWidgetView({ deps }: { deps: PortfolioWidgetDeps }) {
  const t = useT();
  const { signedIn } = deps;
  const [load, setLoad] = useState<Load>({ phase: "idle" });

  useEffect(() => {
    if (!signedIn) {
      setLoad({ phase: "idle" });
      return;
    }
    let live = true;
    setLoad({ phase: "loading" });
    deps.fetchDefaultPortfolio().then(
      (portfolio) => live && setLoad({ phase: "done", figures: widgetFigures(portfolio) }),
      () => live && setLoad({ phase: "failed" }),
    );
    deps.brokerage().init();
    return () => {
      live = false;
    };
  }, [signedIn, deps]);

  const featureEnabled = deps.useBrokerage((s) => s.featureEnabled);
  const statusLoaded = deps.useBrokerage((s) => s.status !== null);
  useEffect(() => {
    if (!signedIn || !featureEnabled || statusLoaded) return;
    const store = deps.brokerage();
    void store.refreshStatus();
    void store.refreshHoldings();
  }, [signedIn, featureEnabled, statusLoaded, deps]);

  if (!signedIn) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 text-xs text-zinc-500">
        <Wallet size={20} aria-hidden="true" />
        {t("dashboard.portfolio.signIn")}
      </div>
    );
  }
  if (load.phase === "failed") {
    return <p className="p-3 text-xs text-red-400">{t("dashboard.portfolio.failed")}</p>;
  }
  if (load.phase !== "done") {
    return <p className="p-3 text-xs text-zinc-500">{t("dashboard.portfolio.loading")}</p>;
  }
  return <Glance figures={load.figures} deps={deps} />;
}

function Glance({ figures, deps }: { figures: WidgetFigures; deps: PortfolioWidgetDeps }) {
  const t = useT();
  const { holdings, total, dayChange, dayPercent, unpriced } = figures;
  const slices = useMemo(() => allocationSlices(holdings, (h) => h.value), [holdings]);
  const rest = holdings.length - WIDGET_ROWS;
  return (
    <div data-testid="portfolio-widget" className="flex h-full flex-col gap-2 p-3 text-xs">
      <div className="flex items-center gap-3">
        <AllocationRing slices={slices} size={64} />
        <div {...masked()}>
          <div className="text-[10px] text-zinc-500">{t("dashboard.portfolio.totalValue")}</div>
          <div data-testid="widget-total" className="text-base font-semibold text-zinc-100">
            ${formatNumber(total, 2)}
          </div>
          {unpriced > 0 && (
            <div
              data-testid="widget-unpriced"
              title={t("dashboard.portfolio.unpricedTip")}
              className="text-[10px] text-zinc-500"
            >
              {t(unpriced === 1 ? "dashboard.portfolio.excludesOne" : "dashboard.portfolio.excludesOther", {
                count: unpriced,
              })}
            </div>
          )}
          <div data-testid="widget-day" className={dayChange >= 0 ? "text-green-400" : "text-red-400"}>
            {dayChange >= 0 ? "+" : "−"}${formatNumber(Math.abs(dayChange), 2)} ({signedPercent(dayPercent)})
          </div>
        </div>
      </div>
      <ConnectedLine deps={deps} />
      {holdings.length === 0 ? (
        <p className="text-zinc-500">{t("dashboard.portfolio.noHoldings")}</p>
      ) : (
        <ul className="flex flex-col gap-1">
          {holdings.slice(0, WIDGET_ROWS).map((h) => {
            const weight = widgetWeight(h, total);
            return (
              <li key={h.id}>
                <button
                  type="button"
                  data-testid={`widget-row-${h.symbol}`}
                  onClick={() =>
                    deps.openAsset({
                      symbol: h.symbol,
                      name: h.name || h.symbol,
                      type: (h.assetType || "STOCK") as AssetType,
                    })
                  }
                  className="flex w-full items-center gap-2 rounded px-1 py-0.5 text-left hover:bg-zinc-900"
                >
                  <i
                    className="inline-block h-2 w-2 rounded-full"
                    style={{ background: assetTypeColor(h.assetType) }}
                  />
                  <span className="flex-1 text-zinc-200">{h.symbol}</span>
                  <span
                    {...masked("w-12 text-right text-zinc-400")}
                    title={h.unpriced ? t("dashboard.portfolio.priceUnavailable") : undefined}
                  >
                    {weight === null ? "—" : `${formatNumber(weight, 1)}%`}
                  </span>
                  {h.unpriced ? (
                    <span className="w-14 text-right text-zinc-500">{t("dashboard.portfolio.noPrice")}</span>
                  ) : (
                    <span className={`w-14 text-right ${percentClass(h.dayChangePercent)}`}>
                      {signedPercent(h.dayChangePercent)}
                    </span>
                  )}
                </button>
              </li>
            );
          })}
          {rest > 0 && (
            <li data-testid="widget-more" className="px-1 text-zinc-500">
              {t("dashboard.common.more", { count: rest })}
            </li>
          )}
        </ul>
      )}
      <button
        type="button"
        onClick={deps.openPortfolioTab}
        className="mt-auto self-start text-[11px] text-amber-400 hover:text-amber-300"
      >
        {t("dashboard.portfolio.viewFull")} →
      </button>
    </div>
  );
}

function ConnectedLine({ deps }: { deps: PortfolioWidgetDeps }) {
  const t = useT();
  const featureEnabled = deps.useBrokerage((s) => s.featureEnabled);
  const connected = deps.useBrokerage((s) => s.status?.connected === true);
  const accounts = deps.useBrokerage((s) => s.accounts);
  const valueBase = deps.useBrokerage((s) => s.holdings?.connected.valueBase);
  if (!featureEnabled || !connected) return null;
  const brokers = new Set(accounts.map((a) => a.brokerName)).size;
  return (
    <button
      type="button"
      data-testid="widget-connected"
      onClick={deps.openPortfolioTab}
      className="flex items-center gap-1 self-start rounded border border-zinc-800 px-2 py-0.5 text-[11px] text-zinc-300 hover:bg-zinc-900"
    >
      {t("dashboard.portfolio.connected")}
      <span {...masked("text-zinc-100")}>{money(connectedValue(accounts, valueBase))}</span>
      {accounts.length > 0 &&
        `· ${t(brokers === 1 ? "dashboard.portfolio.brokerOne" : "dashboard.portfolio.brokerOther", { count: brokers })}`}
    </button>
  );
}
