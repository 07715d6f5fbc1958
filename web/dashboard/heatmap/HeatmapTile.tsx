// One instrument of a heat map: placed at its rectangle, coloured by the day's change, with a
// label above it on hover. Small tiles drop the change, then the symbol.
import { memo, useState } from "react";
import { changeColor, type LayoutRect, tileTextColor } from "../treemap-layout";
import type { HeatmapTileData } from "./api";
import { shownSymbol, tileChangeText, tilePriceText, tileVolumeText } from "./tileText";

export interface HeatmapTileProps {
  tile: HeatmapTileData;
  rect: LayoutRect;
  onOpen: (tile: HeatmapTileData) => void;
}

function HeatmapTileView({ tile, rect, onOpen }: HeatmapTileProps) {
  const [hovered, setHovered] = useState(false);
  const background = changeColor(tile.changePct);
  const small = rect.w < 70 || rect.h < 40;
  const price = tilePriceText(tile.price);
  const change = tileChangeText(tile.changePct);
  return (
    <button
      type="button"
      data-testid="heatmap-tile"
      data-symbol={tile.symbol}
      title={`${tile.name} (${tile.symbol}) · ${price} · ${change}`}
      className={`absolute flex cursor-pointer flex-col items-center justify-center overflow-visible font-mono tabular-nums ${small ? "p-0.5 text-[9px]" : "p-1 text-xs"}`}
      style={{
        left: rect.x,
        top: rect.y,
        width: rect.w,
        height: rect.h,
        background,
        color: tileTextColor(background),
        border: "1px solid rgba(0, 0, 0, 0.15)",
        boxSizing: "border-box",
      }}
      onClick={() => onOpen(tile)}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
    >
      {rect.w >= 30 && rect.h >= 20 ? (
        <span className={`truncate font-semibold ${small ? "" : "text-sm"}`}>{shownSymbol(tile.symbol)}</span>
      ) : null}
      {rect.w >= 50 && rect.h >= 30 ? <span className="truncate">{change}</span> : null}
      {hovered ? (
        <span
          data-testid="heatmap-tile-label"
          className="pointer-events-none absolute bottom-full left-1/2 z-20 mb-1 -translate-x-1/2 whitespace-nowrap rounded border border-zinc-700 bg-zinc-900 px-2 py-1 text-left text-[10px] text-zinc-100 shadow"
        >
          <span className="block font-semibold">{tile.name}</span>
          <span className="block">{`${tile.symbol} · ${price}`}</span>
          <span className="block">{change}</span>
          {tile.volume !== null && tile.volume > 0 ? (
            <span className="block">{`Vol ${tileVolumeText(tile.volume)}`}</span>
          ) : null}
        </span>
      ) : null}
    </button>
  );
}

/** A refresh that leaves a tile's data and place alike renders it again for nothing. */
export const HeatmapTile = memo(
  HeatmapTileView,
  (a, b) =>
    a.onOpen === b.onOpen &&
    a.rect.x === b.rect.x &&
    a.rect.y === b.rect.y &&
    a.rect.w === b.rect.w &&
    a.rect.h === b.rect.h &&
    Object.entries(a.tile).every(([key, value]) => b.tile[key as keyof HeatmapTileData] === value),
);
