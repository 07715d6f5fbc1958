// The earnings answer as rows the view can trust: figures backed by reported statements are kept
// apart from the older answers whose zeros may mean "unknown".

export type EstimateState = "withheld_not_comparable" | "missing" | "unknown_legacy";

export interface EarningsRow {
  key: string;
  legacy: boolean;
  /** YYYY-MM-DD or null. */
  date: string | null;
  fiscalPeriod: string | null;
  fiscalYear: string | null;
  eps: number | null;
  epsBasis: string | null;
  revenue: number | null;
  currency: string | null;
  estimate: EstimateState;
}

export interface UpcomingEarnings {
  legacy: boolean;
  scheduledDate: string | null;
  time: string | null;
  fiscalPeriod: string | null;
  epsEstimate: number | null;
  revenueEstimate: number | null;
}

export interface EarningsView {
  legacy: boolean;
  rows: EarningsRow[];
  upcoming: UpcomingEarnings | null;
  currency: string | null;
  mixedCurrency: boolean;
}

type Body = Record<string, unknown>;
const record = (value: unknown): Body =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Body) : {};
const finite = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

/** A YYYY-MM-DD text that names a real calendar day, else null. */
function calendarDate(value: unknown): string | null {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return null;
  const ms = Date.parse(`${value}T00:00:00Z`);
  return Number.isFinite(ms) && new Date(ms).toISOString().slice(0, 10) === value ? value : null;
}

function trimmedOrNull(value: unknown): string | null {
  if (typeof value !== "string" && typeof value !== "number") return null;
  const text = String(value).trim();
  return text === "" ? null : text;
}

const isEvidence = (evidence: Body, source: string) => evidence.version === 1 && evidence.source === source;

/** The value when its evidence says it is available and it is a finite number. */
const available = (value: unknown, status: unknown): number | null =>
  record(status).status === "available" && finite(value) ? value : null;

/** Older answers wrote 0 for an unknown figure. */
const legacyFigure = (value: unknown): number | null => (finite(value) && value !== 0 ? value : null);

function earningsRow(value: unknown, index: number): EarningsRow {
  const row = record(value);
  const evidence = record(row.evidence);
  if (isEvidence(evidence, "income_statement")) {
    const eps = available(row.epsActual, evidence.epsActual);
    const currency = typeof evidence.currency === "string" && /^[A-Z]{3}$/.test(evidence.currency);
    return {
      key: `${String(evidence.periodEnd ?? row.date)}:${index}`,
      legacy: false,
      date: calendarDate(evidence.periodEnd),
      fiscalPeriod: trimmedOrNull(evidence.fiscalPeriod),
      fiscalYear: trimmedOrNull(evidence.fiscalYear),
      eps,
      epsBasis:
        eps !== null && typeof record(evidence.epsActual).basis === "string"
          ? (record(evidence.epsActual).basis as string)
          : null,
      revenue: available(row.revenueActual, evidence.revenueActual),
      currency: currency ? (evidence.currency as string) : null,
      estimate:
        record(evidence.epsEstimate).status === "withheld_not_comparable"
          ? "withheld_not_comparable"
          : "missing",
    };
  }
  return {
    key: `${String(row.date)}:${index}`,
    legacy: true,
    date: calendarDate(row.date),
    fiscalPeriod: null,
    fiscalYear: null,
    eps: legacyFigure(row.epsActual),
    epsBasis: null,
    revenue: legacyFigure(row.revenueActual),
    currency: null,
    estimate: "unknown_legacy",
  };
}

function upcomingEarnings(value: unknown): UpcomingEarnings {
  const next = record(value);
  const evidence = record(next.evidence);
  const backed = isEvidence(evidence, "earnings_calendar");
  const time = trimmedOrNull(next.time);
  const estimate = (field: "epsEstimate" | "revenueEstimate") =>
    backed ? available(next[field], evidence[field]) : legacyFigure(next[field]);
  return {
    legacy: !backed,
    scheduledDate: calendarDate(backed ? evidence.scheduledReportDate : next.date),
    time: time === null || time.toLowerCase() === "unknown" ? null : time,
    fiscalPeriod: backed ? trimmedOrNull(evidence.fiscalPeriod) : null,
    epsEstimate: estimate("epsEstimate"),
    revenueEstimate: estimate("revenueEstimate"),
  };
}

/** The earnings answer as history rows, the next report, and the one currency they share. */
export function normalizeEarnings(body: unknown): EarningsView {
  const b = record(body);
  const history = Array.isArray(b.history) ? b.history : [];
  const rows = history.map(earningsRow);
  const currencies = new Set(rows.map((row) => row.currency));
  const upcoming =
    b.nextEarnings === undefined || b.nextEarnings === null ? null : upcomingEarnings(b.nextEarnings);
  return {
    legacy: record(b.evidence).version !== 1 || rows.some((row) => row.legacy),
    rows,
    upcoming,
    currency: currencies.size === 1 ? ([...currencies][0] ?? null) : null,
    mixedCurrency: currencies.size > 1,
  };
}
