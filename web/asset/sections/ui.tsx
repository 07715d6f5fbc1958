// The small pieces the data sections share: the card, its heading with the AI button, badges and
// label-value rows, and price formatting at the asset's precision.
import type { ReactNode } from "react";
import { formatNumber, pricePrecision } from "../../foundation/format";
import { openUrl } from "../../shell/opener";
import { analysisLauncher } from "../ai";
import { AssetSectionHeader } from "../ai/AssetAiButton";
import type { AnalysisSection } from "../ai/analyses";
import type { AssetType } from "../types";

export interface SectionAsset {
  symbol: string;
  type: AssetType;
  currency?: string | undefined;
}

export function SectionCard(props: {
  testId: string;
  title: string;
  subtitle?: string | undefined;
  asset?: SectionAsset;
  ai?: AnalysisSection;
  badge?: ReactNode;
  children: ReactNode;
}) {
  const { asset, ai } = props;
  return (
    <div data-testid={props.testId} className="rounded border border-stone-800 p-3 text-xs">
      <div className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <AssetSectionHeader
            title={props.title}
            {...(props.subtitle ? { subtitle: props.subtitle } : {})}
            {...(asset && ai
              ? { ai: { symbol: asset.symbol, type: asset.type, section: ai, launcher: analysisLauncher } }
              : {})}
          />
        </div>
        {props.badge}
      </div>
      {props.children}
    </div>
  );
}

const TONES = {
  green: "border-green-500/40 text-green-300",
  red: "border-red-500/40 text-red-300",
  grey: "border-stone-600 text-stone-300",
  amber: "border-amber-500/40 text-amber-300",
} as const;
export type Tone = keyof typeof TONES;

export function Badge({ tone, children, testId }: { tone: Tone; children: ReactNode; testId?: string }) {
  return (
    <span
      data-testid={testId}
      className={`rounded border px-1.5 py-0.5 text-[10px] uppercase ${TONES[tone]}`}
    >
      {children}
    </span>
  );
}

export const toneOf = (signal: string): Tone =>
  signal === "bullish" ? "green" : signal === "bearish" ? "red" : "grey";

export function Figure({ label, value, tone }: { label: string; value: ReactNode; tone?: Tone }) {
  const color = tone === "green" ? "text-green-300" : tone === "red" ? "text-red-300" : "text-stone-200";
  return (
    <div className="flex items-baseline justify-between gap-2">
      <dt className="text-stone-400">{label}</dt>
      <dd className={`tabular-nums ${color}`}>{value}</dd>
    </div>
  );
}

/** A price at the asset's precision; "--" when missing. */
export function formatPrice(
  value: number | null | undefined,
  asset: SectionAsset,
  reference?: number | null,
) {
  return formatNumber(value, pricePrecision(asset.type, reference ?? value, asset.currency));
}

/** A link opened outside the app through the opener; without an address its content is plain text. */
export function OutLink({
  url,
  children,
  className = "hover:underline",
}: {
  url: string | null;
  children: ReactNode;
  className?: string;
}) {
  if (!url) return <span className={className}>{children}</span>;
  return (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      onClick={(event) => {
        event.preventDefault();
        void openUrl(url);
      }}
      className={className}
    >
      {children}
    </a>
  );
}
