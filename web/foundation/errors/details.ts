import { DATA_VENDOR_PHRASES, scrubVendorNames } from "./vendors";

/** HTTP reason phrases, lower case: a detail that is only one of these says nothing to a person. */
export const HTTP_REASON_PHRASES: ReadonlySet<string> = new Set([
  "bad request",
  "unauthorized",
  "payment required",
  "forbidden",
  "forbidden resource",
  "not found",
  "method not allowed",
  "not acceptable",
  "request timeout",
  "conflict",
  "gone",
  "payload too large",
  "unsupported media type",
  "i'm a teapot",
  "misdirected",
  "unprocessable entity",
  "too many requests",
  "internal server error",
]);

// Validation output of the service's request checks ("email must be an email").
const VALIDATION_SENTENCE =
  /^(?:property |each value in )?[a-z][A-Za-z0-9_.[\]]*\s+(?:must|should)(?![\p{L}\p{N}])/u;

const TECHNICAL_MARKERS: readonly RegExp[] = [
  /^Cannot [A-Z]+ \//,
  /(?<![A-Za-z0-9])(?:GET|POST|PUT|PATCH|DELETE|HEAD|OPTIONS) \//,
  /(?:^|\s)\/[A-Za-z0-9_-]/,
  /https?:\/\//,
  /[A-Za-z0-9_]*(?:Exception|Error)(?![A-Za-z0-9_])/,
  /(?<![A-Za-z0-9_])E[A-Z]{4,}(?![A-Za-z0-9_])/,
  /[{}<>`]/,
  /(?<![A-Za-z0-9_])prisma(?![A-Za-z0-9_])/i,
];

/**
 * Whether a service error detail may be shown to the user as it is: only for a 4xx status, and
 * only when it reads as a sentence for people (not a reason phrase, a validation message or
 * anything technical: paths, URLs, exception names, error codes, markup).
 */
export function isPresentableErrorDetail(status: number, detail: string | null | undefined): boolean {
  if (!Number.isInteger(status) || status < 400 || status > 499) return false;
  if (typeof detail !== "string") return false;
  const text = detail.trim();
  if (text === "") return false;
  if (HTTP_REASON_PHRASES.has(text.toLowerCase())) return false;
  if (VALIDATION_SENTENCE.test(text)) return false;
  return !TECHNICAL_MARKERS.some((marker) => marker.test(text));
}

// A detail that is only "<vendor> [one or two words] error|<status>" is a vendor's failure report.
// The identifier-scoped "fred" is left out here; "FRED" keeps its case.
const VENDOR_AT_START: readonly RegExp[] = DATA_VENDOR_PHRASES.filter((row) => row.pattern !== "fred").map(
  (row) => new RegExp(`^\\s*(?:${row.pattern})`, row.caseSensitive ? "u" : "iu"),
);
const VENDOR_FAILURE_TAIL = /^(?:[\s_-]+[\p{L}\p{N}]+){0,2}[\s:]+(?:error|[1-5]\d\d)(?![\p{L}\p{N}])/iu;

function isVendorFailureReport(detail: string): boolean {
  return VENDOR_AT_START.some((start) => {
    const match = start.exec(detail);
    return match !== null && VENDOR_FAILURE_TAIL.test(detail.slice(match[0].length));
  });
}

/** A service detail made safe to show: `fallback` for a vendor's failure report, else scrubbed. */
export function scrubErrorDetail(detail: string, fallback = "Data request failed"): string {
  return isVendorFailureReport(detail) ? fallback : scrubVendorNames(detail);
}

/**
 * The message a failed service call shows: the detail, scrubbed, when it is presentable for the
 * status (`isPresentableErrorDetail`), otherwise `fallback` (the generic network text).
 */
export function serviceErrorMessage(
  status: number,
  detail: string | null | undefined,
  fallback: string,
): string {
  return typeof detail === "string" && isPresentableErrorDetail(status, detail)
    ? scrubErrorDetail(detail, fallback)
    : fallback;
}
