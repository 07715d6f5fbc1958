// The service's public status endpoints, asked without the API client: no token, no client
// header, no retries, no breaker. Inside the shell the request goes through the native HTTP
// commands, so the 12 s abort also cancels the native transfer.
import { API_BASE_URL } from "../../session/api/config";
import { type FetchFn, getHttpFetch } from "../../session/api/transport";

export const STATUS_TIMEOUT_MS = 12_000;

export const STATUS_GROUPS = [
  { group: "dashboard", labelKey: "status.group.dashboard" },
  { group: "movers", labelKey: "status.group.movers" },
  { group: "macro", labelKey: "status.group.macro" },
  { group: "markets", labelKey: "status.group.markets" },
] as const;

export type StatusGroup = (typeof STATUS_GROUPS)[number]["group"];

export interface ServiceCheck {
  name: string;
  path: string;
  ok: boolean;
  latencyMs: number;
  error?: string;
}

export interface ServiceStatusReport {
  ok: number;
  total: number;
  services: ServiceCheck[];
}

export type GroupState =
  | { state: "pending" }
  | { state: "ok"; report: ServiceStatusReport }
  | { state: "error"; message: string };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function serviceOf(value: unknown): ServiceCheck | null {
  if (!isRecord(value)) return null;
  const { name, path, ok, latencyMs, error } = value;
  if (typeof name !== "string" || typeof path !== "string" || typeof ok !== "boolean") return null;
  if (typeof latencyMs !== "number" || (error !== undefined && typeof error !== "string")) return null;
  return { name, path, ok, latencyMs, ...(error !== undefined ? { error } : {}) };
}

/** The report in a body, or null when the body is not one. */
export function parseStatusReport(value: unknown): ServiceStatusReport | null {
  if (!isRecord(value) || typeof value.ok !== "number" || typeof value.total !== "number") return null;
  if (!Array.isArray(value.services)) return null;
  const services: ServiceCheck[] = [];
  for (const raw of value.services) {
    const service = serviceOf(raw);
    if (!service) return null;
    services.push(service);
  }
  return { ok: value.ok, total: value.total, services };
}

export interface StatusDeps {
  baseUrl: string;
  transport: () => Promise<FetchFn>;
}

const pageDeps: StatusDeps = { baseUrl: API_BASE_URL, transport: getHttpFetch };

export async function fetchServiceStatus(
  group: StatusGroup,
  deps: StatusDeps = pageDeps,
): Promise<ServiceStatusReport> {
  const doFetch = await deps.transport();
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), STATUS_TIMEOUT_MS);
  try {
    const response = await doFetch(`${deps.baseUrl}/status/${group}`, {
      method: "GET",
      signal: controller.signal,
    });
    if (response.status < 200 || response.status > 299) throw new Error(`HTTP ${response.status}`);
    const report = parseStatusReport(await response.json());
    if (!report) throw new Error("The answer is not a status report");
    return report;
  } catch (error) {
    if (controller.signal.aborted) throw new Error(`No answer within ${STATUS_TIMEOUT_MS / 1000} s`);
    throw error;
  } finally {
    clearTimeout(timer);
  }
}

export type Verdict = "pending" | "ok" | "degraded";

export function overallVerdict(groups: readonly GroupState[]): Verdict {
  if (groups.some((g) => g.state === "pending")) return "pending";
  if (groups.some((g) => g.state === "error")) return "degraded";
  return groups.every((g) => g.state === "ok" && g.report.ok === g.report.total) ? "ok" : "degraded";
}

/** The sums of ok and total over the groups that answered. */
export function overallCounts(groups: readonly GroupState[]): { ok: number; total: number } {
  let ok = 0;
  let total = 0;
  for (const g of groups) {
    if (g.state !== "ok") continue;
    ok += g.report.ok;
    total += g.report.total;
  }
  return { ok, total };
}
