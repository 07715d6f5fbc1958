// The bot-portfolio tab: the access gate, the header with the portfolio switcher, and five views.
import { Loader2, RefreshCw, ShieldOff } from "lucide-react";
import { useEffect, useMemo, useState } from "react";
import { type TranslationKey, useT } from "../../../foundation/i18n";
import type { AccessResult } from "../access";
import { botStatusColorClass, formatAgo, formatUsd } from "../format";
import { startBotPortfolioPolling } from "../polling";
import { selectActiveSummary } from "../store";
import { createRangeLink, DrawdownChart, NavChart, usePeriod } from "./Charts";
import { useBotActions, useBotStore } from "./context";
import { DecisionLog } from "./DecisionLog";
import { MetricsHeader } from "./MetricsHeader";
import { PlannedSchedule } from "./PlannedSchedule";
import { PositionsTable } from "./PositionsTable";
import { RecentTrades } from "./RecentTrades";
import { TradeDetailDialog } from "./TradeDetailDialog";
import { TradesTable } from "./TradesTable";

type ViewId = "overview" | "decisions" | "planned" | "trades" | "performance";

const VIEWS: readonly { id: ViewId; key: TranslationKey }[] = [
  { id: "overview", key: "botPortfolio.views.overview" },
  { id: "decisions", key: "botPortfolio.views.decisions" },
  { id: "planned", key: "botPortfolio.views.planned" },
  { id: "trades", key: "botPortfolio.views.trades" },
  { id: "performance", key: "botPortfolio.views.performance" },
];

function Spinner() {
  return (
    <div className="flex h-full items-center justify-center" data-testid="bot-portfolio-loading">
      <Loader2 aria-hidden="true" size={20} className="animate-spin text-zinc-500" />
    </div>
  );
}

function AccessScreen() {
  const t = useT();
  return (
    <div
      data-testid="bot-portfolio-denied"
      className="flex h-full flex-col items-center justify-center gap-2 text-center"
    >
      <ShieldOff aria-hidden="true" size={32} className="text-zinc-500" />
      <p className="text-sm font-semibold text-zinc-200">{t("botPortfolio.access.title")}</p>
      <p className="text-xs text-zinc-500">{t("botPortfolio.access.body")}</p>
    </div>
  );
}

function Header() {
  const t = useT();
  const actions = useBotActions();
  const portfolios = useBotStore((s) => s.portfolios);
  const activeId = useBotStore((s) => s.activePortfolioId);
  const summary = useBotStore(selectActiveSummary);
  const fetched = useBotStore((s) => (activeId ? s.lastFetched[`positions:${activeId}`] : undefined));
  const busy = useBotStore((s) => s.loading.positions || s.loading.metrics || s.loading.performance);
  const period = usePeriod();
  const refresh = () => {
    if (!activeId) return;
    void actions.refreshActive();
    void actions.loadPerformance(activeId, period);
  };
  return (
    <header className="flex flex-wrap items-center gap-2 border-b border-zinc-800 px-3 py-2">
      <fieldset aria-label={t("botPortfolio.header.switcher")} className="flex flex-wrap gap-1">
        {portfolios.map((p) => (
          <button
            key={p.id}
            type="button"
            aria-pressed={p.id === activeId}
            data-portfolio-id={p.id}
            onClick={() => actions.setActivePortfolio(p.id)}
            className={`flex items-center gap-1.5 rounded px-2 py-0.5 text-xs ${p.id === activeId ? "bg-zinc-700 text-zinc-50" : "bg-zinc-900 text-zinc-400 hover:text-zinc-200"}`}
          >
            <span className={`h-1.5 w-1.5 rounded-full ${botStatusColorClass(p.status)}`} />
            <span className="font-mono">{String(p.kind ?? "").toUpperCase()}</span>
            <span className="text-zinc-500">·</span>
            <span>{p.name}</span>
          </button>
        ))}
      </fieldset>
      {summary?.dryRun ? (
        <span className="rounded bg-sky-500/15 px-1.5 py-0.5 text-[10px] text-sky-300">
          {t("botPortfolio.header.paper")}
        </span>
      ) : null}
      {summary?.killSwitchActive ? (
        <span className="rounded bg-rose-500/15 px-1.5 py-0.5 text-[10px] text-rose-300">
          {t("botPortfolio.header.killed")}
        </span>
      ) : null}
      <span className="ml-auto text-[11px] text-zinc-400">
        {t("botPortfolio.header.cash")}{" "}
        <span className="font-mono text-zinc-200">{formatUsd(summary?.cashUsd, { compact: true })}</span>
      </span>
      <span className="text-[10px] text-zinc-500" title={t("botPortfolio.header.fetchedTooltip")}>
        {formatAgo(fetched)}
      </span>
      <button
        type="button"
        aria-label={t("botPortfolio.header.refresh")}
        title={t("botPortfolio.header.refresh")}
        disabled={busy}
        onClick={refresh}
        className="rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100 disabled:opacity-50"
      >
        <RefreshCw aria-hidden="true" size={13} className={busy ? "animate-spin" : ""} />
      </button>
    </header>
  );
}

function PerformanceView() {
  const t = useT();
  const link = useMemo(createRangeLink, []);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <MetricsHeader />
      <div className="flex min-h-[200px] flex-1 flex-col">
        <h3 className="mb-1 text-xs font-semibold text-zinc-200">{t("botPortfolio.chart.equityTitle")}</h3>
        <NavChart rangeLink={link} />
      </div>
      <DrawdownChart rangeLink={link} />
    </div>
  );
}

export function BotPortfolioView({ access }: { access: AccessResult }) {
  const t = useT();
  const actions = useBotActions();
  const catalogLoading = useBotStore((s) => s.loading.catalog);
  const denied = useBotStore((s) => s.accessDenied);
  const activeId = useBotStore((s) => s.activePortfolioId);
  const catalogError = useBotStore((s) => s.errors.catalog ?? null);
  // The catalogue decides the portfolio shown: nothing is loaded for a remembered one before it.
  const catalogSettled = useBotStore((s) => s.lastFetched.catalog !== undefined) || catalogError !== null;
  const [view, setView] = useState<ViewId>("overview");
  const [selectedTrade, setSelectedTrade] = useState<string | null>(null);
  const allowed = access.isLoaded && access.canAccess;
  // Once per account: a sign-out resets the store, and the next administrator's catalogue is asked for.
  useEffect(() => {
    if (allowed && !catalogSettled && !catalogLoading) void actions.loadCatalog();
  }, [allowed, catalogSettled, catalogLoading, actions]);

  useEffect(() => {
    if (!allowed || denied || !activeId || !catalogSettled) return;
    void actions.refreshActive();
    return startBotPortfolioPolling(activeId, actions);
  }, [allowed, denied, activeId, catalogSettled, actions]);

  if (denied || (access.isLoaded && !access.canAccess)) return <AccessScreen />;
  if (!access.isLoaded || catalogLoading || !catalogSettled) return <Spinner />;

  return (
    <div data-testid="bot-portfolio" className="flex h-full min-h-0 flex-col bg-[#0c0c0e] text-zinc-100">
      <Header />
      <nav className="flex gap-1 border-b border-zinc-800 px-3 py-1">
        {VIEWS.map((v) => (
          <button
            key={v.id}
            type="button"
            aria-pressed={view === v.id}
            onClick={() => setView(v.id)}
            className={`rounded px-2 py-0.5 text-xs ${view === v.id ? "bg-[#d4a847]/20 text-[#d4a847]" : "text-zinc-400 hover:text-zinc-200"}`}
          >
            {t(v.key)}
          </button>
        ))}
      </nav>
      <div className="flex min-h-0 flex-1 flex-col overflow-y-auto p-3">
        {catalogError ? <p className="pb-2 text-xs text-red-400">{catalogError}</p> : null}
        {!activeId ? (
          <p className="p-6 text-center text-xs text-zinc-500">{t("botPortfolio.noPortfolios")}</p>
        ) : view === "overview" ? (
          <div className="flex flex-col gap-3">
            <MetricsHeader />
            <NavChart height={260} />
            <div className="grid grid-cols-1 gap-3 lg:grid-cols-2">
              <PositionsTable />
              <RecentTrades onSelect={setSelectedTrade} />
            </div>
          </div>
        ) : view === "decisions" ? (
          <DecisionLog />
        ) : view === "planned" ? (
          <PlannedSchedule />
        ) : view === "trades" ? (
          <TradesTable onSelect={setSelectedTrade} />
        ) : (
          <PerformanceView />
        )}
      </div>
      {selectedTrade ? (
        <TradeDetailDialog tradeId={selectedTrade} onClose={() => setSelectedTrade(null)} />
      ) : null}
    </div>
  );
}
