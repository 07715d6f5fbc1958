// The readers of the stock sections that load their own data beside the view's fetchers: the
// options monitor, the options bundle, the 13F search and the earnings-call transcripts.
import { apiClient } from "../../session/api";
import { fetch13fHoldings, fetchOptionsChain } from "../fetchers";
import { createBundleLoader, type OptionsBundle } from "./bundle";

const enc = encodeURIComponent;

/** The symbol as these services know it: without a trailing ".US". */
export const withoutUsSuffix = (symbol: string) => symbol.replace(/\.us$/i, "");

/** A listing the options services cover: no exchange suffix, or ".US". */
export const isUsListing = (symbol: string) => !symbol.includes(".") || /\.us$/i.test(symbol);

export const fetchOptionsMonitor = (symbol: string, expiration?: string) =>
  apiClient.get(
    `/dashboard/options-omon/${enc(symbol)}${expiration ? `?expiration=${enc(expiration)}` : ""}`,
  );

/** The tracked filer (its CIK) whose latest 13F the holders section reads. */
export const TRACKED_FILER_CIK = "1067983";

export const search13f = (query: string) =>
  apiClient.get(`/institutional/13f/search?query=${enc(query.trim())}`);

export const fetchTranscripts = (symbol: string) => apiClient.get(`/stocks/${enc(symbol)}/transcripts`);

export const fetchTranscript = (symbol: string, year: number, quarter: number) =>
  apiClient.get(
    `/stocks/${enc(symbol)}/transcripts?year=${enc(String(year))}&quarter=${enc(String(quarter))}`,
  );

/** The page's bundle loader: one minute per symbol and limit, one request under way per key. */
export const loadOptionsBundle = createBundleLoader({ get: (path) => apiClient.get(path), now: Date.now });

/** What the sections read through; tests hand in their own. */
export interface StockSectionReaders {
  optionsChain(symbol: string, expiration?: string): Promise<unknown>;
  optionsMonitor(symbol: string, expiration?: string): Promise<unknown>;
  optionsBundle(symbol: string): Promise<OptionsBundle>;
  holdings13f(): Promise<unknown>;
  search13f(query: string): Promise<unknown>;
  transcripts(symbol: string): Promise<unknown>;
  transcript(symbol: string, year: number, quarter: number): Promise<unknown>;
}

export const stockSectionReaders: StockSectionReaders = {
  optionsChain: fetchOptionsChain,
  optionsMonitor: fetchOptionsMonitor,
  optionsBundle: (symbol) => loadOptionsBundle(symbol),
  holdings13f: () => fetch13fHoldings(TRACKED_FILER_CIK, 40),
  search13f,
  transcripts: fetchTranscripts,
  transcript: fetchTranscript,
};
