// The alert-rules store: the user's rules without archived ones, their limits, and the rules with a
// firing the user has not acknowledged. Writes apply at once and, on failure, put back only their
// own rule; every action checks the API session before it writes, so an answer for a session that
// has gone never reaches the emptied store.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import type { SessionGuard } from "../session/api";
import type { AlertRulesApi } from "./api";
import { createPollLoop, type PollPage } from "./polling";
import {
  type AlertRule,
  type AlertRuleInput,
  type AlertRuleLimits,
  type AlertRuleUpdate,
  occurrenceKey,
} from "./types";

export interface AlertRulesData {
  rules: readonly AlertRule[];
  limits: AlertRuleLimits | null;
  isLoaded: boolean;
  unreadTriggeredIds: ReadonlySet<string>;
}

export interface AlertRulesActions {
  load(): Promise<void>;
  refresh(): Promise<void>;
  loadLimits(): Promise<void>;
  create(input: AlertRuleInput): Promise<AlertRule>;
  update(id: string, patch: AlertRuleUpdate): Promise<void>;
  pause(id: string): Promise<void>;
  /** Re-arms the rule. */
  resume(id: string): Promise<void>;
  archive(id: string): Promise<void>;
  remove(id: string): Promise<void>;
  acknowledge(id: string): void;
  acknowledgeAll(): void;
  /** The rules that fired since the last look; empty on any failure. */
  pollOnce(): Promise<AlertRule[]>;
  /** Stops the poll timer and empties the store. */
  reset(): void;
}

export type AlertRulesState = AlertRulesData & AlertRulesActions;
export type AlertRulesStore = UseBoundStore<StoreApi<AlertRulesState>>;

export interface AlertRulesStoreDeps {
  api: AlertRulesApi;
  captureSessionGuard: () => SessionGuard;
  /** Announces one new firing on the in-page bus. */
  announce(rule: AlertRule): void;
  /** Shows the desktop notification of one new firing. */
  notify(rule: AlertRule): Promise<unknown>;
  /** The web build announces firings but posts no desktop notification. */
  isWebBuild: boolean;
  now?: () => number;
  page?: () => PollPage | undefined;
}

export interface AlertRulesStoreHandle {
  useAlertRulesStore: AlertRulesStore;
  startAlertRulesPolling(): void;
  dispose(): void;
}

export const INITIAL_ALERT_RULES_DATA: AlertRulesData = {
  rules: [],
  limits: null,
  isLoaded: false,
  unreadTriggeredIds: new Set(),
};

const trimmedOrNull = (message: string | null | undefined) => {
  const trimmed = typeof message === "string" ? message.trim() : "";
  return trimmed === "" ? null : trimmed;
};

/** The create body: upper-case symbol, a memo only when it has text, both delivery flags. */
export function createBody(input: AlertRuleInput): AlertRuleInput {
  const message = trimmedOrNull(input.message);
  return {
    symbol: input.symbol.trim().toUpperCase(),
    operator: input.operator,
    threshold: input.threshold,
    ...(message === null ? {} : { message }),
    deliverPush: input.deliverPush ?? true,
    deliverEmail: input.deliverEmail ?? false,
  };
}

function patchBody(patch: AlertRuleUpdate): AlertRuleUpdate {
  return "message" in patch ? { ...patch, message: trimmedOrNull(patch.message) } : patch;
}

function applyPatch(rule: AlertRule, patch: AlertRuleUpdate): AlertRule {
  const next = { ...rule };
  if (patch.threshold !== undefined && patch.threshold !== null) next.threshold = patch.threshold;
  if (patch.status !== undefined) next.status = patch.status;
  if ("message" in patch) next.message = trimmedOrNull(patch.message);
  if (patch.deliverPush !== undefined) next.deliverPush = patch.deliverPush;
  if (patch.deliverEmail !== undefined) next.deliverEmail = patch.deliverEmail;
  return next;
}

/**
 * The list with the service's `rule` in the place of `replacedId`; any other copy of the same id
 * goes, so an answer never duplicates a rule. Without that place the rule replaces its own copy,
 * or comes first.
 */
export function placeAnswer(rules: readonly AlertRule[], replacedId: string, rule: AlertRule): AlertRule[] {
  const slot = rules.some((r) => r.id === replacedId) ? replacedId : rule.id;
  const keep = rule.status !== "ARCHIVED";
  const next: AlertRule[] = [];
  let placed = false;
  for (const r of rules) {
    if (r.id === slot) {
      if (keep && !placed) next.push(rule);
      placed = true;
    } else if (r.id !== rule.id) next.push(r);
  }
  if (!placed && keep) next.unshift(rule);
  return next;
}

/** A poll answer merged in: same ids replaced in place, new ones appended, archived ones dropped. */
export function mergeRules(rules: readonly AlertRule[], answer: readonly AlertRule[]): AlertRule[] {
  const incoming = new Map(answer.map((rule) => [rule.id, rule]));
  const merged = rules.map((rule) => incoming.get(rule.id) ?? rule);
  const present = new Set(rules.map((rule) => rule.id));
  for (const rule of incoming.values()) if (!present.has(rule.id)) merged.push(rule);
  return merged.filter((rule) => rule.status !== "ARCHIVED");
}

/** The answer's rules whose firing the store has not seen, in the answer's order. */
export function newFirings(rules: readonly AlertRule[], answer: readonly AlertRule[]): AlertRule[] {
  const known = new Set(rules.filter((rule) => rule.status === "TRIGGERED").map(occurrenceKey));
  const fresh: AlertRule[] = [];
  for (const rule of answer) {
    const key = occurrenceKey(rule);
    if (rule.status === "ARCHIVED" || known.has(key)) continue;
    known.add(key);
    fresh.push(rule);
  }
  return fresh;
}

export function createAlertRulesStore(deps: AlertRulesStoreDeps): AlertRulesStoreHandle {
  const { api, captureSessionGuard } = deps;
  const now = deps.now ?? Date.now;
  let lastTemporaryMs = 0;
  // Set when the first load failed: the next poll's answer is then what the store knows, not news,
  // or every rule still in its fired state would be announced again.
  let noBaseline = false;

  const loop = createPollLoop({
    poll: () => useAlertRulesStore.getState().pollOnce(),
    refresh: () => useAlertRulesStore.getState().refresh(),
    page: deps.page,
  });

  const useAlertRulesStore: AlertRulesStore = create<AlertRulesState>()((set, get) => {
    const setRules = (change: (rules: readonly AlertRule[]) => AlertRule[]) =>
      set((state) => ({ rules: change(state.rules) }));

    /** The rule back at its old place, unless the list has one of that id again. */
    const restore = (rule: AlertRule, index: number) =>
      setRules((rules) => {
        if (rules.some((r) => r.id === rule.id)) return [...rules];
        const next = [...rules];
        next.splice(Math.min(index, next.length), 0, rule);
        return next;
      });

    /** Removes a rule at once and runs the request; a failure puts that rule back. */
    async function removeWith(id: string, request: () => Promise<unknown>): Promise<void> {
      const guard = captureSessionGuard();
      const index = get().rules.findIndex((rule) => rule.id === id);
      const before = index >= 0 ? get().rules[index] : undefined;
      setRules((rules) => rules.filter((rule) => rule.id !== id));
      try {
        await request();
      } catch (error) {
        guard();
        if (before) restore(before, index);
        throw error;
      }
      guard();
      setRules((rules) => rules.filter((rule) => rule.id !== id));
    }

    return {
      ...INITIAL_ALERT_RULES_DATA,

      load: async () => {
        if (!get().isLoaded) await get().refresh();
      },

      refresh: async () => {
        const guard = captureSessionGuard();
        try {
          const rules = await api.list({});
          guard();
          noBaseline = false;
          set({ rules: rules.filter((rule) => rule.status !== "ARCHIVED"), isLoaded: true });
        } catch {
          try {
            guard();
          } catch {
            return;
          }
          if (!get().isLoaded) noBaseline = true;
          set({ isLoaded: true });
        }
      },

      loadLimits: async () => {
        const guard = captureSessionGuard();
        try {
          const limits = await api.limits();
          guard();
          set({ limits });
        } catch {
          // The last limits stay.
        }
      },

      create: async (input) => {
        const guard = captureSessionGuard();
        const body = createBody(input);
        const at = Math.max(now(), lastTemporaryMs + 1);
        lastTemporaryMs = at;
        const time = new Date(at).toISOString();
        const temporary: AlertRule = {
          id: `tmp-${at}`,
          userId: "self",
          symbol: body.symbol,
          operator: body.operator,
          threshold: body.threshold,
          message: body.message ?? null,
          status: "ACTIVE",
          lastPrice: null,
          triggeredAt: null,
          triggerCount: 0,
          deliverPush: body.deliverPush ?? true,
          deliverEmail: body.deliverEmail ?? false,
          createdAt: time,
          updatedAt: time,
        };
        setRules((rules) => [temporary, ...rules]);
        let rule: AlertRule;
        try {
          rule = await api.create(body);
        } catch (error) {
          guard();
          setRules((rules) => rules.filter((r) => r.id !== temporary.id));
          throw error;
        }
        guard();
        setRules((rules) => placeAnswer(rules, temporary.id, rule));
        void get().loadLimits();
        return rule;
      },

      update: async (id, patch) => {
        const before = get().rules.find((rule) => rule.id === id);
        if (!before) throw new Error(`AlertRule ${id} not found in store`);
        const guard = captureSessionGuard();
        setRules((rules) => rules.map((rule) => (rule.id === id ? applyPatch(rule, patch) : rule)));
        let answer: AlertRule;
        try {
          answer = await api.update(id, patchBody(patch));
        } catch (error) {
          guard();
          setRules((rules) => rules.map((rule) => (rule.id === id ? before : rule)));
          throw error;
        }
        guard();
        setRules((rules) => placeAnswer(rules, id, answer));
      },

      pause: (id) => get().update(id, { status: "PAUSED" }),
      resume: (id) => get().update(id, { status: "ACTIVE" }),

      archive: (id) => removeWith(id, () => api.update(id, { status: "ARCHIVED" })),
      remove: (id) => removeWith(id, () => api.delete(id)),

      acknowledge: (id) => {
        const unread = get().unreadTriggeredIds;
        if (!unread.has(id)) return;
        const next = new Set(unread);
        next.delete(id);
        set({ unreadTriggeredIds: next });
      },
      acknowledgeAll: () => {
        if (get().unreadTriggeredIds.size > 0) set({ unreadTriggeredIds: new Set() });
      },

      pollOnce: async () => {
        if (!get().isLoaded) return [];
        const guard = captureSessionGuard();
        let fresh: AlertRule[];
        try {
          const answer = await api.list({ status: "TRIGGERED" });
          guard();
          const state = get();
          fresh = noBaseline ? [] : newFirings(state.rules, answer);
          noBaseline = false;
          const unread = new Set(state.unreadTriggeredIds);
          for (const rule of fresh) unread.add(rule.id);
          set({ rules: mergeRules(state.rules, answer), unreadTriggeredIds: unread });
        } catch {
          return [];
        }
        for (const rule of fresh) deps.announce(rule);
        if (!deps.isWebBuild) {
          for (const rule of fresh) {
            if (rule.deliverPush === false) continue;
            deps.notify(rule).catch(() => {});
          }
        }
        return fresh;
      },

      reset: () => {
        loop.stop();
        noBaseline = false;
        set({ ...INITIAL_ALERT_RULES_DATA, unreadTriggeredIds: new Set() });
      },
    };
  });

  return {
    useAlertRulesStore,
    startAlertRulesPolling: () => loop.start(),
    dispose: () => loop.dispose(),
  };
}
