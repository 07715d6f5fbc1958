// What a heat-map tile writes: its short symbol, price, change and volume.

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

export function tileVolumeText(volume: number): string {
  if (volume >= 1e9) return `${(volume / 1e9).toFixed(2)}B`;
  if (volume >= 1e6) return `${(volume / 1e6).toFixed(2)}M`;
  if (volume >= 1e3) return `${(volume / 1e3).toFixed(2)}K`;
  return String(Math.round(volume));
}

export const tileChangeText = (percent: number): string => `${percent > 0 ? "+" : ""}${percent.toFixed(2)}%`;
