// What the asset header shows of a quote: the price in the right form, whether a change is shown,
// the session chip, the 52-week bar and the lines of the folder menu. Pure, read by the components.
import { childrenOf } from "../../watchlists/folders";
import type { WatchlistFolder } from "../../watchlists/types";
import type { AssetType, QuoteSnapshot } from "../types";

/** A price with a currency is a currency amount, unless the unit says it is in US cents. */
export function priceCurrency(quote: QuoteSnapshot, type: AssetType): string | null {
  if (type === "FOREX" || !quote.currency) return null;
  return quote.quoteUnit?.startsWith("US cents") ? null : quote.currency;
}

/** A withheld change is never shown, not even when the provider sent a value. */
export function showsChange(quote: QuoteSnapshot): boolean {
  return quote.changeAvailable;
}

export type SessionChip =
  | { known: true; status: "open" | "closed" | "extended-hours" }
  | { known: false; text: string };

export function sessionChip(status: string): SessionChip {
  if (status === "open" || status === "closed" || status === "extended-hours") return { known: true, status };
  return { known: false, text: status.replace("-", " ") };
}

/** The marker's place on the 52-week bar in percent, or null when no bar is drawn. */
export function weekRangePosition(quote: QuoteSnapshot): number | null {
  const { week52High: high, week52Low: low } = quote;
  if (high === undefined || low === undefined || !(high > 0) || !(low > 0)) return null;
  const span = high - low;
  if (!(span > 0)) return null;
  return Math.min(100, Math.max(0, ((quote.price - low) / span) * 100));
}

export interface FolderLine {
  folder: WatchlistFolder;
  depth: number;
}

/** The folder tree in display order, each with its depth. */
export function folderLines(folders: readonly WatchlistFolder[]): FolderLine[] {
  const out: FolderLine[] = [];
  const seen = new Set<string>();
  const walk = (parentId: string | null, depth: number) => {
    for (const folder of childrenOf(folders, parentId)) {
      if (seen.has(folder.id)) continue;
      seen.add(folder.id);
      out.push({ folder, depth });
      walk(folder.id, depth + 1);
    }
  };
  walk(null, 0);
  return out;
}
