// A stock's reported facts in the asset view: dossier, period table, period facts and earnings.
import { useStore } from "zustand";
import { analysisLauncher } from "../ai";
import type { AssetRef } from "../types";
import type { AssetViewStore } from "../viewStore";
import { CompanyDossier } from "./CompanyDossier";
import { EarningsSection } from "./EarningsSection";
import { statementRows } from "./evidence";
import { FinancialPeriodTable } from "./FinancialPeriodTable";
import { ReportedPeriodFacts } from "./ReportedPeriodFacts";
import { useFactsLabels } from "./useFactsLabels";

export function StockFacts({ asset, store }: { asset: AssetRef; store: AssetViewStore }) {
  const { labels } = useFactsLabels();
  const fundamentals = useStore(store, (s) => s.fundamentals);
  const earnings = useStore(store, (s) => s.earnings);
  const filings = useStore(store, (s) => s.filings);
  const quote = useStore(store, (s) => s.quote);
  const loading = useStore(store, (s) => s.loading);
  const error = useStore(store, (s) => s.error);
  const fundamentalsState = useStore(store, (s) => s.datasets.fundamentals);
  const filingsState = useStore(store, (s) => s.datasets.filings);
  const reload = () => void store.getState().load();
  const rows = statementRows(fundamentals);
  const symbol = asset.symbol;
  return (
    <div data-testid="stock-facts" className="flex flex-col gap-3">
      <CompanyDossier
        symbol={symbol}
        {...(asset.name ? { name: asset.name } : {})}
        fundamentals={fundamentals}
        fundamentalsState={fundamentalsState}
        quote={quote}
        quoteState={{ loading, error: error !== null }}
        earnings={earnings}
        filings={filings}
        onRetry={reload}
      />
      {rows.length > 0 && (
        <p data-testid="withheld-notice" className="text-[10px] text-stone-500">
          {labels.withheld}
        </p>
      )}
      <div
        id={`zuvo-section-${symbol.toUpperCase()}-financials`}
        tabIndex={-1}
        className="flex flex-col gap-3"
      >
        <FinancialPeriodTable rows={rows} />
        <ReportedPeriodFacts
          symbol={symbol}
          rows={rows}
          onAsk={(title, prompt) => analysisLauncher.ask({ symbol, type: "STOCK" }, title, prompt)}
        />
      </div>
      <EarningsSection
        symbol={symbol}
        earnings={earnings}
        filings={filings}
        filingsState={filingsState}
        onRetryFilings={reload}
        launcher={analysisLauncher}
      />
    </div>
  );
}
