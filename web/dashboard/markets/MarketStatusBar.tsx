// The strip of exchange sessions at the top of the dashboard: each visible region's state and
// countdown, and a menu to choose the regions it shows.
import { SlidersHorizontal } from "lucide-react";
import { Fragment, useCallback, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { useMenuDismiss } from "../useMenuDismiss";
import { useMarketStatusBarStore } from "./index";
import { REGION_CODES, type RegionsAnswer } from "./regions";
import { computeSession, SESSION_COLORS, sessionLabel } from "./session";
import { useClock, useRegions } from "./useRegions";

function VisibleMarketsMenu() {
  const t = useT();
  const visible = useMarketStatusBarStore((state) => state.visibleRegions);
  const toggleRegion = useMarketStatusBarStore((state) => state.toggleRegion);
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useMenuDismiss(box, open, close);
  return (
    <div ref={box} className="relative ml-auto shrink-0">
      <button
        type="button"
        title={t("dashboard.market.visibleMarkets")}
        aria-label={t("dashboard.market.visibleMarkets")}
        aria-expanded={open}
        className="rounded p-0.5 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
        onClick={() => setOpen((on) => !on)}
      >
        <SlidersHorizontal size={12} aria-hidden="true" />
      </button>
      {open ? (
        <div
          role="menu"
          className="absolute right-0 top-full z-30 mt-1 w-48 rounded border border-zinc-700 bg-zinc-900 p-2 shadow-lg"
        >
          <div className="mb-1 text-[10px] uppercase text-zinc-500">
            {t("dashboard.market.visibleMarkets")}
          </div>
          {REGION_CODES.map((code) => {
            const checked = visible.includes(code);
            return (
              <label key={code} className="flex items-center gap-2 py-0.5 text-xs text-zinc-200">
                <input
                  type="checkbox"
                  checked={checked}
                  disabled={checked && visible.length === 1}
                  onChange={() => toggleRegion(code)}
                />
                <span className="font-mono">{code}</span>
                <span className="text-zinc-400">{t(`dashboard.market.region.${code}`)}</span>
              </label>
            );
          })}
        </div>
      ) : null}
    </div>
  );
}

function Sessions({ answer }: { answer: RegionsAnswer }) {
  const t = useT();
  const now = useClock();
  const visible = useMarketStatusBarStore((state) => state.visibleRegions);
  const shown = REGION_CODES.flatMap((code) =>
    answer.regions.filter((region) => region.code === code).slice(0, 1),
  ).filter((region) => visible.includes(region.code));
  return (
    <>
      {shown.map((region, i) => {
        const state = computeSession(
          region.openUtcMinutes,
          region.closeUtcMinutes,
          region.timezone,
          region.todayHoliday,
          now,
        );
        const texts = sessionLabel(state, t, false);
        const colors = SESSION_COLORS[state.status];
        return (
          <Fragment key={region.code}>
            {i > 0 ? <span className="text-zinc-600">·</span> : null}
            <span
              className="inline-flex shrink-0 items-center gap-1"
              data-testid="market-session"
              data-region={region.code}
            >
              <span className={`h-1.5 w-1.5 rounded-full ${colors.dot}`} aria-hidden="true" />
              <span className="font-mono text-zinc-300">{region.code}</span>
              <span className={colors.text}>{texts.label}</span>
              <span className="text-zinc-500">· {texts.countdown}</span>
            </span>
          </Fragment>
        );
      })}
    </>
  );
}

export function MarketStatusBar() {
  const t = useT();
  const regions = useRegions();
  return (
    <div
      className="flex h-6 shrink-0 items-center gap-2 overflow-x-auto whitespace-nowrap border-b border-zinc-800 px-2 text-[10px]"
      data-testid="market-status-bar"
    >
      {regions.state === "ready" ? (
        <Sessions answer={regions.answer} />
      ) : (
        <span className="text-zinc-500">{t("dashboard.market.loadingMarkets")}</span>
      )}
      <VisibleMarketsMenu />
    </div>
  );
}
