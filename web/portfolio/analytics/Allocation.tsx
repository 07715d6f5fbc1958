// The panel's allocation: the ring of the holdings' values and one chip per slice that opens the asset.
import { useMemo } from "react";
import { formatNumber } from "../../foundation/format";
import { holdingValue } from "../figures";
import { usePanelDeps, usePortfolio } from "../panel/context";
import { masked, money } from "../panel/money";
import { selectHoldings } from "../store";
import type { AssetType } from "../types";
import { AllocationRing } from "./AllocationRing";
import { allocationSlices } from "./allocation";

export function Allocation({ onAssetOpened }: { onAssetOpened?: () => void }) {
  const holdings = usePortfolio(selectHoldings);
  const { openAsset } = usePanelDeps();
  const slices = useMemo(() => allocationSlices(holdings ?? [], holdingValue), [holdings]);
  if (slices.length === 0) return null;
  return (
    <div data-testid="portfolio-allocation" className="flex items-start gap-4">
      <AllocationRing slices={slices} size={80} />
      <div className="flex flex-wrap gap-1.5">
        {slices.map((slice) => (
          <button
            key={slice.id}
            type="button"
            onClick={() => {
              openAsset({
                symbol: slice.symbol,
                name: slice.name || slice.symbol,
                type: (slice.assetType || "STOCK") as AssetType,
              });
              onAssetOpened?.();
            }}
            className="flex items-center gap-1.5 rounded border border-zinc-800 px-2 py-0.5 text-[11px] hover:bg-zinc-900"
          >
            <i className="inline-block h-2 w-2 rounded-full" style={{ background: slice.color }} />
            <span className="text-zinc-200">{slice.symbol}</span>
            <span className="text-zinc-400">{formatNumber(slice.share, 1)}%</span>
            <span {...masked("text-zinc-500")}>{money(slice.value)}</span>
          </button>
        ))}
      </div>
    </div>
  );
}
