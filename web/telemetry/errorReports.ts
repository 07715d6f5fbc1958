// Where a failure that crash reporting should see is handed in. The page has no crash-reporting
// client yet: until one installs itself with `setErrorReporter`, reports go nowhere, and callers
// never depend on that.

/** Tags that say where the failure happened ({feature: "updater", op: "check"}). */
export type ErrorReportTags = Readonly<Record<string, string>>;

export type ErrorReporter = (error: unknown, tags: ErrorReportTags) => void;

let reporter: ErrorReporter | null = null;

/** Installs the crash-reporting client (or removes it with null). */
export function setErrorReporter(next: ErrorReporter | null): void {
  reporter = next;
}

/** Hands a failure to crash reporting; a reporter that throws never reaches the caller. */
export function reportError(error: unknown, tags: ErrorReportTags): void {
  if (!reporter) return;
  try {
    reporter(error, tags);
  } catch {
    // Crash reporting must never become the failure.
  }
}
