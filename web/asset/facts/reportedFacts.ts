// Pure rules of the reported-facts displays: how a value and the cache time are written, which
// statement row a choice names, when dated points may be drawn, and which filings are periodic
// reports with which SEC address.
import { intlLocaleTag } from "../../foundation/format";
import {
  type EvidenceLabels,
  evidenceFieldFor,
  figureOf,
  getStatementEvidence,
  normalizeIsoDate,
  rowText,
  type StatementRow,
} from "./evidence";

/** A figure with at most `digits` fraction digits in the interface language, else the "not reported" text. */
export function upTo(value: number | null, digits: number, locale: string, missing: string): string {
  if (value === null || !Number.isFinite(value)) return missing;
  return new Intl.NumberFormat(intlLocaleTag(locale), { maximumFractionDigits: digits }).format(value);
}

const ISO_DATE_TIME = /^(\d{4}-\d{2}-\d{2})T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?(?:Z|[+-]\d{2}:\d{2})$/;

/** The cache time in UTC ("2026-02-10 14:00:00 UTC") when it is an ISO date-time with a zone and a real date, else null. */
export function formatCacheTime(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const match = ISO_DATE_TIME.exec(value);
  if (!match || normalizeIsoDate(match[1]) === null) return null;
  const ms = Date.parse(value);
  if (!Number.isFinite(ms)) return null;
  return new Date(ms)
    .toISOString()
    .replace("T", " ")
    .replace(/(?:\.000)?Z$/, " UTC");
}

/** The identity of a statement row across reloads. */
export function rowIdentity(row: StatementRow): string {
  const parts = [rowText(row, "endDate"), rowText(row, "period"), rowText(row, "fiscalYear")];
  return parts.every((part) => part === null) ? JSON.stringify(row) : JSON.stringify(parts);
}

/** The dossier's option text of a row: period, the income end date unless it is the period, fiscal year. */
export function dossierOption(
  row: StatementRow,
  labels: EvidenceLabels,
  ends: (date: string) => string,
  year: (fy: string) => string,
): string {
  const period = rowText(row, "period") ?? labels.unknown;
  const end = getStatementEvidence(row)?.income?.endDate ?? labels.unknown;
  const fiscalYear = rowText(row, "fiscalYear") ?? labels.unknown;
  return [period, ...(end === period ? [] : [ends(end)]), year(fiscalYear)].join(" · ");
}

export interface DatedPoint {
  time: string;
  value: number;
}

/**
 * The dated points of a metric over the shown rows, oldest first, or null unless at least two
 * rows have it and all of those agree: the same unit (present), statement currency and source
 * field as the first, a valid and distinct statement end date each, and for basic EPS a basic
 * basis on every row.
 */
export function pointSeries(
  rows: readonly StatementRow[],
  metric: "revenue" | "basicEps",
): { unit: string; points: DatedPoint[] } | null {
  const withFigure = rows.filter((row) => figureOf(row, metric) !== null);
  if (withFigure.length < 2) return null;
  const facts = withFigure.map((row) => {
    const evidence = getStatementEvidence(row);
    return {
      value: figureOf(row, metric) ?? 0,
      field: evidenceFieldFor(row, metric),
      currency: evidence?.income?.currency ?? null,
      end: normalizeIsoDate(evidence?.income?.endDate),
      basis: evidence?.epsBasis.basicEps ?? null,
    };
  });
  const first = facts[0];
  if (!first?.field || first.field.unit === null) return null;
  const { unit, sourceField } = first.field;
  const ends = new Set<string>();
  for (const fact of facts) {
    if (
      fact.field?.unit !== unit ||
      fact.field.sourceField !== sourceField ||
      fact.currency !== first.currency
    )
      return null;
    if (fact.end === null || ends.has(fact.end)) return null;
    if (metric === "basicEps" && fact.basis !== "basic") return null;
    ends.add(fact.end);
  }
  const points = facts
    .map((fact) => ({ time: fact.end ?? "", value: fact.value }))
    .sort((a, b) => (a.time < b.time ? -1 : 1));
  return { unit, points };
}

/** The SEC website's host; links go nowhere else. */
export const SEC_WEBSITE_HOST = "www.sec.gov";
/** The SEC's data host, which the filings feed may name instead of the website. */
export const SEC_DATA_HOST = "data.sec.gov";

const SEC_HOSTS: ReadonlySet<string> = new Set([SEC_WEBSITE_HOST, SEC_WEBSITE_HOST.replace(/^www\./, "")]);

/** The filing's page on the SEC website, or null when no safe address can be made. */
export function secFilingUrl(filing: { fileUrl?: unknown; accessionNo?: unknown }): string | null {
  const fileUrl = typeof filing.fileUrl === "string" ? filing.fileUrl : "";
  const archive = /\/data\/(\d+)\/(\d+)\//.exec(fileUrl);
  let address: string;
  if (archive && typeof filing.accessionNo === "string" && filing.accessionNo !== "") {
    address = `https://${SEC_WEBSITE_HOST}/Archives/edgar/data/${archive[1]}/${archive[2]}/${encodeURIComponent(filing.accessionNo)}-index.htm`;
  } else {
    let parsed: URL;
    try {
      parsed = new URL(fileUrl);
    } catch {
      return null;
    }
    if (parsed.hostname === SEC_DATA_HOST) parsed.hostname = SEC_WEBSITE_HOST;
    address = parsed.href;
  }
  try {
    const url = new URL(address);
    return url.protocol === "https:" && SEC_HOSTS.has(url.hostname) ? url.href : null;
  } catch {
    return null;
  }
}

const PERIODIC_FORM = /^(?:10-K|10-Q|20-F|40-F)(?:\/A)?$/;

export interface PeriodicReport {
  form: string;
  filedDate: string | null;
  reportDate: string | null;
  url: string | null;
}

/** The first four periodic reports (10-K, 10-Q, 20-F, 40-F, amended or not) of a filings list. */
export function periodicReports(filings: readonly unknown[]): PeriodicReport[] {
  const out: PeriodicReport[] = [];
  for (const item of filings) {
    if (out.length === 4) break;
    if (typeof item !== "object" || item === null) continue;
    const f = item as Record<string, unknown>;
    if (typeof f.form !== "string" || !PERIODIC_FORM.test(f.form)) continue;
    out.push({
      form: f.form,
      filedDate: typeof f.filedDate === "string" ? f.filedDate : null,
      reportDate: typeof f.reportDate === "string" ? f.reportDate : null,
      url: secFilingUrl(f),
    });
  }
  return out;
}
