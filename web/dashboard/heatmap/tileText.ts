// What a heat-map tile writes: its short symbol, price, change and volume.
import { type CompactAmountStyle, formatCompactAmount } from "../../foundation/format";

/** "SAN.MC" -> "SAN", "BTCUSD" -> "BTC"; anything else as it is. */
export function shownSymbol(symbol: string): string {
  const dot = symbol.indexOf(".");
  if (dot > 0 && dot < symbol.length - 1) return symbol.slice(0, dot);
  return symbol.length > 3 && symbol.endsWith("USD") ? symbol.slice(0, -3) : symbol;
}

export function tilePriceText(price: number): string {
  if (price >= 1_000) return price.toLocaleString("en-US", { maximumFractionDigits: 2 });
  return price >= 1 ? price.toFixed(2) : price.toFixed(4);
}

const TILE_VOLUME: CompactAmountStyle = {
  steps: [
    ["B", 2],
    ["M", 2],
    ["K", 2],
    ["", 0],
  ],
};

export const tileVolumeText = (volume: number): string => formatCompactAmount(volume, TILE_VOLUME);

export const tileChangeText = (percent: number): string => `${percent > 0 ? "+" : ""}${percent.toFixed(2)}%`;
