// The drawing area of a heat map: its size follows the element, and the tiles are laid out again
// whenever the size or the tiles change (a resize asks the service for nothing).
import { useEffect, useMemo, useRef, useState } from "react";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { squarify } from "../treemap-layout";
import { type HeatmapTileData, layoutValue } from "./api";
import { HeatmapTile } from "./HeatmapTile";

const openTile = (tile: HeatmapTileData) =>
  useLayoutStore.getState().openAssetTab({ symbol: tile.symbol, name: tile.name, type: tile.assetType });

function useElementSize() {
  const ref = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ w: 0, h: 0 });
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const w = element.clientWidth;
      const h = element.clientHeight;
      setSize((old) => (old.w === w && old.h === h ? old : { w, h }));
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, size] as const;
}

export function TileField({ tiles }: { tiles: readonly HeatmapTileData[] }) {
  const [ref, size] = useElementSize();
  const placed = useMemo(() => {
    const bySymbol = new Map(tiles.map((tile) => [tile.symbol, tile]));
    return squarify(
      tiles.map((tile) => ({ id: tile.symbol, value: layoutValue(tile) })),
      size.w,
      size.h,
    ).flatMap((rect) => {
      const tile = bySymbol.get(rect.id);
      return tile ? [{ tile, rect }] : [];
    });
  }, [tiles, size]);
  return (
    <div ref={ref} className="relative min-h-0 flex-1 overflow-hidden" data-testid="heatmap-field">
      {placed.map(({ tile, rect }) => (
        <HeatmapTile key={tile.symbol} tile={tile} rect={rect} onOpen={openTile} />
      ))}
    </div>
  );
}

/** A heat map's line in place of its tiles: loading, unavailable with its reason, empty. */
export function Notice({ title, reason }: { title: string; reason?: string }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-1 p-4 text-center text-xs">
      <p className="text-zinc-400">{title}</p>
      {reason ? <p className="text-zinc-500">{reason}</p> : null}
    </div>
  );
}
