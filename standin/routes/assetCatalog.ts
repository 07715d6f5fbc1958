// The stand-in's fixed asset catalogue: a few assets of each of the four kinds with deterministic
// prices, read by the search, the movers, the price bars and the watchlist items.

export type CatalogKind = "stock" | "crypto" | "forex" | "commodity";

export interface CatalogAsset {
  symbol: string;
  name: string;
  kind: CatalogKind;
  /** Stock exchange code (movers by exchange) or the crypto liquidity tier. */
  exchange: string;
  currency: string;
  price: number;
  changePercent: number;
}

const stock = (
  symbol: string,
  name: string,
  exchange: string,
  currency: string,
  price: number,
  changePercent: number,
): CatalogAsset => ({ symbol, name, kind: "stock", exchange, currency, price, changePercent });

export const ASSET_CATALOG: readonly CatalogAsset[] = [
  stock("AAPL", "Apple Inc.", "US", "USD", 227.52, 1.84),
  stock("MSFT", "Microsoft Corporation", "US", "USD", 415.1, -0.62),
  stock("NVDA", "NVIDIA Corporation", "US", "USD", 131.38, 3.27),
  stock("AMZN", "Amazon.com, Inc.", "US", "USD", 186.4, 0.95),
  stock("TSLA", "Tesla, Inc.", "US", "USD", 248.23, -2.71),
  stock("META", "Meta Platforms, Inc.", "US", "USD", 563.09, 2.12),
  stock("GOOGL", "Alphabet Inc.", "US", "USD", 163.24, -1.08),
  stock("AMD", "Advanced Micro Devices, Inc.", "US", "USD", 155.8, 4.05),
  stock("INTC", "Intel Corporation", "US", "USD", 22.61, -3.4),
  stock("SAP.DE", "SAP SE", "XETRA", "EUR", 214.3, 1.2),
  stock("SIE.DE", "Siemens AG", "XETRA", "EUR", 178.02, -0.85),
  stock("BMW.DE", "Bayerische Motoren Werke AG", "XETRA", "EUR", 74.1, -1.9),
  stock("SAN.MC", "Banco Santander, S.A.", "MC", "EUR", 4.51, 2.3),
  stock("ITX.MC", "Industria de Diseño Textil, S.A.", "MC", "EUR", 51.9, -0.7),
  stock("HSBA.L", "HSBC Holdings plc", "LSE", "GBP", 6.92, 0.8),
  stock("BP.L", "BP p.l.c.", "LSE", "GBP", 4.12, -1.35),
  stock("MC.PA", "LVMH Moët Hennessy Louis Vuitton", "PA", "EUR", 623.4, -2.05),
  stock("AIR.PA", "Airbus SE", "PA", "EUR", 141.88, 1.65),
  stock("NESN.SW", "Nestlé S.A.", "SW", "CHF", 86.5, 0.4),
  stock("ASML.AS", "ASML Holding N.V.", "AS", "EUR", 662.1, 2.9),
  stock("0700.HK", "Tencent Holdings Ltd.", "HK", "HKD", 402.6, 1.1),
  stock("005930.KO", "Samsung Electronics Co., Ltd.", "KO", "KRW", 59700, -1.2),
  stock("WALMEX.MX", "Wal-Mart de México, S.A.B. de C.V.", "MX", "MXN", 55.3, 0.6),
  stock("PETR4.SA", "Petróleo Brasileiro S.A.", "SA", "BRL", 36.9, -0.9),
  stock("GGAL.BA", "Grupo Financiero Galicia S.A.", "BA", "ARS", 5120, 3.6),
  {
    symbol: "BTC-USD",
    name: "Bitcoin",
    kind: "crypto",
    exchange: "liquid",
    currency: "USD",
    price: 67250.5,
    changePercent: 2.41,
  },
  {
    symbol: "ETH-USD",
    name: "Ethereum",
    kind: "crypto",
    exchange: "liquid",
    currency: "USD",
    price: 3480.2,
    changePercent: -1.12,
  },
  {
    symbol: "SOL-USD",
    name: "Solana",
    kind: "crypto",
    exchange: "liquid",
    currency: "USD",
    price: 148.75,
    changePercent: 5.3,
  },
  {
    symbol: "XRP-USD",
    name: "XRP",
    kind: "crypto",
    exchange: "liquid",
    currency: "USD",
    price: 0.5241,
    changePercent: -0.48,
  },
  {
    symbol: "PEPE-USD",
    name: "Pepe",
    kind: "crypto",
    exchange: "speculative",
    currency: "USD",
    price: 0.0000091,
    changePercent: 12.6,
  },
  {
    symbol: "BONK-USD",
    name: "Bonk",
    kind: "crypto",
    exchange: "speculative",
    currency: "USD",
    price: 0.000021,
    changePercent: -8.4,
  },
  {
    symbol: "EURUSD=X",
    name: "EUR/USD",
    kind: "forex",
    exchange: "FX",
    currency: "USD",
    price: 1.0842,
    changePercent: 0.21,
  },
  {
    symbol: "GBPUSD=X",
    name: "GBP/USD",
    kind: "forex",
    exchange: "FX",
    currency: "USD",
    price: 1.2715,
    changePercent: -0.14,
  },
  {
    symbol: "USDJPY=X",
    name: "USD/JPY",
    kind: "forex",
    exchange: "FX",
    currency: "JPY",
    price: 151.32,
    changePercent: 0.35,
  },
  {
    symbol: "GC=F",
    name: "Gold Futures",
    kind: "commodity",
    exchange: "COMEX",
    currency: "USD",
    price: 2385.4,
    changePercent: 0.72,
  },
  {
    symbol: "CL=F",
    name: "Crude Oil Futures",
    kind: "commodity",
    exchange: "NYMEX",
    currency: "USD",
    price: 78.16,
    changePercent: -1.44,
  },
  {
    symbol: "SI=F",
    name: "Silver Futures",
    kind: "commodity",
    exchange: "COMEX",
    currency: "USD",
    price: 28.42,
    changePercent: 1.05,
  },
];

/**
 * The index funds the dashboard's tape and indices tiles show: their asset tabs are quoted like
 * stocks, but they stay out of the catalogue's search and movers.
 */
const INDEX_FUNDS: readonly CatalogAsset[] = [
  stock("SPY", "SPDR S&P 500 ETF", "US", "USD", 602.4, 0),
  stock("QQQ", "Invesco QQQ Trust", "US", "USD", 521.8, 0),
  stock("DIA", "SPDR Dow Jones ETF", "US", "USD", 438.1, 0),
  stock("IWM", "iShares Russell 2000 ETF", "US", "USD", 224.6, 0),
];

/** The catalogue entry of a symbol (any case), or else the index fund of that name, if any. */
export function findAsset(symbol: string): CatalogAsset | undefined {
  // A US listing may be named with its ".US" suffix.
  const wanted = symbol.trim().toUpperCase().replace(/\.US$/, "");
  const named = (a: CatalogAsset) => a.symbol === wanted;
  return ASSET_CATALOG.find(named) ?? INDEX_FUNDS.find(named);
}

/** Change in price units that the change percent implies. */
export function priceChange(asset: CatalogAsset): number {
  const previous = asset.price / (1 + asset.changePercent / 100);
  return Number((asset.price - previous).toPrecision(6));
}
