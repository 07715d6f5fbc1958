// The header's dashboard pin: the asset's price chart as a widget of its own, or taken off again.
import { Pin, PinOff } from "lucide-react";
import { useDashboardPinsStore } from "../../dashboard/pins";
import { emitAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import type { AssetRef } from "../types";

export const assetChartPinId = (symbol: string) => `asset-chart:${symbol}`;

export function PinChartButton({ asset }: { asset: AssetRef }) {
  const t = useT();
  const id = assetChartPinId(asset.symbol);
  const pinned = useDashboardPinsStore((state) => state.pins.some((pin) => pin.id === id));
  const onClick = () => {
    const pins = useDashboardPinsStore.getState();
    if (pinned) {
      pins.removePin(id);
      emitAppEvent("zuvo:toast", {
        kind: "info",
        message: t("asset.header.unpinned", { symbol: asset.symbol }),
      });
      return;
    }
    const added = pins.addPin({
      id,
      title: `${asset.symbol} chart`,
      kind: "chart",
      payload: { symbol: asset.symbol, type: asset.type },
    });
    if (added)
      emitAppEvent("zuvo:toast", {
        kind: "success",
        message: t("asset.header.pinned", { symbol: asset.symbol }),
      });
  };
  return (
    <button
      type="button"
      data-testid="asset-pin-chart"
      aria-pressed={pinned}
      title={t(pinned ? "asset.header.unpinTitle" : "asset.header.pinTitle")}
      aria-label={t(pinned ? "asset.header.unpinTitle" : "asset.header.pinTitle")}
      className={`rounded p-1 hover:bg-white/5 ${pinned ? "text-amber-300" : "text-stone-400"}`}
      onClick={onClick}
    >
      {pinned ? <PinOff size={13} aria-hidden="true" /> : <Pin size={13} aria-hidden="true" />}
    </button>
  );
}
