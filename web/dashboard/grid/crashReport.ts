// The new-issue address the crash box's Report button opens, with the widget, the error and the
// stacks filled in.

/** Where new issues are filed: the product's issue tracker. */
export const DEFAULT_ISSUE_URL = "https://github.com/zuvo-terminal/zuvo-terminal/issues/new";

/** `text` cut to `max` characters: the first max - 1 and "…". */
export function cutText(text: string, max: number): string {
  return text.length > max ? `${text.slice(0, max - 1)}…` : text;
}

export interface CrashDetails {
  widgetName: string;
  message: string;
  stack: string | undefined;
  componentStack: string | undefined;
  userAgent: string;
}

export function crashReportUrl(issueUrl: string, details: CrashDetails): string {
  const fence = (text: string) => ["```", text, "```"].join("\n");
  const body = [
    `**Widget:** \`${details.widgetName}\``,
    `**Error:** \`${details.message}\``,
    `**User-Agent:** ${details.userAgent}`,
    "",
    "<details><summary>Stack</summary>",
    "",
    fence(cutText(details.stack || "(no stack)", 4_000)),
    "</details>",
    "",
    "<details><summary>Component stack</summary>",
    "",
    fence(cutText(details.componentStack || "(no component stack)", 2_000)),
    "</details>",
  ].join("\n");
  const url = new URL(issueUrl);
  url.searchParams.set(
    "title",
    `[dashboard] Widget "${details.widgetName}" crashed: ${cutText(details.message || "unknown", 80)}`,
  );
  url.searchParams.set("labels", "bug,dashboard");
  url.searchParams.set("body", body);
  return url.toString();
}
