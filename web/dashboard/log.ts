// Tagged console lines ("[Zuvo:scope] message"). Debug lines are written only while local storage
// "zuvo.debug" is "1"; warnings and errors always.
import { ApiError } from "../session/api";

const DEBUG_KEY = "zuvo.debug";

function debugEnabled(): boolean {
  try {
    return globalThis.localStorage?.getItem(DEBUG_KEY) === "1";
  } catch {
    return false;
  }
}

const tag = (scope: string) => `[Zuvo:${scope}]`;

function withDetails(details: Record<string, unknown> | undefined): [Record<string, unknown>] | [] {
  return details !== undefined && Object.keys(details).length > 0 ? [details] : [];
}

export function logDebug(scope: string, message: string, details?: Record<string, unknown>): void {
  if (!debugEnabled()) return;
  console.info(`${tag(scope)} ${message}`, ...withDetails(details));
}

export function logWarn(scope: string, message: string, details?: unknown): void {
  console.warn(`${tag(scope)} ${message}`, ...(details === undefined ? [] : [details]));
}

export function logError(scope: string, message: string, details?: unknown): void {
  console.error(`${tag(scope)} ${message}`, ...(details === undefined ? [] : [details]));
}

/** What a log line tells of a failure: message, status and path of a service error, else the message or the value as text. */
export function failureDetails(error: unknown): Record<string, unknown> | string {
  if (error instanceof ApiError) return { message: error.message, status: error.status, path: error.path };
  if (error instanceof Error) return { message: error.message };
  return String(error);
}
