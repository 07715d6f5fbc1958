// The panel's two sources side by side: the switch between them, the summary that keeps them
// apart, and the linked accounts' positions (read-only, never added into the manual figures).
import { useMemo } from "react";
import { formatNumber, formatSignedNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { BrokerChips, BrokerLogo } from "../brokerage/ConnectCard";
import { connectedValue } from "../brokerage/catalog";
import type { BrokerageState, BrokerageStore } from "../brokerage/store";
import type { BrokerageAccountGroup, BrokerageHoldings } from "../brokerage/types";
import { headerFigures } from "../figures";
import { selectHoldings } from "../store";
import type { AssetType, SourceFilter } from "../types";
import { usePanelDeps, usePortfolio, usePortfolioActions } from "./context";
import { masked, money } from "./money";

/** The account groups: the answer's own, else each account with its positions. */
export function accountGroups(holdings: BrokerageHoldings | null): BrokerageAccountGroup[] {
  if (!holdings) return [];
  const connected = holdings.connected;
  if (Array.isArray(connected.byAccount)) return connected.byAccount;
  return (connected.accounts ?? []).map((a) => ({
    ...a,
    positions: (connected.positions ?? []).filter((p) => p.accountId === a.id),
  }));
}

const hasConnectedData = (s: BrokerageState) =>
  (s.holdings?.connected.positions.length ?? 0) > 0 || (s.holdings?.connected.accounts.length ?? 0) > 0;

/** The brokerage store of the panel, or a store of nothing when the panel runs without one. */
function useBrokerage<T>(selector: (s: BrokerageState) => T, fallback: T): T {
  const { brokerage } = usePanelDeps();
  return brokerage ? brokerage(selector) : fallback;
}

export function useHasConnectedPositions(): boolean {
  return useBrokerage((s) => (s.holdings?.connected.positions.length ?? 0) > 0, false);
}

export function SourceSwitch() {
  const t = useT();
  const shown = useBrokerage((s) => s.featureChecked && s.featureEnabled, false);
  const filter = usePortfolio((s) => s.sourceFilter);
  const { setSourceFilter } = usePortfolioActions();
  if (!shown) return null;
  const options: { value: SourceFilter; label: string }[] = [
    { value: "all", label: t("portfolio.source.all") },
    { value: "connected", label: t("portfolio.source.connected") },
    { value: "manual", label: t("portfolio.source.manual") },
  ];
  return (
    <div data-testid="source-switch" className="mb-1 flex gap-1">
      {options.map((o) => (
        <button
          key={o.value}
          type="button"
          aria-pressed={filter === o.value}
          onClick={() => setSourceFilter(o.value)}
          className={`rounded px-2 py-0.5 text-[11px] ${filter === o.value ? "bg-amber-500/20 text-amber-300" : "text-zinc-400 hover:bg-zinc-800"}`}
        >
          {o.label}
        </button>
      ))}
    </div>
  );
}

export function SourceSummary() {
  const t = useT();
  const connected = useBrokerage((s) => s.status?.connected === true || hasConnectedData(s), false);
  const accounts = useBrokerage((s) => s.accounts, []);
  const holdings = useBrokerage((s) => s.holdings, null);
  const manual = usePortfolio(selectHoldings);
  const manualValue = useMemo(() => headerFigures(manual ?? []).totalValue, [manual]);
  if (!connected) return null;
  const connectedAccounts = accounts.length > 0 ? accounts : (holdings?.connected.accounts ?? []);
  const brokers = new Set(connectedAccounts.map((a) => a.brokerName)).size;
  const asOf = holdings?.connected.dataAsOf ? new Date(holdings.connected.dataAsOf) : null;
  const duplicates = holdings?.duplicates ?? [];
  return (
    <div
      data-testid="source-summary"
      className="mx-4 rounded border border-zinc-800 p-2 text-[11px] text-zinc-400"
    >
      <div className="flex flex-wrap gap-4">
        <span>
          {t("portfolio.source.connectedValue")}{" "}
          <b {...masked("text-zinc-100")}>
            {money(connectedValue(connectedAccounts, holdings?.connected.valueBase))}
          </b>{" "}
          · {t("portfolio.source.brokers", { count: brokers })}
          {asOf &&
            Number.isFinite(asOf.getTime()) &&
            ` · ${t("portfolio.source.asOf", { time: asOf.toLocaleTimeString() })}`}
        </span>
        <span>
          {t("portfolio.source.manualValue")} <b {...masked("text-zinc-100")}>{money(manualValue)}</b> ·{" "}
          {t("portfolio.source.holdingsCount", { count: manual?.length ?? 0 })}
        </span>
      </div>
      <p className="mt-1">
        {t("portfolio.source.separately")}
        {duplicates.length > 0 && ` ${duplicates.join(", ")} ${t("portfolio.source.duplicatesNote")}`}
      </p>
    </div>
  );
}

export function ConnectedAccounts() {
  const t = useT();
  const { openAsset } = usePanelDeps();
  const filter = usePortfolio((s) => s.sourceFilter);
  const holdings = useBrokerage((s) => s.holdings, null);
  const connected = useBrokerage((s) => s.status?.connected === true, false);
  const logos = useBrokerage((s) => s.brokerLogos, new Map<string, string>());
  const groups = useMemo(() => accountGroups(holdings), [holdings]);
  if (filter === "manual" || (!connected && groups.length === 0)) return null;
  return (
    <div data-testid="connected-accounts" className="mb-3">
      {filter === "all" && (
        <h4 className="mb-1 text-[11px] text-zinc-500">{t("portfolio.source.connected")}</h4>
      )}
      {groups.length === 0 ? (
        <div>
          <p className="mb-2 text-[11px] text-zinc-400">{t("portfolio.source.emptyConnected")}</p>
          <BrokerChips logos={logos} />
        </div>
      ) : (
        groups.map((g, i) => {
          const cash = typeof g.cashBalance === "number" && g.cashBalance > 0 ? g.cashBalance : 0;
          const positions = g.positions ?? [];
          return (
            <div
              key={g.id ?? `${g.brokerName}-${i}`}
              data-testid={`account-group-${g.accountNumberMasked ?? i}`}
              className="mb-2 rounded border border-zinc-800"
            >
              <div className="flex items-center gap-2 border-b border-zinc-900 px-2 py-1 text-[11px]">
                <BrokerLogo name={g.brokerName} slug={g.brokerSlug} logos={logos} size={18} />
                <span className="text-zinc-100">{g.brokerName}</span>
                {g.accountNumberMasked && <span className="text-zinc-500">•• {g.accountNumberMasked}</span>}
                <span className="ml-auto text-zinc-500">
                  {t(
                    positions.length === 1 ? "portfolio.table.positionOne" : "portfolio.table.positionMany",
                    {
                      count: positions.length,
                    },
                  )}
                </span>
              </div>
              {positions.length === 0 && cash === 0 && (
                <p className="px-2 py-1 text-[11px] text-zinc-500">{t("portfolio.source.emptyConnected")}</p>
              )}
              <table className="w-full text-[11px]">
                <tbody>
                  {cash > 0 && (
                    <tr>
                      <td className="px-2 py-0.5 text-zinc-300">{t("portfolio.table.cash")}</td>
                      <td className="text-zinc-500">{t("portfolio.table.buyingPower")}</td>
                      <td />
                      <td {...masked("px-2 text-right text-zinc-200")}>
                        {formatNumber(cash, 2)} {g.currency || "USD"}
                      </td>
                      <td />
                    </tr>
                  )}
                  {positions.map((p) => (
                    <tr
                      key={`${p.accountId}-${p.symbol}`}
                      data-testid={`connected-row-${p.symbol}`}
                      onClick={() =>
                        openAsset({
                          symbol: p.symbol,
                          name: p.name || p.symbol,
                          type: (p.assetType || "STOCK") as AssetType,
                        })
                      }
                      className="cursor-pointer hover:bg-zinc-900"
                    >
                      <td className="px-2 py-0.5 text-zinc-100">{p.symbol}</td>
                      <td className="text-zinc-500">{p.name}</td>
                      <td className="text-right text-zinc-400">{formatNumber(p.quantity ?? 0, 4)}</td>
                      <td {...masked("px-2 text-right text-zinc-200")}>
                        {typeof p.valueNative === "number"
                          ? `${formatNumber(p.valueNative, 2)} ${p.currency || "USD"}`
                          : "—"}
                      </td>
                      <td className="px-2 text-right">
                        {typeof p.openPnl === "number" ? formatSignedNumber(p.openPnl, 2) : "—"}
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          );
        })
      )}
    </div>
  );
}

export type { BrokerageStore };
