// A stock's company dossier at the head of its sections.
import { useStore } from "zustand";
import type { AssetRef } from "../types";
import type { AssetViewStore } from "../viewStore";
import { CompanyDossier } from "./CompanyDossier";

export function StockFacts({ asset, store }: { asset: AssetRef; store: AssetViewStore }) {
  const fundamentals = useStore(store, (s) => s.fundamentals);
  const earnings = useStore(store, (s) => s.earnings);
  const filings = useStore(store, (s) => s.filings);
  const quote = useStore(store, (s) => s.quote);
  const loading = useStore(store, (s) => s.loading);
  const error = useStore(store, (s) => s.error);
  const fundamentalsState = useStore(store, (s) => s.datasets.fundamentals);
  return (
    <div data-testid="stock-facts" className="flex flex-col gap-3">
      <CompanyDossier
        symbol={asset.symbol}
        {...(asset.name ? { name: asset.name } : {})}
        fundamentals={fundamentals}
        fundamentalsState={fundamentalsState}
        quote={quote}
        quoteState={{ loading, error: error !== null }}
        earnings={earnings}
        filings={filings}
        onRetry={() => void store.getState().load()}
      />
    </div>
  );
}
