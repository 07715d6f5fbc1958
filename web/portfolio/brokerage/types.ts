// The brokerage link's records as the service sends them.

export interface BrokerageStatus {
  connected: boolean;
  connectionId?: string;
  accountCount?: number;
  /** ISO time. */
  lastSyncedAt?: string;
}

export interface BrokerageAccount {
  id: string;
  brokerName: string;
  brokerSlug?: string;
  accountType?: string;
  accountNumberMasked?: string;
  totalValue?: number | null;
  currency?: string;
}

export interface BrokeragePosition {
  accountId: string;
  symbol: string;
  name?: string;
  assetType?: string;
  quantity?: number;
  valueNative?: number | null;
  currency?: string;
  openPnl?: number | null;
}

export interface BrokerageAccountGroup {
  id?: string;
  brokerName: string;
  brokerSlug?: string;
  accountNumberMasked?: string;
  cashBalance?: number | null;
  currency?: string;
  positions: BrokeragePosition[];
}

export interface BrokerageHoldings {
  baseCurrency: string;
  connected: {
    accounts: BrokerageAccount[];
    positions: BrokeragePosition[];
    valueBase: number;
    /** ISO time. */
    dataAsOf?: string;
    byAccount?: BrokerageAccountGroup[];
  };
  manual: { holdings: unknown[]; note: string };
  duplicates: string[];
}

export interface BrokerageLogo {
  slug: string;
  squareLogoUrl?: string | null;
  logoUrl?: string | null;
}

export interface PartnerOffer {
  slug: string;
  displayName: string;
  assetClass: string;
  disclosure: string;
}

export const EMPTY_HOLDINGS: BrokerageHoldings = {
  baseCurrency: "USD",
  connected: { accounts: [], positions: [], valueBase: 0 },
  manual: { holdings: [], note: "" },
  duplicates: [],
};
