// Where a failure that crash reporting should see is handed in. Crash reporting installs itself
// with `setErrorReporter` once it has started; before that (or without a DSN) reports go nowhere,
// and callers never depend on that.

/** Tags that say where the failure happened ({feature: "updater", op: "check"}); undefined values are left out. */
export type ErrorReportTags = Readonly<Record<string, string | number | boolean | undefined>>;

/** Named extra contexts of a report ({react: {componentStack}}). */
export type ErrorReportContexts = Readonly<Record<string, Readonly<Record<string, unknown>>>>;

export type ErrorReporter = (error: unknown, tags: ErrorReportTags, contexts?: ErrorReportContexts) => void;

let reporter: ErrorReporter | null = null;

/** Installs the crash-reporting client (or removes it with null). */
export function setErrorReporter(next: ErrorReporter | null): void {
  reporter = next;
}

/** Hands a failure to crash reporting; a reporter that throws never reaches the caller. */
export function reportError(
  error: unknown,
  tags: ErrorReportTags = {},
  contexts?: ErrorReportContexts,
): void {
  if (!reporter) return;
  try {
    reporter(error, tags, contexts);
  } catch {
    // Crash reporting must never become the failure.
  }
}
