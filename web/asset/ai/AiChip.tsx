// The "Zuvo AI" chip of the asset header: the analyses of the asset type in a menu that stays
// inside whatever clips the header, or an info toast when there is no room for it.
import { Bot } from "lucide-react";
import { type KeyboardEvent, useCallback, useEffect, useRef, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { translate, useT } from "../../foundation/i18n";
import type { AssetRef } from "../types";
import { AnalysisMenu } from "./AnalysisMenu";
import { type AnalysisSection, analysesFor } from "./analyses";
import type { AnalysisLauncher } from "./launcher";
import { clippingBox, type MenuPlacement, placeMenu } from "./placement";
import { usePressOutside } from "./usePressOutside";

export interface AiChipProps {
  asset: AssetRef;
  launcher: AnalysisLauncher;
}

/** The placement for the chip now, from its rectangle and its clipping ancestors. */
function placementFor(chip: HTMLElement): MenuPlacement | null {
  const view = chip.ownerDocument.defaultView;
  const box = clippingBox(chip, { width: view?.innerWidth ?? 0, height: view?.innerHeight ?? 0 });
  return placeMenu(box, chip.getBoundingClientRect());
}

export function AiChip({ asset, launcher }: AiChipProps) {
  const t = useT();
  const wrapper = useRef<HTMLDivElement>(null);
  const chip = useRef<HTMLButtonElement>(null);
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  const open = placement !== null;
  const close = useCallback(() => setPlacement(null), []);
  usePressOutside(wrapper, open, close);

  const noRoom = useCallback(() => {
    const focusInMenu =
      wrapper.current?.contains(document.activeElement) && document.activeElement !== chip.current;
    setPlacement(null);
    if (focusInMenu) chip.current?.focus();
    emitAppEvent("zuvo:toast", { kind: "info", message: translate("asset.header.menuNoRoom") });
  }, []);

  // Placed again on any size change of an ancestor, a window resize and any scroll in the document.
  useEffect(() => {
    const el = chip.current;
    if (!open || !el) return;
    const replace = () => {
      const next = placementFor(el);
      if (next === null) noRoom();
      else setPlacement(next);
    };
    window.addEventListener("resize", replace);
    document.addEventListener("scroll", replace, true);
    let observer: ResizeObserver | null = null;
    if (typeof ResizeObserver === "function") {
      observer = new ResizeObserver(replace);
      for (let node = el.parentElement; node; node = node.parentElement) observer.observe(node);
    }
    return () => {
      window.removeEventListener("resize", replace);
      document.removeEventListener("scroll", replace, true);
      observer?.disconnect();
    };
  }, [open, noRoom]);

  const toggle = () => {
    if (open || !chip.current) return close();
    const next = placementFor(chip.current);
    if (next === null) noRoom();
    else setPlacement(next);
  };

  const pick = (section: AnalysisSection) => {
    close();
    launcher.runAnalysis(
      { symbol: asset.symbol, type: asset.type, name: asset.name || asset.symbol },
      section,
    );
  };

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape" || !open) return;
    event.stopPropagation();
    close();
    chip.current?.focus();
  };

  return (
    <div ref={wrapper} className="relative inline-flex">
      <button
        ref={chip}
        type="button"
        data-testid="asset-ai-chip"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={toggle}
        onKeyDown={onKeyDown}
        className="inline-flex items-center gap-1 rounded border border-amber-500/40 px-1.5 py-0.5 text-[11px] text-amber-300 hover:bg-amber-500/10"
      >
        <Bot size={12} aria-hidden="true" />
        {t("asset.ai.chip")}
      </button>
      {placement && (
        <AnalysisMenu
          testId="asset-ai-menu"
          heading={
            <>
              <div className="font-semibold text-stone-100 text-xs">
                {t("asset.ai.menuTitle", { symbol: asset.symbol.toUpperCase() })}
              </div>
              <div className="text-[11px] text-stone-400">{t("asset.ai.select")}</div>
            </>
          }
          analyses={analysesFor(asset.type)}
          onPick={pick}
          onKeyDown={onKeyDown}
          className="fixed"
          style={{
            left: placement.left,
            top: placement.top,
            width: placement.width,
            maxHeight: placement.maxHeight,
          }}
        />
      )}
    </div>
  );
}
