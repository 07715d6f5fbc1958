// The errors of a failed service call. The user sees `message`: the server's own words only when
// they read as a sentence meant for people, otherwise the generic network text.
import { networkErrorMessage } from "../../foundation/connectivity";
import { isPresentableErrorDetail, scrubErrorDetail } from "../../foundation/errors";

export type ApiMethod = "GET" | "POST" | "PUT" | "PATCH" | "DELETE" | "SSE";

export class ApiError extends Error {
  override name = "ApiError";

  constructor(
    readonly status: number,
    readonly path: string,
    readonly method: ApiMethod,
    readonly detail?: string,
    readonly code?: string,
  ) {
    super(apiErrorMessage(status, detail));
  }
}

function apiErrorMessage(status: number, detail: string | undefined): string {
  const fallback = networkErrorMessage();
  if (detail !== undefined && isPresentableErrorDetail(status, detail))
    return scrubErrorDetail(detail, fallback);
  return fallback;
}

export class OfflineError extends Error {
  override name = "OfflineError";

  constructor() {
    super(networkErrorMessage(false));
  }
}

/** What the client reads from the service's error body; both parts may be absent. */
export interface ApiErrorBody {
  message?: string;
  code?: string;
}

function messageText(value: unknown): string | undefined {
  if (typeof value === "string") return value === "" ? undefined : value;
  if (Array.isArray(value)) return value.length === 0 ? undefined : value.map(String).join(", ");
  return undefined;
}

/** The error body's message (a list joined with ", ") and code; an unreadable body gives neither. */
export async function readApiErrorBody(response: Response): Promise<ApiErrorBody> {
  let body: unknown;
  try {
    body = await response.json();
  } catch {
    return {};
  }
  if (typeof body !== "object" || body === null) return {};
  const record = body as Record<string, unknown>;
  const result: ApiErrorBody = {};
  const message = messageText(record.message);
  if (message !== undefined) result.message = message;
  if (typeof record.code === "string" && record.code !== "") result.code = record.code;
  return result;
}

/** An abort by the caller, a cancelled session, or any other abort-type DOM error. */
export function isAbortError(error: unknown): boolean {
  if (typeof error !== "object" || error === null) return false;
  if ((error as { name?: unknown }).name === "AbortError") return true;
  return (
    typeof DOMException !== "undefined" &&
    error instanceof DOMException &&
    error.code === DOMException.ABORT_ERR
  );
}

/** A network failure of the page's own fetch (also when it comes from another realm). */
export function isNetworkTypeError(error: unknown): boolean {
  return error instanceof TypeError || (error instanceof Error && error.name === "TypeError");
}
