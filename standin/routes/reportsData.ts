// Seeded reported facts of the catalogue's stocks: the fundamentals answer (company, key
// statistics, eight quarterly statement rows with their evidence), the earnings answer and the
// SEC filings list, plus a technical summary of every asset computed from its daily bars.
// A few symbols carry the awkward cases the page must handle: MSFT repeats an end date and
// reports revenue in two units, NVDA's evidence is of a version the page does not read, TSLA's
// earnings are a legacy answer without evidence, SAP.DE reports in two currencies.
import type { CatalogAsset } from "./assetCatalog";
import { dailyBars } from "./assets";
import { hash } from "./chatData";

const QUARTERS = 8;
const DAY_MS = 86_400_000;

/** Symbols whose statement evidence is of version 2. */
export const EVIDENCE_V2_SYMBOLS: ReadonlySet<string> = new Set(["NVDA"]);
/** Symbols whose earnings answer has no evidence. */
export const LEGACY_EARNINGS_SYMBOLS: ReadonlySet<string> = new Set(["TSLA"]);
/** Symbols whose earnings rows are reported in two currencies. */
export const MIXED_CURRENCY_SYMBOLS: ReadonlySet<string> = new Set(["SAP.DE"]);
/** The symbol with a repeated statement end date and revenue in two units. */
export const AWKWARD_STATEMENTS_SYMBOL = "MSFT";

/** CIKs of a few US listings; the others get a made-up one from their symbol. */
const CIKS: Readonly<Record<string, number>> = { AAPL: 320193, MSFT: 789019, NVDA: 1045810, TSLA: 1318605 };

const round = (value: number, digits: number) => Number(value.toFixed(digits));
const isoDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** A value in [0, 1) fixed by the symbol and a salt. */
const unit = (symbol: string, salt: string) => (hash(`${symbol}:${salt}`) % 10_000) / 10_000;

/** The last day of each of the last eight calendar quarters before `now`, newest first. */
export function quarterEnds(now: number): { start: string; end: string; quarter: number; year: number }[] {
  const date = new Date(now);
  let year = date.getUTCFullYear();
  let quarter = Math.floor(date.getUTCMonth() / 3); // the current quarter, 0-based; the last closed is one before
  const out: { start: string; end: string; quarter: number; year: number }[] = [];
  for (let i = 0; i < QUARTERS; i++) {
    quarter -= 1;
    if (quarter < 0) {
      quarter = 3;
      year -= 1;
    }
    const start = Date.UTC(year, quarter * 3, 1);
    const end = Date.UTC(year, quarter * 3 + 3, 1) - DAY_MS;
    out.push({ start: isoDay(start), end: isoDay(end), quarter: quarter + 1, year });
  }
  return out;
}

function statement(
  start: string | null,
  end: string,
  currency: string,
  year: number,
  fields: Record<string, string>,
) {
  return {
    startDate: start,
    endDate: end,
    currency,
    fiscalYear: String(year),
    fields: Object.fromEntries(
      Object.entries(fields).map(([metric, unitText]) => [
        metric,
        { sourceField: `us-gaap:${metric}`, unit: unitText },
      ]),
    ),
  };
}

function statementRow(asset: CatalogAsset, index: number, q: ReturnType<typeof quarterEnds>[number]) {
  const base = 1e9 * (5 + 90 * unit(asset.symbol, "size"));
  const revenue = round(
    base * (1 + 0.03 * (QUARTERS - index)) * (0.95 + 0.1 * unit(asset.symbol, `r${index}`)),
    0,
  );
  const netIncome = round(revenue * (0.08 + 0.2 * unit(asset.symbol, "margin")), 0);
  const shares = 1e9 * (1 + 10 * unit(asset.symbol, "shares"));
  const basicEps = round(netIncome / shares, 2);
  const operatingCashFlow = round(netIncome * 1.3, 0);
  const c = asset.currency;
  const money = c;
  const perShare = `${c}/share`;
  const row = {
    period: `Q${q.quarter} ${q.year}`,
    endDate: q.end,
    fiscalYear: q.year,
    revenue,
    grossProfit: round(revenue * 0.45, 0),
    operatingIncome: round(revenue * 0.25, 0),
    ebitda: round(revenue * 0.3, 0),
    netIncome,
    basicEps,
    dilutedEps: round(basicEps * 0.99, 2),
    totalAssets: round(revenue * 8, 0),
    totalLiabilities: round(revenue * 5, 0),
    totalEquity: round(revenue * 3, 0),
    longTermDebt: round(revenue * 2, 0),
    cashAndEquivalents: round(revenue * 0.9, 0),
    operatingCashFlow,
    freeCashFlow: round(operatingCashFlow * 0.8, 0),
    evidence: {
      version: EVIDENCE_V2_SYMBOLS.has(asset.symbol) ? 2 : 1,
      epsBasis: { basicEps: "basic", dilutedEps: index % 4 === 3 ? "unknown" : "diluted" },
      fcfBasis: index % 2 === 0 ? "operating_minus_abs_capex" : "operating_plus_investing_approximation",
      income: statement(q.start, q.end, c, q.year, {
        revenue: money,
        grossProfit: money,
        operatingIncome: money,
        netIncome: money,
        basicEps: perShare,
        dilutedEps: perShare,
      }),
      cashFlow: statement(q.start, q.end, c, q.year, { operatingCashFlow: money, freeCashFlow: money }),
      balance: statement(null, q.end, c, q.year, {
        totalAssets: money,
        totalLiabilities: money,
        totalEquity: money,
        longTermDebt: money,
        cashAndEquivalents: money,
      }),
    },
  };
  return row;
}

export function fundamentalsBody(asset: CatalogAsset, exchange: string, now: number) {
  const quarters = quarterEnds(now);
  const rows = quarters.map((q, index) => statementRow(asset, index, q));
  const [newest, second] = rows;
  if (asset.symbol === AWKWARD_STATEMENTS_SYMBOL && newest && second) {
    // A restated quarter: the newest end date again, and its revenue given in thousands.
    second.endDate = newest.endDate;
    second.evidence.income.endDate = newest.evidence.income.endDate;
    second.evidence.income.fields.revenue = {
      sourceField: "us-gaap:revenue",
      unit: `${asset.currency} thousands`,
    };
  }
  const hour = now - (now % 3_600_000);
  return {
    symbol: asset.symbol,
    currency: asset.currency,
    cachedAt: new Date(hour).toISOString(),
    company: {
      name: asset.name,
      exchange,
      currency: asset.currency,
      industry: unit(asset.symbol, "industry") < 0.5 ? "Technology Hardware" : "Software & Services",
    },
    keyStats: {
      marketCap: Math.round(1e5 * (1 + 30 * unit(asset.symbol, "cap"))) * 1e6,
      peRatio: round(12 + 30 * unit(asset.symbol, "pe"), 2),
      dividendYield: round(2 * unit(asset.symbol, "yield"), 2),
    },
    financials: rows,
  };
}

/** The earnings answer: the statement rows' EPS with evidence, and the next scheduled report. */
export function earningsBody(asset: CatalogAsset, now: number) {
  const quarters = quarterEnds(now);
  const rows = quarters.map((q, index) => statementRow(asset, index, q));
  const nextDate = isoDay(Date.parse(`${quarters[0]?.end ?? isoDay(now)}T00:00:00Z`) + 120 * DAY_MS);
  if (LEGACY_EARNINGS_SYMBOLS.has(asset.symbol)) {
    // Older answers: a provider date of unknown meaning, and 0 wherever a figure was unknown.
    return {
      symbol: asset.symbol,
      history: rows.map((row, index) => ({
        date: isoDay(Date.parse(`${row.endDate}T00:00:00Z`) + 25 * DAY_MS),
        epsActual: index === 2 ? 0 : row.basicEps,
        epsEstimate: 0,
        revenueActual: row.revenue,
      })),
      nextEarnings: { date: nextDate, time: "unknown", epsEstimate: 0, revenueEstimate: 0 },
    };
  }
  const mixed = MIXED_CURRENCY_SYMBOLS.has(asset.symbol);
  return {
    symbol: asset.symbol,
    evidence: { version: 1, history: "rows" },
    history: rows.map((row, index) => ({
      date: isoDay(Date.parse(`${row.endDate}T00:00:00Z`) + 25 * DAY_MS),
      epsActual: row.dilutedEps,
      revenueActual: row.revenue,
      evidence: {
        version: 1,
        source: "income_statement",
        periodEnd: row.endDate,
        fiscalPeriod: row.period.slice(0, 2),
        fiscalYear: String(row.fiscalYear),
        currency: mixed && index % 2 === 1 ? "USD" : asset.currency,
        epsActual: { status: "available", basis: "diluted" },
        revenueActual: { status: "available" },
        epsEstimate: { status: index === 0 ? "withheld_not_comparable" : "missing" },
      },
    })),
    nextEarnings: {
      date: nextDate,
      time: "amc",
      epsEstimate: round((rows[0]?.dilutedEps ?? 1) * 1.04, 2),
      revenueEstimate: null,
      evidence: {
        version: 1,
        source: "earnings_calendar",
        scheduledReportDate: nextDate,
        fiscalPeriod: `Q${((quarters[0]?.quarter ?? 0) % 4) + 1}`,
        epsEstimate: { status: "available" },
        revenueEstimate: { status: "missing" },
      },
    },
  };
}

const FILING_FORMS = ["10-Q", "4", "4", "4", "10-Q", "8-K", "10-K", "4", "10-Q", "10-K/A", "4", "4"] as const;

/** A made-up but stable CIK of a symbol. */
export const cikOf = (symbol: string) => CIKS[symbol] ?? 1_000_000 + (hash(symbol) % 900_000);

/** The filings newest first: periodic reports among insider forms, with both kinds of `fileUrl`. */
export function filingsBody(asset: CatalogAsset, now: number, limit: number) {
  const cik = cikOf(asset.symbol);
  const today = now - (now % DAY_MS);
  return FILING_FORMS.slice(0, limit).map((form, index) => {
    const filed = isoDay(today - (index * 9 + 2) * DAY_MS);
    const year = Number(filed.slice(2, 4));
    const sequence = String(100 + index * 7).padStart(6, "0");
    const accessionNo = `${String(cik).padStart(10, "0")}-${String(year).padStart(2, "0")}-${sequence}`;
    const folder = accessionNo.replaceAll("-", "");
    const report = isoDay(today - (index * 9 + 30) * DAY_MS);
    const fileUrl =
      index % 3 === 1
        ? `https://data.sec.gov/cgi-bin/browse-edgar?action=getcompany&CIK=${cik}&type=${encodeURIComponent(form)}`
        : `https://www.sec.gov/Archives/edgar/data/${cik}/${folder}/${asset.symbol.toLowerCase()}-${filed.replaceAll("-", "")}.htm`;
    return {
      form,
      description: form === "4" ? "Statement of changes in beneficial ownership" : `Form ${form}`,
      filedDate: filed,
      reportDate: form === "4" ? filed : report,
      accessionNo,
      fileUrl,
    };
  });
}

function mean(values: readonly number[]): number {
  return values.reduce((sum, v) => sum + v, 0) / Math.max(1, values.length);
}

function ema(values: readonly number[], period: number): number[] {
  const k = 2 / (period + 1);
  const out: number[] = [];
  values.forEach((v, i) => {
    out.push(i === 0 ? v : v * k + (out[i - 1] ?? v) * (1 - k));
  });
  return out;
}

/** RSI(14), SMAs 20/50/200, MACD(12,26,9) and Bollinger(20) of the asset's last 250 daily closes. */
export function technicalSummary(asset: CatalogAsset, now: number) {
  const closes = dailyBars(asset, 250, now).map((bar) => bar.close);
  const last = closes.at(-1) ?? asset.price;
  const digits = asset.price < 1 ? 8 : 4;
  const sma = (n: number) => round(mean(closes.slice(-n)), digits);
  const changes = closes
    .slice(-15)
    .map((c, i, all) => (i === 0 ? 0 : c - (all[i - 1] ?? c)))
    .slice(1);
  const gain = mean(changes.map((c) => Math.max(0, c)));
  const loss = mean(changes.map((c) => Math.max(0, -c)));
  const rsi = round(loss === 0 ? 100 : 100 - 100 / (1 + gain / loss), 2);
  const fast = ema(closes, 12);
  const slow = ema(closes, 26);
  const macdLine = closes.map((_, i) => (fast[i] ?? 0) - (slow[i] ?? 0));
  const signalLine = ema(macdLine, 9);
  const macd = macdLine.at(-1) ?? 0;
  const signal = signalLine.at(-1) ?? 0;
  const window = closes.slice(-20);
  const middle = mean(window);
  const deviation = Math.sqrt(mean(window.map((c) => (c - middle) ** 2)));
  const upper = middle + 2 * deviation;
  const lower = middle - 2 * deviation;
  return {
    symbol: asset.symbol,
    rsi: { value: rsi, interpretation: rsi >= 70 ? "overbought" : rsi <= 30 ? "oversold" : "neutral" },
    sma: { sma20: sma(20), sma50: sma(50), sma200: sma(200) },
    macd: {
      value: round(macd, 6),
      signal: round(signal, 6),
      histogram: round(macd - signal, 6),
      interpretation: macd - signal >= 0 ? "bullish" : "bearish",
    },
    bbands: {
      upper: round(upper, digits),
      middle: round(middle, digits),
      lower: round(lower, digits),
      position: last > upper ? "above_upper" : last < lower ? "below_lower" : "within",
    },
  };
}
