// The "Global Markets" widget: each region's session with its exchanges, or a grid of every
// exchange, with the choice of regions the top strip shows.
import { ChevronDown, ChevronRight, Star } from "lucide-react";
import { useState } from "react";
import { useT } from "../../foundation/i18n";
import { useMarketStatusBarStore } from "./index";
import type { ExchangeRecord, RegionRecord, SessionWindow } from "./regions";
import { computeSession, resolveTimeZone, SESSION_COLORS, sessionLabel } from "./session";
import { useClock, useRegions } from "./useRegions";

export const MARKETS_MODE_KEY = "zuvo.markets-widget.mode";
type Mode = "regions" | "exchanges";

function readMode(): Mode {
  try {
    return localStorage.getItem(MARKETS_MODE_KEY) === "exchanges" ? "exchanges" : "regions";
  } catch {
    return "regions";
  }
}

function writeMode(mode: Mode) {
  try {
    localStorage.setItem(MARKETS_MODE_KEY, mode);
  } catch {
    // The mode still holds while the widget is open.
  }
}

/** hh:mm:ss in the zone, or "--:--:--" when the zone cannot be used. */
export function localClock(zone: string, now: number): string {
  try {
    return new Intl.DateTimeFormat("en-GB", {
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
      hourCycle: "h23",
      timeZone: resolveTimeZone(zone),
    }).format(now);
  } catch {
    return "--:--:--";
  }
}

const stateOf = (session: SessionWindow, now: number) =>
  computeSession(
    session.openUtcMinutes,
    session.closeUtcMinutes,
    session.timezone,
    session.todayHoliday,
    now,
  );

function Dot({ session, now }: { session: SessionWindow; now: number }) {
  return (
    <span
      className={`h-1.5 w-1.5 shrink-0 rounded-full ${SESSION_COLORS[stateOf(session, now).status].dot}`}
      aria-hidden="true"
    />
  );
}

function StateText({ session, now }: { session: SessionWindow; now: number }) {
  const t = useT();
  const state = stateOf(session, now);
  const texts = sessionLabel(state, t, true);
  return (
    <>
      <span className={SESSION_COLORS[state.status].text}>{texts.label}</span>
      <span className="text-zinc-500">{texts.countdown}</span>
    </>
  );
}

function RegionRow({ region, now }: { region: RegionRecord; now: number }) {
  const t = useT();
  const [expanded, setExpanded] = useState(false);
  const visible = useMarketStatusBarStore((state) => state.visibleRegions.includes(region.code));
  const toggleRegion = useMarketStatusBarStore((state) => state.toggleRegion);
  return (
    <div className="border-b border-zinc-800" data-testid="markets-region" data-region={region.code}>
      <div className="flex items-center gap-2 px-2 py-1 text-xs">
        <button
          type="button"
          className="text-zinc-500 hover:text-zinc-200"
          aria-expanded={expanded}
          aria-label={t(`dashboard.market.region.${region.code}`)}
          onClick={() => setExpanded((on) => !on)}
        >
          {expanded ? (
            <ChevronDown size={12} aria-hidden="true" />
          ) : (
            <ChevronRight size={12} aria-hidden="true" />
          )}
        </button>
        <span className="font-mono text-zinc-300">{region.code}</span>
        <span className="min-w-0 truncate text-zinc-400">{t(`dashboard.market.region.${region.code}`)}</span>
        <Dot session={region} now={now} />
        <span className="ml-auto flex shrink-0 flex-col items-end whitespace-nowrap text-[10px] leading-tight">
          <StateText session={region} now={now} />
        </span>
        <button
          type="button"
          title={t(visible ? "dashboard.market.hideFromBar" : "dashboard.market.showInBar")}
          aria-pressed={visible}
          className={visible ? "text-amber-400" : "text-zinc-600 hover:text-zinc-300"}
          onClick={() => toggleRegion(region.code)}
        >
          <Star size={12} fill={visible ? "currentColor" : "none"} aria-hidden="true" />
        </button>
      </div>
      {expanded ? (
        <div className="pb-1 pl-7 pr-2">
          {region.exchanges.map((exchange) => (
            <div key={exchange.code} className="flex items-center gap-2 py-0.5 text-[11px]">
              <span className="font-mono text-zinc-300">{exchange.shortLabel}</span>
              <span className="truncate text-zinc-500">{exchange.label}</span>
              <Dot session={exchange} now={now} />
              <span className="ml-auto font-mono text-zinc-400">{localClock(exchange.timezone, now)}</span>
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}

function ExchangeCell({ exchange, now }: { exchange: ExchangeRecord; now: number }) {
  return (
    <div className="rounded border border-zinc-800 p-1.5 text-[11px]" data-testid="markets-exchange">
      <div className="flex items-center gap-1.5">
        <span className="font-mono text-zinc-200">{exchange.shortLabel}</span>
        <Dot session={exchange} now={now} />
        <span className="ml-auto font-mono text-zinc-400">{localClock(exchange.timezone, now)}</span>
      </div>
      <div className="truncate text-zinc-500">{exchange.label}</div>
      <div className="flex flex-wrap gap-x-1.5">
        <StateText session={exchange} now={now} />
      </div>
    </div>
  );
}

export function GlobalMarkets() {
  const t = useT();
  const regions = useRegions();
  const now = useClock();
  const [mode, setMode] = useState<Mode>(readMode);
  const choose = (next: Mode) => {
    setMode(next);
    writeMode(next);
  };
  const modeButton = (value: Mode, label: string, tip: string) => (
    <button
      type="button"
      title={tip}
      aria-pressed={mode === value}
      className={`rounded px-1.5 py-0.5 ${mode === value ? "bg-zinc-700 text-zinc-50" : "text-zinc-400 hover:bg-zinc-800"}`}
      onClick={() => choose(value)}
    >
      {label}
    </button>
  );
  return (
    <div className="flex h-full flex-col" data-testid="global-markets">
      <div className="flex gap-1 border-b border-zinc-800 px-2 py-1 text-[10px]">
        {modeButton("regions", t("dashboard.market.regionsMode"), t("dashboard.market.regionsModeTip"))}
        {modeButton("exchanges", t("dashboard.market.exchangesMode"), t("dashboard.market.exchangesModeTip"))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {regions.state === "loading" ? (
          <div className="p-3 text-center text-xs text-zinc-500">{t("dashboard.market.loading")}</div>
        ) : regions.state === "failed" ? (
          <div className="p-3 text-center text-xs text-zinc-500">{t("dashboard.market.unavailable")}</div>
        ) : mode === "regions" ? (
          regions.answer.regions.map((region) => <RegionRow key={region.code} region={region} now={now} />)
        ) : (
          <div className="grid grid-cols-[repeat(auto-fill,minmax(9rem,1fr))] gap-1 p-2">
            {regions.answer.regions.flatMap((region) =>
              region.exchanges.map((exchange) => (
                <ExchangeCell key={`${region.code}:${exchange.code}`} exchange={exchange} now={now} />
              )),
            )}
          </div>
        )}
      </div>
    </div>
  );
}
