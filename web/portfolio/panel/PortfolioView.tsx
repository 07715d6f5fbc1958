// The portfolio panel's body, by precedence: the signed-out sample, the skeleton of the first
// load, the session or error panel of a failed first load, the get-started page, the full view.
import { type ReactNode, useEffect } from "react";
import { useT } from "../../foundation/i18n";
import { analytics, portfolioSummaryProps } from "../../telemetry";
import { analyticsMaskProps } from "../../telemetry/product";
import { Allocation } from "../analytics/Allocation";
import { PerformanceChart } from "../analytics/PerformanceChart";
import { RiskAnalytics } from "../analytics/RiskAnalytics";
import { StatsRow } from "../analytics/StatsRow";
import { ConnectCard } from "../brokerage/ConnectCard";
import { PartnerOffers } from "../brokerage/PartnerOffers";
import { selectConnected } from "../brokerage/store";
import { ChartSkeleton } from "../chartData";
import { startPortfolioSession } from "../session";
import { selectError, selectErrorStatus, selectLoading, selectPortfolio } from "../store";
import { AddHoldingDialog } from "./AddHoldingDialog";
import {
  PortfolioUsageProvider,
  usePanelDeps,
  usePortfolio,
  usePortfolioActions,
  usePortfolioUsage,
} from "./context";
import { EditHoldingDialog } from "./EditHoldingDialog";
import { PortfolioHeader } from "./Header";
import { HoldingsTable } from "./HoldingsTable";
import { SamplePortfolio } from "./Sample";
import { ConnectedAccounts, SourceSummary, SourceSwitch, useHasConnectedPositions } from "./Sources";
import { ErrorPanel, GetStarted } from "./states";
import "./panel.css";

/** Delays of the full view's sections as they fade in, in order. */
export const SECTION_DELAYS_MS = [0, 40, 70, 110, 165, 220, 275, 330, 360] as const;

export function PortfolioView({ signedIn }: { signedIn: boolean }) {
  return signedIn ? <SignedInPortfolio /> : <SamplePortfolio />;
}

function SignedInPortfolio() {
  const t = useT();
  const { store, requestSignIn, brokerage } = usePanelDeps();
  const { loadPortfolio, setAddModalOpen } = usePortfolioActions();
  const portfolio = usePortfolio(selectPortfolio);
  const loading = usePortfolio(selectLoading);
  const error = usePortfolio(selectError);
  const status = usePortfolio(selectErrorStatus);

  useEffect(() => {
    const session = startPortfolioSession(store);
    return () => session.stop();
  }, [store]);
  useEffect(() => {
    if (!brokerage) return;
    const link = brokerage.getState();
    link.init();
    void link.checkFeature();
    void link.refreshStatus();
    void link.refreshHoldings();
  }, [brokerage]);
  const connectedPositions = useHasConnectedPositions();
  // One usage summary per visit; a brokerage link counts once the brokerage store exists.
  const summary = analytics.useSessionSummary("portfolio", () =>
    portfolioSummaryProps({
      manualHoldingsCount: store.getState().portfolio?.holdings.length ?? 0,
      brokerConnected: brokerage?.getState().status?.connected === true,
    }),
  );

  let body: ReactNode;
  if (!portfolio && (loading || !error)) {
    body = <ChartSkeleton variant="portfolio" />;
  } else if (!portfolio) {
    body =
      status === 401 || status === 403 ? (
        <ErrorPanel
          testId="portfolio-session-error"
          title={t("portfolio.error.auth.title")}
          body={t("portfolio.error.auth.body")}
          onReauthenticate={() => {
            requestSignIn();
            void loadPortfolio();
          }}
          onRetry={() => void loadPortfolio()}
        />
      ) : (
        <ErrorPanel onRetry={() => void loadPortfolio()} />
      );
  } else if (portfolio.holdings.length === 0 && connectedPositions) {
    body = <ConnectedOnly onAdd={() => setAddModalOpen(true)} />;
  } else if (portfolio.holdings.length === 0) {
    body = (
      <GetStarted onAdd={() => setAddModalOpen(true)}>
        <BrokerageCard />
      </GetStarted>
    );
  } else {
    body = <FullView />;
  }

  return (
    <PortfolioUsageProvider value={summary.bump}>
      <div
        data-testid="portfolio-panel"
        {...analyticsMaskProps("h-full w-full overflow-auto bg-zinc-950 text-zinc-200")}
      >
        {body}
        {portfolio && <AddHoldingDialog />}
        {portfolio && <EditHoldingDialog />}
      </div>
    </PortfolioUsageProvider>
  );
}

function Section({ order, children }: { order: number; children: ReactNode }) {
  return (
    <section className="zuvo-portfolio-section" style={{ animationDelay: `${SECTION_DELAYS_MS[order]}ms` }}>
      {children}
    </section>
  );
}

function FullView() {
  const t = useT();
  const error = usePortfolio(selectError);
  const { refresh } = usePortfolioActions();
  const count = usePortfolioUsage();
  const sourceFilter = usePortfolio((s) => s.sourceFilter);
  const connectedShown = useHasConnectedPositions();
  const showRisk = usePortfolio((s) => s.riskMetrics !== null || s.riskLoading || s.riskError !== null);
  return (
    <div data-testid="portfolio-full" className="flex flex-col gap-3 pb-6">
      <Section order={0}>
        <PortfolioHeader />
      </Section>
      {error && <ErrorPanel onRetry={() => void refresh()} />}
      <Section order={1}>
        <PerformanceChart />
      </Section>
      <Section order={2}>
        <StatsRow />
        <div className="mt-2">
          <SourceSummary />
        </div>
      </Section>
      <Section order={3}>
        <div className="px-4">
          <h3 className="mb-1 text-xs font-medium text-zinc-400">{t("portfolio.section.allocation")}</h3>
          <Allocation onAssetOpened={() => count("row_opened")} />
        </div>
      </Section>
      <Section order={4}>
        <div className="px-4">
          <h3 className="mb-1 text-xs font-medium text-zinc-400">{t("portfolio.section.holdings")}</h3>
          <SourceSwitch />
          <ConnectedAccounts />
          {sourceFilter !== "connected" && (
            <>
              {sourceFilter === "all" && connectedShown && (
                <h4 className="mb-1 text-[11px] text-zinc-500">{t("portfolio.source.manual")}</h4>
              )}
              <HoldingsTable />
            </>
          )}
        </div>
      </Section>
      <Section order={5}>
        <BrokerageSection />
      </Section>
      {showRisk && (
        <Section order={6}>
          <p data-testid="risk-manual-only" className="mb-2 px-4 text-[11px] text-zinc-500">
            {t("portfolio.risk.manualOnly")}
          </p>
          <RiskAnalytics />
        </Section>
      )}
      <Section order={8}>
        <p className="px-4 text-[11px] text-zinc-600">{t("portfolio.disclaimer")}</p>
      </Section>
    </div>
  );
}

/** The connect card while the link is offered, with the partner offers while nothing is linked. */
function BrokerageCard() {
  const { brokerage, partners, confirm, now } = usePanelDeps();
  const count = usePortfolioUsage();
  const enabled = brokerage ? brokerage((s) => s.featureEnabled) : false;
  const connected = brokerage ? brokerage(selectConnected) : false;
  if (!brokerage || !enabled) return null;
  return (
    <>
      <ConnectCard
        store={brokerage}
        now={now}
        confirm={confirm}
        onConnectClicked={() => count("broker_connect_clicked")}
      />
      {partners && !connected && <PartnerOffers api={partners.api} open={partners.open} />}
    </>
  );
}

function BrokerageSection() {
  const t = useT();
  const { brokerage } = usePanelDeps();
  const enabled = brokerage ? brokerage((s) => s.featureEnabled) : false;
  if (!enabled) return null;
  return (
    <div data-testid="brokerage-section" className="px-4">
      <h3 className="mb-1 text-xs font-medium text-zinc-400">{t("portfolio.brokerage.heading")}</h3>
      <BrokerageCard />
    </div>
  );
}

/** Linked positions but no manual holdings yet. */
function ConnectedOnly({ onAdd }: { onAdd: () => void }) {
  const t = useT();
  return (
    <div data-testid="portfolio-connected-only" className="flex flex-col gap-3 p-4">
      <button
        type="button"
        onClick={onAdd}
        className="self-start rounded bg-amber-500/90 px-2.5 py-1 text-xs font-medium text-zinc-950 hover:bg-amber-400"
      >
        {t("portfolio.getStarted.add.label")}
      </button>
      <BrokerageCard />
      <SourceSummary />
      <ConnectedAccounts />
      <p className="text-[11px] text-zinc-600">{t("portfolio.disclaimer")}</p>
    </div>
  );
}
