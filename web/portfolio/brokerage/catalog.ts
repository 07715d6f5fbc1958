// The brokers shown as chips, logo look-up, brand resolution for any broker name, and the small
// pure rules of the link: the outcome's error text, the value bucket and the card's state pill.
import type { BrokerageAccount, BrokerageLogo } from "./types";

export interface BrokerEntry {
  slug: string;
  name: string;
  initials: string;
  chip: string;
}

export const BROKER_CATALOG: readonly BrokerEntry[] = [
  {
    slug: "INTERACTIVE_BROKERS",
    name: "Interactive Brokers",
    initials: "IB",
    chip: "bg-[#d4131e]/15 text-[#ff6a5e]",
  },
  { slug: "ROBINHOOD", name: "Robinhood", initials: "RH", chip: "bg-[#00c805]/14 text-[#3ddc63]" },
  { slug: "COINBASE", name: "Coinbase", initials: "CB", chip: "bg-[#0052ff]/18 text-[#5b8cff]" },
  { slug: "ALPACA", name: "Alpaca", initials: "AL", chip: "bg-gold/15 text-gold" },
  { slug: "SCHWAB", name: "Schwab", initials: "SC", chip: "bg-[#00a0df]/16 text-cyan" },
  { slug: "FIDELITY", name: "Fidelity", initials: "FI", chip: "bg-[#00945f]/18 text-green" },
  { slug: "VANGUARD", name: "Vanguard", initials: "VG", chip: "bg-[#96172e]/16 text-[#e36b82]" },
  { slug: "ETORO", name: "eToro", initials: "ET", chip: "bg-cyan/15 text-cyan" },
];

export const DEFAULT_CHIP = "bg-gold/15 text-gold";

export type LogoMap = ReadonlyMap<string, string>;

/** Upper case, everything but A-Z and 0-9 removed. */
export const normalizeSlug = (value: string): string => value.toUpperCase().replace(/[^A-Z0-9]/g, "");

/** The logo map of the service's list, square logos preferred; entries without an address are left out. */
export function logoMapOf(brokerages: readonly BrokerageLogo[]): Map<string, string> {
  const map = new Map<string, string>();
  for (const b of brokerages) {
    if (typeof b?.slug !== "string") continue;
    const url = b.squareLogoUrl || b.logoUrl;
    const key = normalizeSlug(b.slug);
    if (key && typeof url === "string" && url) map.set(key, url);
  }
  return map;
}

/** The exact entry, else the first whose key starts with the given one or with which it starts. */
export function findBrokerLogo(slugOrName: string, logos: LogoMap): string | null {
  const key = normalizeSlug(slugOrName);
  if (!key) return null;
  const exact = logos.get(key);
  if (exact) return exact;
  for (const [entry, url] of logos) {
    if (entry.startsWith(key) || key.startsWith(entry)) return url;
  }
  return null;
}

export interface BrokerBrand {
  initials: string;
  chip: string;
  logo: string | null;
}

export function resolveBrokerBrand(name: string, logos: LogoMap, slug?: string): BrokerBrand {
  const compact = name.toLowerCase().replace(/\s/g, "");
  const wanted = slug ? normalizeSlug(slug) : "";
  const entry = BROKER_CATALOG.find(
    (b) =>
      (compact !== "" &&
        (compact.includes(b.name.toLowerCase().replace(/\s/g, "")) ||
          compact.includes(b.slug.toLowerCase().replace(/_/g, "")))) ||
      (wanted !== "" && normalizeSlug(b.slug) === wanted),
  );
  if (entry) {
    return {
      initials: entry.initials,
      chip: entry.chip,
      logo: (slug ? findBrokerLogo(slug, logos) : null) ?? findBrokerLogo(entry.slug, logos),
    };
  }
  const letters = name
    .replace(/[^A-Za-z0-9]/g, "")
    .slice(0, 2)
    .toUpperCase();
  return { initials: letters || "··", chip: DEFAULT_CHIP, logo: slug ? findBrokerLogo(slug, logos) : null };
}

/** The bucket of the connected value the analytics event carries. */
export function navBucket(value: number): string {
  if (!(value > 0)) return "0";
  if (value < 1_000) return "<1k";
  if (value < 10_000) return "1k-10k";
  if (value < 50_000) return "10k-50k";
  if (value < 250_000) return "50k-250k";
  return "250k+";
}

export const NEEDS_REFRESH_AFTER_MS = 1_800_000;

export type LinkPill = "needs-refresh" | "up-to-date" | "just-connected";

/** The connected card's state: stale money needs a refresh, money is up to date, else just connected. */
export function linkPill(
  accounts: readonly BrokerageAccount[],
  lastSyncedAt: string | undefined,
  nowMs: number,
): LinkPill {
  const hasValue = accounts.some((a) => typeof a.totalValue === "number" && a.totalValue > 0);
  if (!hasValue) return "just-connected";
  const synced = lastSyncedAt ? Date.parse(lastSyncedAt) : Number.NaN;
  return Number.isFinite(synced) && nowMs - synced > NEEDS_REFRESH_AFTER_MS ? "needs-refresh" : "up-to-date";
}

/** The connected value: the accounts' total when above 0, else the holdings answer's base value. */
export function connectedValue(accounts: readonly BrokerageAccount[], valueBase: number | undefined): number {
  const sum = accounts.reduce(
    (total, a) =>
      total + (typeof a.totalValue === "number" && Number.isFinite(a.totalValue) ? a.totalValue : 0),
    0,
  );
  if (sum > 0) return sum;
  return typeof valueBase === "number" && Number.isFinite(valueBase) ? valueBase : 0;
}
