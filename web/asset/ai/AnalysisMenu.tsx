// The rows of an analysis menu: icon, label and description per analysis, the first one marked.
import {
  Activity,
  Bitcoin,
  BookOpen,
  CalendarCheck,
  Crosshair,
  FileText,
  Globe,
  Landmark,
  Layers,
  type LucideIcon,
  Package,
  Scale,
  ShieldAlert,
  Sparkles,
  TrendingUp,
  Users,
} from "lucide-react";
import type { CSSProperties, KeyboardEvent, ReactNode } from "react";
import { classNames } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import type { AnalysisSection } from "./analyses";

const ICONS: Readonly<Record<AnalysisSection, LucideIcon>> = {
  overview: Sparkles,
  technical: Activity,
  "market-structure": Layers,
  fundamentals: FileText,
  valuation: Scale,
  "trading-setup": Crosshair,
  risk: ShieldAlert,
  earnings: CalendarCheck,
  "analyst-consensus": Users,
  "market-context": Globe,
  performance: TrendingUp,
  "crypto-market": Bitcoin,
  "order-flow": BookOpen,
  "forex-macro": Landmark,
  "supply-demand": Package,
};

export interface AnalysisMenuProps {
  heading: ReactNode;
  analyses: readonly AnalysisSection[];
  /** Text beside the first row ("Recommended"), when it has one. */
  firstBadge?: string;
  onPick(section: AnalysisSection): void;
  onKeyDown?: (event: KeyboardEvent) => void;
  style?: CSSProperties;
  className?: string;
  testId?: string;
}

export function AnalysisMenu({
  heading,
  analyses,
  firstBadge,
  onPick,
  onKeyDown,
  style,
  className,
  testId,
}: AnalysisMenuProps) {
  const t = useT();
  return (
    <div
      role="menu"
      onKeyDown={onKeyDown}
      data-testid={testId}
      style={style}
      className={classNames(
        "z-50 flex flex-col overflow-y-auto rounded border border-stone-700 bg-stone-900 py-1 text-left shadow-lg",
        className,
      )}
    >
      <div className="border-stone-800 border-b px-3 pt-1 pb-2">{heading}</div>
      {analyses.map((section, index) => {
        const Icon = ICONS[section];
        return (
          <button
            // Keyed by place: "overview" may stand twice in a section's list.
            // biome-ignore lint/suspicious/noArrayIndexKey: the position is the row's identity.
            key={index}
            type="button"
            role="menuitem"
            data-section={section}
            onClick={() => onPick(section)}
            className={classNames(
              "flex items-start gap-2 px-3 py-1.5 text-left hover:bg-stone-800 focus:bg-stone-800 focus:outline-none",
              index === 0 && "bg-stone-800/60",
            )}
          >
            <Icon size={14} aria-hidden="true" className="mt-0.5 shrink-0 text-amber-400" />
            <span className="min-w-0">
              <span className="flex items-center gap-1.5 text-stone-100 text-xs">
                {t(`asset.ai.option.${section}.label`)}
                {index === 0 && firstBadge && (
                  <span className="rounded bg-amber-500/20 px-1 text-[9px] text-amber-300">{firstBadge}</span>
                )}
              </span>
              <span className="block text-[11px] text-stone-400">
                {t(`asset.ai.option.${section}.description`)}
              </span>
            </span>
          </button>
        );
      })}
    </div>
  );
}
