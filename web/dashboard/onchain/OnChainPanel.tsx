// The on-chain panel: Ethereum gas and supply, Bitcoin dominance, total value locked by chain as a
// tree map, protocol revenue and stablecoin mint and burn, refreshed every minute in or out of sight.
import { useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui";
import { apiClient } from "../../session/api";
import { useLayoutStore } from "../../workspace";
import { PanelFooter } from "../PanelFooter";
import { PanelSkeleton } from "../PanelSkeleton";
import { changeColor, squarify, tileTextColor } from "../treemap-layout";
import { usePolledLoad } from "../usePolledLoad";
import {
  type ChainTvl,
  chainSymbol,
  gasLabel,
  gwei,
  mintText,
  normalizeOnChain,
  type OnChainDashboard,
  type ProtocolColumn,
  type ProtocolRevenue,
  revenueText,
  STABLE_SLOTS,
  type Stablecoin,
  sortProtocols,
  supplyText,
  tvlText,
} from "./normalize";

export const ONCHAIN_INTERVAL_MS = 60_000;

export const fetchOnChainDashboard = async (): Promise<OnChainDashboard> =>
  normalizeOnChain(await apiClient.get<unknown>("/onchain/dashboard"));

const signedPct = (value: number) => `${value >= 0 ? "+" : ""}${value.toFixed(1)}%`;

function TopRow({ data }: { data: OnChainDashboard }) {
  const t = useT();
  const gas = data.eth?.gas ?? null;
  const supply = data.eth?.supply ?? null;
  return (
    <div className="grid grid-cols-3 gap-2">
      <div className="rounded bg-zinc-900 p-2" data-testid="gas-tile">
        <div className="text-[10px] text-zinc-400">{t("dashboard.onchain.gasTitle")}</div>
        {gas ? (
          <>
            <div className="flex gap-2 font-mono">
              <span className="text-red-400">{gwei(gas.fast)}</span>
              <span className="text-zinc-100">{gwei(gas.standard)}</span>
              <span className="text-emerald-400">{gwei(gas.slow)}</span>
              <span className="text-[10px] text-zinc-500">gwei</span>
            </div>
            <div className="text-[10px] text-zinc-400">
              {t(`dashboard.onchain.gas.${gasLabel(gas.standard)}`)}
              {gas.baseFee !== null
                ? ` · ${t("dashboard.onchain.baseFee", { value: gas.baseFee.toFixed(1) })}`
                : ""}
            </div>
          </>
        ) : (
          <div className="text-zinc-500">{t("dashboard.onchain.noGas")}</div>
        )}
      </div>
      <div className="rounded bg-zinc-900 p-2">
        <div className="text-[10px] text-zinc-400">{t("dashboard.onchain.supplyTitle")}</div>
        {supply ? (
          <>
            <div className="font-mono text-zinc-100">{supplyText(supply.total)} ETH</div>
            {supply.change24h !== null ? (
              <div className={`text-[10px] ${supply.change24h < 0 ? "text-emerald-400" : "text-red-400"}`}>
                {t(
                  supply.isDeflationary ? "dashboard.onchain.deflationary" : "dashboard.onchain.inflationary",
                )}{" "}
                ·{" "}
                {t("dashboard.onchain.change24h", {
                  value: `${supply.change24h > 0 ? "+" : ""}${supply.change24h.toFixed(0)}`,
                })}
              </div>
            ) : (
              <div className="text-[10px] text-zinc-500">{t("dashboard.onchain.no24h")}</div>
            )}
          </>
        ) : (
          <div className="text-zinc-500">{t("dashboard.onchain.noSupply")}</div>
        )}
      </div>
      <div className="rounded bg-zinc-900 p-2">
        <div className="text-[10px] text-zinc-400">{t("dashboard.onchain.btcTitle")}</div>
        {data.btcDominance !== null ? (
          <>
            <div className="font-mono text-zinc-100">{data.btcDominance.toFixed(1)}%</div>
            <div className="text-[10px] text-zinc-500">{t("dashboard.onchain.ofTotal")}</div>
          </>
        ) : (
          <div className="text-zinc-500">{t("dashboard.onchain.noBtc")}</div>
        )}
      </div>
    </div>
  );
}

function useBoxSize<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  useEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry) setSize({ width: entry.contentRect.width, height: entry.contentRect.height });
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, size };
}

function TvlMap({ chains }: { chains: readonly ChainTvl[] }) {
  const t = useT();
  const { ref, size } = useBoxSize<HTMLDivElement>();
  const top = [...chains].sort((a, b) => b.tvl - a.tvl).slice(0, 10);
  const byName = new Map(top.map((chain) => [chain.name, chain]));
  const rects = squarify(
    top.map((chain) => ({ id: chain.name, value: chain.tvl })),
    size.width,
    size.height,
  );
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-zinc-300">{t("dashboard.onchain.tvlTitle")}</h3>
      {top.length === 0 ? (
        <p className="text-zinc-500">{t("dashboard.onchain.noTvl")}</p>
      ) : (
        <div ref={ref} className="relative h-40 w-full overflow-hidden rounded" data-testid="tvl-map">
          {rects.map((rect) => {
            const chain = byName.get(rect.id);
            if (!chain) return null;
            const change = chain.change7dPct ?? 0;
            const color = changeColor(change);
            const symbol = chainSymbol(chain.name);
            const tip = `${chain.name} · TVL ${tvlText(chain.tvl)} · 7d ${chain.change7dPct === null ? t("dashboard.onchain.dataUnavailable") : signedPct(chain.change7dPct)}`;
            const style = {
              left: rect.x,
              top: rect.y,
              width: rect.w,
              height: rect.h,
              background: color,
              color: tileTextColor(color),
            };
            const body = (
              <>
                {rect.w >= 30 && rect.h >= 20 ? (
                  <span className="block truncate font-semibold">{chain.name}</span>
                ) : null}
                {rect.w >= 60 && rect.h >= 36 ? (
                  <span className="block truncate text-[10px]">
                    {tvlText(chain.tvl)} {signedPct(change)} 7d
                  </span>
                ) : null}
              </>
            );
            const className = "absolute overflow-hidden border border-zinc-950 p-1 text-left text-[11px]";
            return symbol ? (
              <button
                key={rect.id}
                type="button"
                title={tip}
                data-testid="tvl-tile"
                data-symbol={symbol}
                className={`${className} cursor-pointer hover:brightness-110`}
                style={style}
                onClick={() =>
                  useLayoutStore.getState().openAssetTab({ symbol, name: chain.name, type: "CRYPTO" })
                }
              >
                {body}
              </button>
            ) : (
              <div key={rect.id} title={tip} data-testid="tvl-tile" className={className} style={style}>
                {body}
              </div>
            );
          })}
        </div>
      )}
    </section>
  );
}

const COLUMNS: readonly ProtocolColumn[] = ["name", "category", "revenue24h", "revenue7d", "tvl"];

function Protocols({ protocols }: { protocols: readonly ProtocolRevenue[] }) {
  const t = useT();
  const [sort, setSort] = useState<{ column: ProtocolColumn; direction: "asc" | "desc" }>({
    column: "revenue24h",
    direction: "desc",
  });
  if (protocols.length === 0) return <p className="text-zinc-500">{t("dashboard.onchain.noProtocols")}</p>;
  const rows = sortProtocols(protocols, sort.column, sort.direction);
  const choose = (column: ProtocolColumn) =>
    setSort((previous) =>
      previous.column === column
        ? { column, direction: previous.direction === "asc" ? "desc" : "asc" }
        : { column, direction: column === "name" || column === "category" ? "asc" : "desc" },
    );
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-zinc-300">{t("dashboard.onchain.revenueTitle")}</h3>
      <table className="w-full text-left">
        <thead className="text-[10px] text-zinc-500">
          <tr>
            {COLUMNS.map((column) => (
              <th key={column} className="font-normal">
                <button type="button" className="hover:text-zinc-100" onClick={() => choose(column)}>
                  {t(`dashboard.onchain.col.${column}`)}
                  {sort.column === column ? (sort.direction === "asc" ? " ▲" : " ▼") : ""}
                </button>
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((p) => (
            <tr key={p.name} data-testid="protocol-row">
              <td className="text-zinc-100">{p.name}</td>
              <td className="text-zinc-400">{p.category}</td>
              <td className="font-mono">{revenueText(p.revenue24h)}</td>
              <td className="font-mono">{revenueText(p.revenue7d)}</td>
              <td className="font-mono">{p.tvl === 0 ? "—" : revenueText(p.tvl)}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function CoinSlot({ symbol, coin }: { symbol: string; coin: Stablecoin | undefined }) {
  const t = useT();
  if (!coin)
    return (
      <div className="rounded bg-zinc-900 p-2 text-zinc-500" data-testid="stable-slot">
        {t("dashboard.onchain.coinUnavailable", { symbol })}
      </div>
    );
  const sum = coin.mintBurn7d.reduce((total, day) => total + day.net, 0);
  const largest = Math.max(0, ...coin.mintBurn7d.map((day) => Math.abs(day.net)));
  const slot = coin.mintBurn7d.length === 0 ? 0 : 100 / coin.mintBurn7d.length;
  return (
    <div className="rounded bg-zinc-900 p-2" data-testid="stable-slot">
      <div className="flex justify-between">
        <span className="font-mono text-zinc-100">{symbol}</span>
        <span className={sum >= 0 ? "text-emerald-400" : "text-red-400"}>{mintText(sum)} 7d</span>
      </div>
      {coin.mintBurn7d.length === 0 ? (
        <div className="text-[10px] text-zinc-500">{t("dashboard.onchain.no7d")}</div>
      ) : (
        <svg viewBox="0 0 100 40" preserveAspectRatio="none" className="h-8 w-full" aria-hidden="true">
          {coin.mintBurn7d.map((day, i) => {
            const height = Math.max(0.5, largest === 0 ? 0 : (Math.abs(day.net) / largest) * 20);
            return (
              <rect
                key={day.date}
                x={i * slot + slot * 0.1}
                width={slot * 0.8}
                y={day.net >= 0 ? 20 - height : 20}
                height={height}
                fill={day.net >= 0 ? "#34d399" : "#f87171"}
              >
                <title>{`${day.date}: ${mintText(day.net)}`}</title>
              </rect>
            );
          })}
        </svg>
      )}
    </div>
  );
}

function Stablecoins({ coins }: { coins: readonly Stablecoin[] }) {
  const t = useT();
  return (
    <section>
      <h3 className="mb-1 text-[11px] font-semibold text-zinc-300">{t("dashboard.onchain.stableTitle")}</h3>
      <div className="grid grid-cols-3 gap-2">
        {STABLE_SLOTS.map((symbol) => (
          <CoinSlot
            key={symbol}
            symbol={symbol}
            coin={coins.find((c) => c.symbol.toUpperCase() === symbol)}
          />
        ))}
      </div>
    </section>
  );
}

export function OnChainPanel() {
  const t = useT();
  const { data, failed, loading, reload } = usePolledLoad(fetchOnChainDashboard, ONCHAIN_INTERVAL_MS);
  if (data === null) {
    if (failed && !loading) return <ErrorRetry onRetry={reload} />;
    return <PanelSkeleton />;
  }
  return (
    <div className="flex h-full flex-col text-xs" data-testid="onchain-panel">
      <div className="min-h-0 flex-1 space-y-3 overflow-y-auto p-2">
        <TopRow data={data} />
        <TvlMap chains={data.chains} />
        <Protocols protocols={data.protocols} />
        <Stablecoins coins={data.stablecoins} />
      </div>
      <PanelFooter asOf={data.asOf} stale={data.vendor_fallback === true} refreshFailed={failed}>
        <span className="ml-auto">{t("dashboard.onchain.whaleSoon")}</span>
      </PanelFooter>
    </div>
  );
}

export default OnChainPanel;
