// A data section's AI split button: the recommended analysis at one press, the related ones in a menu.
import { ChevronDown, Sparkles } from "lucide-react";
import { useCallback, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import type { AssetType } from "../types";
import { AnalysisMenu } from "./AnalysisMenu";
import { type AnalysisSection, relatedAnalyses } from "./analyses";
import type { AnalysisLauncher } from "./launcher";
import { usePressOutside } from "./usePressOutside";

export interface AssetAiButtonProps {
  symbol: string;
  type: AssetType;
  section: AnalysisSection;
  labels?: { action?: string; title?: string };
  launcher: AnalysisLauncher;
}

export function AssetAiButton({ symbol, type, section, labels, launcher }: AssetAiButtonProps) {
  const t = useT();
  const box = useRef<HTMLDivElement>(null);
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  usePressOutside(box, open, close);
  const related = relatedAnalyses(section);
  const recommended = related[0] ?? section;
  const run = (key: AnalysisSection) => {
    setOpen(false);
    launcher.runAnalysis({ symbol, type }, key);
  };
  const title =
    labels?.title ??
    t("asset.ai.run", { label: t(`asset.ai.option.${recommended}.label`), symbol: symbol.toUpperCase() });
  return (
    <div ref={box} className="relative inline-flex" data-testid={`asset-ai-button-${section}`}>
      <button
        type="button"
        title={title}
        onClick={() => run(recommended)}
        className="inline-flex items-center gap-1 rounded-l border border-amber-500/40 px-1.5 py-0.5 text-[10px] text-amber-300 hover:bg-amber-500/10"
      >
        <Sparkles size={10} aria-hidden="true" />
        {labels?.action ?? t(`asset.ai.primary.${recommended}`)}
      </button>
      <button
        type="button"
        aria-label={t("asset.ai.more")}
        title={t("asset.ai.more")}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className="inline-flex items-center rounded-r border border-amber-500/40 border-l-0 px-0.5 text-amber-300 hover:bg-amber-500/10"
      >
        <ChevronDown size={10} aria-hidden="true" />
      </button>
      {open && (
        <AnalysisMenu
          heading={<div className="font-semibold text-stone-100 text-xs">{t("asset.ai.title")}</div>}
          analyses={related}
          firstBadge={t("asset.ai.recommended")}
          onPick={run}
          className="absolute top-full right-0 mt-1 w-64 max-h-80"
        />
      )}
    </div>
  );
}

export interface AssetSectionHeaderProps {
  title: string;
  subtitle?: string;
  ai?: AssetAiButtonProps;
}

/** A data section's heading: title in small capitals, an optional subtitle, and its AI button. */
export function AssetSectionHeader({ title, subtitle, ai }: AssetSectionHeaderProps) {
  return (
    <div className="mb-2 flex items-center justify-between gap-2">
      <div className="min-w-0">
        <h3 className="font-semibold text-[11px] text-stone-300 uppercase tracking-wide">{title}</h3>
        {subtitle && <div className="text-[10px] text-stone-500">{subtitle}</div>}
      </div>
      {ai && <AssetAiButton {...ai} />}
    </div>
  );
}
