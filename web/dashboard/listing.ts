// Listing symbols as people read them: "SAP.XETRA" is SAP on Xetra, and a numeric Asian listing
// reads best by its company's short name.

/** The short name of a regional stock by its exact listing symbol, when the market configuration has it. */
export type ShortNameLookup = (symbol: string) => string | undefined;

function parts(symbol: string): { root: string; suffix: string | null } {
  const dot = symbol.indexOf(".");
  if (dot < 0) return { root: symbol, suffix: null };
  const suffix = symbol.slice(dot + 1).toUpperCase();
  // A one-letter suffix is a share class ("BRK.B"), not an exchange.
  return { root: symbol.slice(0, dot), suffix: suffix.length > 1 ? suffix : null };
}

/** The symbol to show: a numeric listing by its short name, else without its exchange suffix. */
export function normalizeListingSymbol(symbol: string, shortNameOf?: ShortNameLookup): string {
  if (symbol === "") return "";
  const { root, suffix } = parts(symbol);
  if (/^\d/.test(root)) {
    const name = shortNameOf?.(symbol);
    if (name) return name;
  }
  return suffix === null ? symbol : root;
}

/** "SAP XETRA" for a listing with an exchange suffix, else undefined. */
export function listingBadge(symbol: string): string | undefined {
  const { root, suffix } = parts(symbol);
  return suffix === null ? undefined : `${root} ${suffix}`;
}

/** "SAP XETRA Equity · Xetra · EUR" for a suffixed listing, else undefined. */
export function listingDescriptor(
  symbol: string,
  exchangeName?: string,
  currency?: string,
): string | undefined {
  const badge = listingBadge(symbol);
  if (badge === undefined) return undefined;
  return [`${badge} Equity`, exchangeName, currency].filter((part) => part).join(" · ");
}

// A numeric listing code such as 0700.HK or 005930.KO, whole: no letter or digit touches it.
const REGIONAL_CODE = /(?<![\p{L}\p{N}.])(\d{3,6}\.[A-Z]{2,5})(?![\p{L}\p{N}])/gu;

/**
 * `text` with each regional listing code the lookup knows named: "Tencent (0700.HK)" the first
 * time, "Tencent" after that; codes it does not know stay as they are. `named` holds the codes
 * named before (in earlier pieces of the same text) and gains the ones named here.
 */
export function decorateRegionalCodes(
  text: string,
  shortNameOf: ShortNameLookup,
  named: Set<string> = new Set(),
): string {
  return text.replace(REGIONAL_CODE, (code: string) => {
    const name = shortNameOf(code);
    if (!name) return code;
    if (named.has(code)) return name;
    named.add(code);
    return `${name} (${code})`;
  });
}
