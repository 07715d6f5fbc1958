// The service's alert-rule endpoints.
import {
  ALERT_OPERATORS,
  ALERT_RULE_STATUSES,
  type AlertRule,
  type AlertRuleInput,
  type AlertRuleLimits,
  type AlertRuleQuery,
  type AlertRuleUpdate,
} from "./types";

/** The part of the API client these calls use. */
export interface AlertRulesHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  patch<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string): Promise<T | undefined>;
}

export interface AlertRulesApi {
  list(query?: AlertRuleQuery): Promise<AlertRule[]>;
  get(id: string): Promise<AlertRule>;
  create(input: AlertRuleInput): Promise<AlertRule>;
  update(id: string, patch: AlertRuleUpdate): Promise<AlertRule>;
  delete(id: string): Promise<void>;
  limits(): Promise<AlertRuleLimits>;
}

export class MalformedAlertAnswerError extends Error {
  constructor(path: string) {
    super(`The service's answer to ${path} carries no alert rule`);
    this.name = "MalformedAlertAnswerError";
  }
}

const OPERATORS: ReadonlySet<string> = new Set(ALERT_OPERATORS);
const STATUSES: ReadonlySet<string> = new Set(ALERT_RULE_STATUSES);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

/** Enough of a rule to key, merge and describe it; anything else is left out of a list. */
export function isAlertRule(value: unknown): value is AlertRule {
  return (
    isRecord(value) &&
    typeof value.id === "string" &&
    value.id !== "" &&
    typeof value.symbol === "string" &&
    typeof value.operator === "string" &&
    OPERATORS.has(value.operator) &&
    typeof value.threshold === "number" &&
    typeof value.status === "string" &&
    STATUSES.has(value.status) &&
    typeof value.triggerCount === "number"
  );
}

function ruleOf(answer: unknown, path: string): AlertRule {
  const rule = isRecord(answer) ? answer.rule : undefined;
  if (!isAlertRule(rule)) throw new MalformedAlertAnswerError(path);
  return rule;
}

const rulePath = (id: string) => `/alert-rules/${encodeURIComponent(id)}`;

export function createAlertRulesApi(http: AlertRulesHttp): AlertRulesApi {
  return {
    list: async (query = {}) => {
      const params = new URLSearchParams();
      if (query.status) params.set("status", query.status);
      if (query.symbol) params.set("symbol", query.symbol);
      const search = params.toString();
      const answer = await http.get<unknown>(search ? `/alert-rules?${search}` : "/alert-rules");
      const rules = isRecord(answer) ? answer.rules : undefined;
      return Array.isArray(rules) ? rules.filter(isAlertRule) : [];
    },
    get: async (id) => ruleOf(await http.get<unknown>(rulePath(id)), rulePath(id)),
    create: async (input) => ruleOf(await http.post<unknown>("/alert-rules", input), "/alert-rules"),
    update: async (id, patch) => ruleOf(await http.patch<unknown>(rulePath(id), patch), rulePath(id)),
    delete: async (id) => {
      await http.delete<unknown>(rulePath(id));
    },
    limits: () => http.get<AlertRuleLimits>("/alert-rules/limits"),
  };
}
