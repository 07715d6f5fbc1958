// The data sections of one asset tab, in their order for the asset's type, laid out in one, two or
// three columns by the width of the tab. Each sits in its slot: the element a focus request
// scrolls to and the `data-section` that visibility tracking reads.
import { type ReactNode, useMemo } from "react";
import { useStore } from "zustand";
import { useT } from "../../foundation/i18n";
import { useAppConfigStore } from "../../workspace/appConfig";
import { analysisLauncher } from "../ai";
import { EarningsSection } from "../facts/EarningsSection";
import { statementRows } from "../facts/evidence";
import { FinancialPeriodTable } from "../facts/FinancialPeriodTable";
import { ReportedPeriodFacts } from "../facts/ReportedPeriodFacts";
import { useFactsLabels } from "../facts/useFactsLabels";
import { isUsListing, type StockSectionReaders, stockSectionReaders, withoutUsSuffix } from "../options/api";
import { HoldingsSection, Search13fSection } from "../options/HoldingsSections";
import { OptionsChainSection } from "../options/OptionsChainSection";
import { OptionsFlowSection } from "../options/OptionsFlowSection";
import { OptionsMonitorSection } from "../options/OptionsMonitorSection";
import { TranscriptsSection } from "../options/TranscriptsSection";
import { MarketStructureSection } from "../structure/MarketStructureSection";
import { parseMarketStructure } from "../structure/structure";
import type { AssetRef } from "../types";
import type { AssetViewStore, DatasetKey } from "../viewStore";
import { AssetSection } from "./AssetSection";
import {
  CommodityStatisticsSection,
  RelatedCommoditiesSection,
  SeasonalitySection,
} from "./CommoditySections";
import {
  MarketDataSection,
  MarketSummarySection,
  OrderBookSection,
  RecentTradesSection,
} from "./CryptoSections";
import { FilingsSection } from "./FilingsSection";
import { ConverterSection, ForexInfoSection, MarketSessionSection } from "./ForexSections";
import { NewsSection } from "./NewsSection";
import { PerformanceSection } from "./PerformanceSection";
import { hasTechnicalParts, isRecord, recordOf, technicalParts } from "./rules";
import { PoliticianTradesSection, RatingsSection } from "./StockListSections";
import {
  CompanyProfileSection,
  DividendsSection,
  dividendsOf,
  KeyStatisticsSection,
} from "./StockProfileSections";
import { TechnicalSection } from "./TechnicalSection";
import { TradingDataSection } from "./TradingDataSection";
import type { SectionAsset } from "./ui";

export type SectionWidth = "compact" | "regular" | "wide" | "triple" | "ultra";

/** The wrapper element of a section: its focus target and its visibility name. */
export function Slot(props: { symbol: string; dataSection?: string; idName?: string; children: ReactNode }) {
  return (
    <div
      {...(props.dataSection ? { "data-section": props.dataSection } : {})}
      {...(props.idName
        ? { id: `zuvo-section-${props.symbol.toUpperCase()}-${props.idName}`, tabIndex: -1 }
        : {})}
    >
      {props.children}
    </div>
  );
}

function useDataset(store: AssetViewStore, key: DatasetKey) {
  return useStore(store, (s) => s.datasets[key]);
}

/** A section over one of the view's datasets: its slot, its wrapper and the reload as its retry. */
function DatasetSection(props: {
  store: AssetViewStore;
  dataset: DatasetKey;
  symbol: string;
  dataSection: string;
  idName?: string;
  data: unknown;
  label: string;
  retry(): void;
  hideFallback?: boolean;
  children: ReactNode;
}) {
  const state = useDataset(props.store, props.dataset);
  return (
    <Slot
      symbol={props.symbol}
      dataSection={props.dataSection}
      {...(props.idName ? { idName: props.idName } : {})}
    >
      <AssetSection
        loading={state.loading}
        error={state.error}
        data={props.data}
        label={props.label}
        onRetry={props.retry}
        placeholder={<Placeholder />}
        {...(props.hideFallback ? { hideFallback: true } : {})}
      >
        {props.children}
      </AssetSection>
    </Slot>
  );
}

const Placeholder = () => (
  <div className="h-16 animate-pulse rounded border border-stone-800 bg-stone-900/40" />
);

export interface AssetSectionsProps {
  asset: AssetRef;
  store: AssetViewStore;
  width: SectionWidth;
  readers?: StockSectionReaders;
}

export function AssetSections({ asset, store, width, readers = stockSectionReaders }: AssetSectionsProps) {
  const { symbol, type } = asset;
  const quote = useStore(store, (s) => s.quote);
  const fundamentals = useStore(store, (s) => s.fundamentals);
  const currency =
    (fundamentals as { currency?: unknown } | null)?.currency ??
    quote?.currency ??
    asset.currency ??
    undefined;
  const sectionAsset: SectionAsset = {
    symbol,
    type,
    currency: typeof currency === "string" ? currency : undefined,
  };
  const retry = () => void store.getState().load();

  const common = <CommonSections asset={sectionAsset} store={store} retry={retry} />;
  if (type !== "STOCK") {
    const wideUp = width === "wide" || width === "triple" || width === "ultra";
    return (
      <div data-testid="asset-sections" data-columns="1" className="flex flex-col gap-3">
        {common}
        {type === "CRYPTO" && (
          <CryptoTradingSections asset={sectionAsset} store={store} retry={retry} sideBySide={wideUp} />
        )}
      </div>
    );
  }

  const keyColumn = <StockKeySections asset={sectionAsset} store={store} retry={retry} />;
  const rest = <StockRestSections asset={sectionAsset} store={store} retry={retry} readers={readers} />;
  if (width === "triple" || width === "ultra") {
    return (
      <div data-testid="asset-sections" data-columns="3" className="grid grid-cols-3 items-start gap-3">
        <div className="flex min-w-0 flex-col gap-3">{common}</div>
        <div className="flex min-w-0 flex-col gap-3">{keyColumn}</div>
        <div className="flex min-w-0 flex-col gap-3">{rest}</div>
      </div>
    );
  }
  if (width === "wide") {
    return (
      <div data-testid="asset-sections" data-columns="2" className="grid grid-cols-2 items-start gap-3">
        <div className="flex min-w-0 flex-col gap-3">{common}</div>
        <div className="flex min-w-0 flex-col gap-3">
          {keyColumn}
          {rest}
        </div>
      </div>
    );
  }
  return (
    <div data-testid="asset-sections" data-columns="1" className="flex flex-col gap-3">
      {common}
      {keyColumn}
      {rest}
    </div>
  );
}

interface GroupProps {
  asset: SectionAsset;
  store: AssetViewStore;
  retry(): void;
}

/** Trading data, market structure, technical analysis and performance: every asset type. */
function CommonSections({ asset, store, retry }: GroupProps) {
  const t = useT();
  const { symbol } = asset;
  const quote = useStore(store, (s) => s.quote);
  const bars = useStore(store, (s) => s.bars);
  const loading = useStore(store, (s) => s.loading);
  const forexQuote = useStore(store, (s) => s.forexQuote);
  const technical = useStore(store, (s) => s.technicalSummary);
  const structureAnswer = useStore(store, (s) => s.marketStructure);
  const technicalState = useDataset(store, "technical");
  // Parsed once per answer: the structure chart is rebuilt only when its input really changes.
  const structure = useMemo(() => parseMarketStructure(structureAnswer), [structureAnswer]);
  const parts = useMemo(() => technicalParts(technical), [technical]);
  const price = quote && quote.price > 0 ? quote.price : null;
  return (
    <>
      <Slot symbol={symbol} dataSection="trading">
        <AssetSection
          loading={loading}
          data={quote}
          label={t("asset.section.trading")}
          placeholder={<Placeholder />}
        >
          <TradingDataSection quote={quote} forexQuote={forexQuote} asset={asset} />
        </AssetSection>
      </Slot>
      {asset.type === "FOREX" && <ForexSections asset={asset} store={store} price={price} />}
      <DatasetSection
        store={store}
        dataset="marketStructure"
        symbol={symbol}
        dataSection="marketStructure"
        data={structure}
        label={t("asset.section.marketStructure")}
        retry={retry}
      >
        {structure && (
          <MarketStructureSection structure={structure} quotePrice={price} bars={bars} asset={asset} />
        )}
      </DatasetSection>
      <DatasetSection
        store={store}
        dataset="technical"
        symbol={symbol}
        dataSection="technical"
        idName="technicals"
        data={hasTechnicalParts(parts) ? parts : null}
        label={t("asset.section.technical")}
        retry={retry}
      >
        <TechnicalSection parts={parts} price={price} asset={asset} />
      </DatasetSection>
      {(bars.length > 0 || technicalState.loading || !quote) && (
        <Slot symbol={symbol}>
          <PerformanceSection bars={bars} price={price} asset={asset} />
        </Slot>
      )}
      {asset.type === "CRYPTO" && <CryptoMarketSections asset={asset} store={store} retry={retry} />}
      {asset.type === "COMMODITY" && <CommodityGroup asset={asset} store={store} retry={retry} />}
    </>
  );
}

function ForexSections({
  asset,
  store,
  price,
}: {
  asset: SectionAsset;
  store: AssetViewStore;
  price: number | null;
}) {
  const status = useStore(store, (s) => s.forexStatus);
  return (
    <>
      <Slot symbol={asset.symbol}>
        <ForexInfoSection symbol={asset.symbol} />
      </Slot>
      <Slot symbol={asset.symbol}>
        <MarketSessionSection status={status} now={Date.now()} />
      </Slot>
      {price !== null && (
        <Slot symbol={asset.symbol}>
          <ConverterSection symbol={asset.symbol} rate={price} />
        </Slot>
      )}
    </>
  );
}

function CryptoMarketSections({ asset, store, retry }: GroupProps) {
  const t = useT();
  const sentiment = useStore(store, (s) => s.cryptoSentiment);
  const marketData = useStore(store, (s) => s.marketData);
  return (
    <>
      <Slot symbol={asset.symbol}>
        <MarketSummarySection sentiment={sentiment} />
      </Slot>
      <DatasetSection
        store={store}
        dataset="marketData"
        symbol={asset.symbol}
        dataSection="marketData"
        data={isRecord(marketData) ? marketData : null}
        label={t("asset.section.marketData")}
        retry={retry}
      >
        <MarketDataSection data={marketData} asset={asset} />
      </DatasetSection>
    </>
  );
}

function CommodityGroup({ asset, store, retry }: GroupProps) {
  const t = useT();
  const statistics = useStore(store, (s) => s.commodityStatistics);
  const related = useStore(store, (s) => s.relatedCommodities);
  const seasonality = useStore(store, (s) => s.seasonality);
  const any = [statistics, related, seasonality].find((v) => v !== null && v !== undefined) ?? null;
  return (
    <DatasetSection
      store={store}
      dataset="commodity"
      symbol={asset.symbol}
      dataSection="commodity"
      data={any}
      label={t("asset.section.statistics")}
      retry={retry}
    >
      <div className="flex flex-col gap-3">
        {isRecord(statistics) && <CommodityStatisticsSection stats={statistics} asset={asset} />}
        {isRecord(related) && <RelatedCommoditiesSection answer={related} asset={asset} />}
        {isRecord(seasonality) && <SeasonalitySection answer={seasonality} asset={asset} />}
      </div>
    </DatasetSection>
  );
}

/** The crypto order book and recent trades, side by side from the wide layout up. */
function CryptoTradingSections({ asset, store, retry, sideBySide }: GroupProps & { sideBySide: boolean }) {
  const t = useT();
  const book = useStore(store, (s) => s.orderBook);
  const trades = useStore(store, (s) => s.cryptoTrades);
  return (
    <div className={sideBySide ? "grid grid-cols-2 items-start gap-3" : "flex flex-col gap-3"}>
      <DatasetSection
        store={store}
        dataset="orderBook"
        symbol={asset.symbol}
        dataSection="orderBook"
        data={isRecord(book) ? book : null}
        label={t("asset.section.orderBook")}
        retry={retry}
      >
        <OrderBookSection book={book} asset={asset} />
      </DatasetSection>
      {trades.length > 0 && (
        <Slot symbol={asset.symbol}>
          <RecentTradesSection trades={trades} asset={asset} />
        </Slot>
      )}
    </div>
  );
}

/** The stock's key figures: the reported periods, earnings and analyst ratings. */
function StockKeySections({ asset, store, retry }: GroupProps) {
  const t = useT();
  const { labels } = useFactsLabels();
  const { symbol } = asset;
  const fundamentals = useStore(store, (s) => s.fundamentals);
  const earnings = useStore(store, (s) => s.earnings);
  const filings = useStore(store, (s) => s.filings);
  const ratings = useStore(store, (s) => s.ratings);
  const filingsState = useDataset(store, "filings");
  const rows = statementRows(fundamentals);
  const quote = useStore(store, (s) => s.quote);
  return (
    <>
      <DatasetSection
        store={store}
        dataset="fundamentals"
        symbol={symbol}
        dataSection="fundamentals"
        idName="fundamentals"
        data={fundamentals}
        label={t("asset.section.keyStatistics")}
        retry={retry}
      >
        <KeyStatisticsSection fundamentals={fundamentals} asset={asset} price={quote?.price ?? null} />
      </DatasetSection>
      {rows.length > 0 && (
        <p data-testid="withheld-notice" className="text-[10px] text-stone-500">
          {labels.withheld}
        </p>
      )}
      <ReportedPeriodFacts
        symbol={symbol}
        rows={rows}
        onAsk={(title, prompt) => analysisLauncher.ask({ symbol, type: "STOCK" }, title, prompt)}
      />
      <DatasetSection
        store={store}
        dataset="earnings"
        symbol={symbol}
        dataSection="earnings"
        data={earnings}
        label={t("asset.section.earnings")}
        retry={retry}
      >
        <EarningsSection
          symbol={symbol}
          earnings={earnings}
          filings={filings}
          filingsState={filingsState}
          onRetryFilings={retry}
          launcher={analysisLauncher}
        />
      </DatasetSection>
      <DatasetSection
        store={store}
        dataset="ratings"
        symbol={symbol}
        dataSection="ratings"
        idName="analysts"
        data={ratings}
        label={t("asset.section.ratings")}
        retry={retry}
      >
        <RatingsSection answer={ratings} asset={asset} />
      </DatasetSection>
    </>
  );
}

/** The rest of the stock's sections in their order. */
function StockRestSections({ asset, store, retry, readers }: GroupProps & { readers: StockSectionReaders }) {
  const t = useT();
  const { symbol } = asset;
  const fundamentals = useStore(store, (s) => s.fundamentals);
  const filings = useStore(store, (s) => s.filings);
  const politician = useStore(store, (s) => s.politicianTrades);
  const fundamentalsState = useDataset(store, "fundamentals");
  const filingsState = useDataset(store, "filings");
  const optionsFlowEnabled = useAppConfigStore((s) => s.optionsFlowEnabled);
  const rows = statementRows(fundamentals);
  const bare = withoutUsSuffix(symbol);
  const us = isUsListing(symbol);
  const company = recordOf(fundamentals).company;
  const dividends = dividendsOf(fundamentals);
  const f = recordOf(fundamentals);
  const dividendCurrency =
    [f.currency, recordOf(f.keyStats).currency, recordOf(company).currency, asset.currency].find(
      (c): c is string => typeof c === "string",
    ) ?? "USD";
  return (
    <>
      {isRecord(company) && (
        <Slot symbol={symbol} idName="profile">
          <CompanyProfileSection company={company} />
        </Slot>
      )}
      <Slot symbol={symbol} idName="financials">
        {rows.length > 0 ? (
          <FinancialPeriodTable rows={rows} />
        ) : fundamentalsState.loading ? null : (
          <p className="text-[11px] text-stone-500">
            {fundamentalsState.error ? (
              <>
                {t("asset.panel.state.financialsUnavailable")}{" "}
                <button type="button" onClick={retry} className="text-amber-300 hover:underline">
                  {t("asset.retry")}
                </button>
              </>
            ) : (
              t("asset.panel.state.noFinancialPeriods")
            )}
          </p>
        )}
      </Slot>
      {dividends.length > 0 && (
        <Slot symbol={symbol} idName="dividends">
          <DividendsSection dividends={dividends} currency={dividendCurrency} />
        </Slot>
      )}
      <Slot symbol={symbol} dataSection="filings" idName="filings">
        <AssetSection
          loading={filingsState.loading}
          error={filingsState.error}
          data={filings}
          label={t("asset.section.filings")}
          onRetry={retry}
          placeholder={<Placeholder />}
        >
          <FilingsSection symbol={symbol} filings={filings} />
        </AssetSection>
        {!filingsState.loading && !filingsState.error && filings.length === 0 && (
          <p data-testid="no-filings" className="text-[11px] text-stone-500">
            {t("asset.panel.state.noFilings")}
          </p>
        )}
      </Slot>
      <DatasetSection
        store={store}
        dataset="politician"
        symbol={symbol}
        dataSection="politician"
        data={politician}
        label={t("asset.section.politician")}
        retry={retry}
        hideFallback
      >
        <PoliticianTradesSection trades={politician} />
      </DatasetSection>
      <Slot symbol={symbol} dataSection="institutional-13f" idName="13f">
        <HoldingsSection symbol={symbol} readers={readers} />
      </Slot>
      <Slot symbol={symbol} dataSection="13f-search">
        <Search13fSection readers={readers} />
      </Slot>
      <Slot symbol={symbol} dataSection="earnings-transcripts">
        <TranscriptsSection symbol={bare} readers={readers} />
      </Slot>
      {us && (
        <>
          <Slot symbol={symbol} dataSection="options-chain" idName="options-chain">
            <OptionsChainSection symbol={bare} readers={readers} />
          </Slot>
          <Slot symbol={symbol} dataSection="options-omon">
            <OptionsMonitorSection symbol={bare} readers={readers} />
          </Slot>
        </>
      )}
      {optionsFlowEnabled && (
        <Slot symbol={symbol} dataSection="options" idName="options">
          <OptionsFlowSection symbol={symbol} readers={readers} />
        </Slot>
      )}
    </>
  );
}

/** The news at the foot of the view. */
export function NewsSlot({ symbol, store }: { symbol: string; store: AssetViewStore }) {
  const news = useStore(store, (s) => s.news);
  const state = useDataset(store, "news");
  return (
    <Slot symbol={symbol} dataSection="news" idName="news">
      <NewsSection news={news} loading={state.loading} />
    </Slot>
  );
}
