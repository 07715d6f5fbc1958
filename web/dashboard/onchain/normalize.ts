// The on-chain dashboard answer as the panel draws it. Numbers may arrive as numeric texts; only a
// non-object or a missing `asOf` fails, every other gap reads as missing.
import { formatCompactAmount } from "../../foundation/format";
import { isRecord, listOf, numeric, textOf } from "../read";

export interface ChainTvl {
  name: string;
  tvl: number;
  change7dPct: number | null;
  tokenSymbol: string | null;
}

export interface ProtocolRevenue {
  name: string;
  category: string;
  revenue24h: number;
  revenue7d: number;
  tvl: number;
}

export interface Stablecoin {
  symbol: string;
  name: string;
  mintBurn7d: { date: string; net: number }[];
}

export interface OnChainDashboard {
  asOf: string;
  eth: {
    gas: { fast: number; standard: number; slow: number; baseFee: number | null } | null;
    supply: { total: number; change24h: number | null; isDeflationary: boolean } | null;
  } | null;
  btcDominance: number | null;
  chains: ChainTvl[];
  protocols: ProtocolRevenue[];
  stablecoins: Stablecoin[];
  whaleTxs: { hash: string; asset: string; valueUsd: number; fromTo: string; ts: string }[] | null;
  vendor_fallback?: true;
}

function gas(value: unknown): NonNullable<OnChainDashboard["eth"]>["gas"] {
  if (!isRecord(value)) return null;
  const fast = numeric(value.fast);
  const standard = numeric(value.standard);
  const slow = numeric(value.slow);
  if (fast === null || standard === null || slow === null) return null;
  return { fast, standard, slow, baseFee: numeric(value.baseFee) };
}

function supply(value: unknown): NonNullable<OnChainDashboard["eth"]>["supply"] {
  const total = isRecord(value) ? numeric(value.total) : null;
  if (!isRecord(value) || total === null) return null;
  return { total, change24h: numeric(value.change24h), isDeflationary: value.isDeflationary === true };
}

const named = (value: unknown, field: "name" | "symbol") =>
  isRecord(value) && typeof value[field] === "string" && value[field] !== "" ? value : null;

export function normalizeOnChain(value: unknown): OnChainDashboard {
  if (!isRecord(value)) throw new Error("OnChain: payload is not an object");
  if (typeof value.asOf !== "string" || value.asOf === "") throw new Error("OnChain: missing asOf");
  const out: OnChainDashboard = {
    asOf: value.asOf,
    eth: isRecord(value.eth) ? { gas: gas(value.eth.gas), supply: supply(value.eth.supply) } : null,
    btcDominance: numeric(value.btcDominance),
    chains: listOf(value.chains).flatMap((raw): ChainTvl[] => {
      const chain = named(raw, "name");
      const tvl = chain ? numeric(chain.tvl) : null;
      if (!chain || tvl === null || tvl <= 0) return [];
      return [
        {
          name: chain.name as string,
          tvl,
          change7dPct: numeric(chain.change7dPct),
          tokenSymbol: typeof chain.tokenSymbol === "string" ? chain.tokenSymbol : null,
        },
      ];
    }),
    protocols: listOf(value.protocols).flatMap((raw): ProtocolRevenue[] => {
      const p = named(raw, "name");
      if (!p) return [];
      return [
        {
          name: p.name as string,
          category: textOf(p.category) || "Other",
          revenue24h: numeric(p.revenue24h) ?? 0,
          revenue7d: numeric(p.revenue7d) ?? 0,
          tvl: numeric(p.tvl) ?? 0,
        },
      ];
    }),
    stablecoins: listOf(value.stablecoins).flatMap((raw): Stablecoin[] => {
      const coin = named(raw, "symbol");
      if (!coin) return [];
      return [
        {
          symbol: coin.symbol as string,
          name: textOf(coin.name) || (coin.symbol as string),
          mintBurn7d: listOf(coin.mintBurn7d).flatMap((day) => {
            const net = isRecord(day) ? numeric(day.net) : null;
            return isRecord(day) && typeof day.date === "string" && net !== null
              ? [{ date: day.date, net }]
              : [];
          }),
        },
      ];
    }),
    whaleTxs: Array.isArray(value.whaleTxs)
      ? value.whaleTxs.flatMap((tx) =>
          isRecord(tx)
            ? [
                {
                  hash: textOf(tx.hash),
                  asset: textOf(tx.asset),
                  valueUsd: numeric(tx.valueUsd) ?? 0,
                  fromTo: textOf(tx.fromTo),
                  ts: textOf(tx.ts),
                },
              ]
            : [],
        )
      : null,
  };
  if (value.vendor_fallback === true) out.vendor_fallback = true;
  return out;
}

/** The crypto asset a chain's tile opens, when the chain is one of these. */
export const CHAIN_SYMBOLS: Readonly<Record<string, string>> = {
  Ethereum: "ETHUSD",
  Solana: "SOLUSD",
  Bitcoin: "BTCUSD",
  Tron: "TRXUSD",
  BSC: "BNBUSD",
  "Binance Smart Chain": "BNBUSD",
  Arbitrum: "ARBUSD",
  Base: "ETHUSD",
  Polygon: "MATICUSD",
  Avalanche: "AVAXUSD",
  Optimism: "OPUSD",
  Fantom: "FTMUSD",
  Sui: "SUIUSD",
  Aptos: "APTUSD",
  Cardano: "ADAUSD",
};

export const chainSymbol = (name: string): string | null =>
  Object.hasOwn(CHAIN_SYMBOLS, name) ? (CHAIN_SYMBOLS[name] ?? null) : null;

export type GasLabel = "cheap" | "normal" | "expensive";
export const gasLabel = (standard: number): GasLabel =>
  standard < 30 ? "cheap" : standard < 60 ? "normal" : "expensive";

/** Gwei: whole from 10, else 1 decimal. */
export const gwei = (value: number) => (value >= 10 ? value.toFixed(0) : value.toFixed(1));

/** A TVL: "$" with T or B and 2 decimals, M with 1, K whole, else whole. */
export const tvlText = (value: number) =>
  formatCompactAmount(value, {
    steps: [
      ["T", 2],
      ["B", 2],
      ["M", 1],
      ["K", 0],
      ["", 0],
    ],
    prefix: "$",
  });

/** A revenue: "$" with B or M and 2 decimals, K with 1, else whole. */
export const revenueText = (value: number) =>
  formatCompactAmount(value, {
    steps: [
      ["B", 2],
      ["M", 2],
      ["K", 1],
      ["", 0],
    ],
    prefix: "$",
  });

/** A 7-day net mint: "+" from 0, "$" with B and 2 decimals, M with 1, K whole. */
export const mintText = (value: number) =>
  formatCompactAmount(value, {
    steps: [
      ["B", 2],
      ["M", 1],
      ["K", 0],
    ],
    prefix: "$",
    plus: "fromZero",
  });

/** ETH supply: M with 2 decimals, K whole, else whole. */
export const supplyText = (value: number) =>
  formatCompactAmount(value, {
    steps: [
      ["M", 2],
      ["K", 0],
      ["", 0],
    ],
  });

export type ProtocolColumn = "name" | "category" | "revenue24h" | "revenue7d" | "tvl";

export function sortProtocols(
  protocols: readonly ProtocolRevenue[],
  column: ProtocolColumn,
  direction: "asc" | "desc",
): ProtocolRevenue[] {
  const compare = (a: ProtocolRevenue, b: ProtocolRevenue) => {
    if (column === "name" || column === "category") {
      const x = a[column].toLowerCase();
      const y = b[column].toLowerCase();
      return x < y ? -1 : x > y ? 1 : 0;
    }
    return a[column] - b[column];
  };
  return [...protocols].sort((a, b) => (direction === "asc" ? compare(a, b) : -compare(a, b)));
}

export const STABLE_SLOTS = ["USDT", "USDC", "DAI"] as const;
