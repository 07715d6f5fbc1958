// Reported statement rows and the evidence behind each figure: which statement, period, unit,
// currency and source field it comes from. Nothing here computes a margin, a change or a total:
// a figure is shown with its own period and unit, or the words for "not reported".

export const STATEMENT_METRICS = [
  "revenue",
  "grossProfit",
  "operatingIncome",
  "ebitda",
  "netIncome",
  "basicEps",
  "dilutedEps",
  "totalAssets",
  "totalLiabilities",
  "totalEquity",
  "longTermDebt",
  "cashAndEquivalents",
  "operatingCashFlow",
  "freeCashFlow",
] as const;
export type StatementMetric = (typeof STATEMENT_METRICS)[number];

export type StatementKind = "income" | "cashFlow" | "balance";

export interface EvidenceField {
  sourceField: string;
  unit: string | null;
}

export interface StatementRecord {
  startDate: string | null;
  endDate: string | null;
  currency: string | null;
  fiscalYear: string | null;
  fields: Readonly<Record<string, EvidenceField>>;
}

export interface StatementEvidence {
  version: 1;
  epsBasis: { basicEps: "basic" | "unknown"; dilutedEps: "diluted" | "unknown" };
  fcfBasis: string;
  income: StatementRecord | null;
  cashFlow: StatementRecord | null;
  balance: StatementRecord | null;
}

/** A statement row of the fundamentals answer, as the service sends it. */
export type StatementRow = Readonly<Record<string, unknown>>;

/** The texts the notes are written with; the on-screen block always passes the English ones. */
export interface EvidenceLabels {
  title: string;
  income: string;
  cashFlow: string;
  balance: string;
  unknown: string;
  start: string;
  end: string;
  asOf: string;
  currency: string;
  unit: string;
  basis: string;
  source: string;
  duration: string;
  withheld: string;
  approximation: string;
  capexFormula: string;
  fcfUnknown: string;
  basic: string;
  diluted: string;
  period: string;
  all: string;
  last: string;
  analyze: string;
  unitsUnknown: string;
  currencyUnknown: string;
  periods: string;
  analyzeRevenueIncome: string;
  analyzeEps: string;
  revenueFacts: string;
  epsFacts: string;
}

export const EVIDENCE_LABEL_KEYS = [
  "title",
  "income",
  "cashFlow",
  "balance",
  "unknown",
  "start",
  "end",
  "asOf",
  "currency",
  "unit",
  "basis",
  "source",
  "duration",
  "withheld",
  "approximation",
  "capexFormula",
  "fcfUnknown",
  "basic",
  "diluted",
  "period",
  "all",
  "last",
  "analyze",
  "unitsUnknown",
  "currencyUnknown",
  "periods",
  "analyzeRevenueIncome",
  "analyzeEps",
  "revenueFacts",
  "epsFacts",
] as const satisfies readonly (keyof EvidenceLabels)[];

type Body = Record<string, unknown>;
const isRecord = (value: unknown): value is Body =>
  typeof value === "object" && value !== null && !Array.isArray(value);
const textOrNull = (value: unknown): value is string | null => value === null || typeof value === "string";

/** The text when it is YYYY-MM-DD and a real calendar day, else null. */
export function normalizeIsoDate(value: unknown): string | null {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return null;
  const ms = Date.parse(`${value}T00:00:00Z`);
  return Number.isFinite(ms) && new Date(ms).toISOString().slice(0, 10) === value ? value : null;
}

function isStatementRecord(value: unknown): value is StatementRecord {
  if (!isRecord(value)) return false;
  const { startDate, endDate, currency, fiscalYear, fields } = value;
  if (![startDate, endDate, currency, fiscalYear].every(textOrNull) || !isRecord(fields)) return false;
  return Object.values(fields).every(
    (field) => isRecord(field) && typeof field.sourceField === "string" && textOrNull(field.unit),
  );
}

/** The row's evidence when it is of the one version we read and every part is well formed, else null. */
export function getStatementEvidence(row: unknown): StatementEvidence | null {
  if (!isRecord(row) || !isRecord(row.evidence)) return null;
  const evidence = row.evidence;
  if (evidence.version !== 1 || !isRecord(evidence.epsBasis)) return null;
  const { basicEps, dilutedEps } = evidence.epsBasis;
  if (
    (basicEps !== "basic" && basicEps !== "unknown") ||
    (dilutedEps !== "diluted" && dilutedEps !== "unknown")
  )
    return null;
  const statements = [evidence.income, evidence.cashFlow, evidence.balance];
  if (!statements.every((s) => s === null || isStatementRecord(s))) return null;
  return {
    version: 1,
    epsBasis: { basicEps, dilutedEps },
    fcfBasis: typeof evidence.fcfBasis === "string" ? evidence.fcfBasis : "unknown",
    income: evidence.income as StatementRecord | null,
    cashFlow: evidence.cashFlow as StatementRecord | null,
    balance: evidence.balance as StatementRecord | null,
  };
}

const CASH_FLOW_METRICS: ReadonlySet<string> = new Set(["operatingCashFlow", "freeCashFlow"]);
const BALANCE_METRICS: ReadonlySet<string> = new Set([
  "totalAssets",
  "totalLiabilities",
  "totalEquity",
  "longTermDebt",
  "cashAndEquivalents",
]);

/** The statement a metric is reported in. */
export function statementOf(metric: StatementMetric): StatementKind {
  if (CASH_FLOW_METRICS.has(metric)) return "cashFlow";
  return BALANCE_METRICS.has(metric) ? "balance" : "income";
}

/** The metric's evidence field in its statement, else null. */
export function evidenceFieldFor(row: unknown, metric: StatementMetric): EvidenceField | null {
  const statement = getStatementEvidence(row)?.[statementOf(metric)];
  if (!statement || !Object.hasOwn(statement.fields, metric)) return null;
  return statement.fields[metric] ?? null;
}

/** The figure when it is a finite number, else null. */
export function figureOf(row: StatementRow, metric: StatementMetric): number | null {
  const value = row[metric];
  return typeof value === "number" && Number.isFinite(value) ? value : null;
}

/** The row's checked income end date, else its own end date when that is a real date. */
function sortDate(row: StatementRow): string | null {
  return normalizeIsoDate(getStatementEvidence(row)?.income?.endDate) ?? normalizeIsoDate(row.endDate);
}

/** The newest n rows by their statement end date; rows without a valid date last, in the order sent. */
export function latestStatements(rows: readonly StatementRow[], n = 8): StatementRow[] {
  return rows
    .map((row, index) => ({ row, index, date: sortDate(row) }))
    .sort((a, b) => {
      if (a.date === b.date) return a.index - b.index;
      if (a.date === null) return 1;
      if (b.date === null) return -1;
      return a.date < b.date ? 1 : -1;
    })
    .slice(0, Math.max(0, n))
    .map((entry) => entry.row);
}

/** The rows of the fundamentals answer's `financials` that are objects. */
export function statementRows(fundamentals: unknown): StatementRow[] {
  const list = isRecord(fundamentals) ? fundamentals.financials : undefined;
  return Array.isArray(list) ? list.filter(isRecord) : [];
}

const orUnknown = (value: string | null | undefined, labels: EvidenceLabels) =>
  typeof value === "string" && value.trim() !== "" ? value : labels.unknown;

export function formatUnitCurrencyNote(
  row: unknown,
  metric: StatementMetric,
  labels: EvidenceLabels,
): string {
  const unit = evidenceFieldFor(row, metric)?.unit;
  const currency = getStatementEvidence(row)?.[statementOf(metric)]?.currency;
  return `${labels.unit}: ${orUnknown(unit, labels)} · ${labels.currency}: ${orUnknown(currency, labels)}`;
}

export function epsBasisLabel(
  row: unknown,
  metric: "basicEps" | "dilutedEps",
  labels: EvidenceLabels,
): string {
  const basis = getStatementEvidence(row)?.epsBasis[metric];
  if (basis === "basic") return labels.basic;
  return basis === "diluted" ? labels.diluted : labels.unknown;
}

export function fcfBasisLabel(row: unknown, labels: EvidenceLabels): string {
  const basis = getStatementEvidence(row)?.fcfBasis;
  if (basis === "operating_plus_investing_approximation") return labels.approximation;
  return basis === "operating_minus_abs_capex" ? labels.capexFormula : labels.fcfUnknown;
}

export function formatPeriodNote(row: unknown, statement: StatementKind, labels: EvidenceLabels): string {
  const record = getStatementEvidence(row)?.[statement] ?? null;
  const end = orUnknown(record?.endDate, labels);
  const currency = `${labels.currency}: ${orUnknown(record?.currency, labels)}`;
  if (statement === "balance") return `${labels.balance} · ${labels.asOf}: ${end} · ${currency}`;
  const start = orUnknown(record?.startDate, labels);
  return `${labels[statement]} · ${labels.end}: ${end} · ${labels.start}: ${start} · ${currency}`;
}

export type MetricLabels = Readonly<Record<StatementMetric, string>> & {
  readonly eps: string;
  readonly epsSecond: string;
};

/** The metric's label; an EPS figure whose basis does not match its name is not called basic or diluted. */
export function metricLabel(row: unknown, metric: StatementMetric, labels: MetricLabels): string {
  const basis = getStatementEvidence(row)?.epsBasis;
  if (metric === "basicEps" && basis?.basicEps !== "basic") return labels.eps;
  if (metric === "dilutedEps" && basis?.dilutedEps !== "diluted") return labels.epsSecond;
  return labels[metric];
}

/** A row's own text field, trimmed, else null. */
export function rowText(row: StatementRow, field: "period" | "endDate" | "fiscalYear"): string | null {
  const value = row[field];
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return typeof value === "string" && value.trim() !== "" ? value.trim() : null;
}
