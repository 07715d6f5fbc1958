// The dialog that creates an alert rule, opened from the drawer or by "zuvo:open-alert-composer"
// with a prefill. Each opening starts again from the prefill and reloads the limits.

import { useEffect, useId, useRef, useState } from "react";
import { errorMessage } from "../foundation/errors";
import { useLocaleStore, useT } from "../foundation/i18n";
import { DEVICE_OS } from "../foundation/platform";
import { Modal } from "../foundation/ui";
import { describeAlertRule } from "./describe";
import { useAlertRulesStore } from "./index";
import { ALERT_OPERATORS, type AlertOperator, isLimitReached } from "./types";

export const MAX_SYMBOL_CHARS = 20;
export const MAX_MEMO_CHARS = 200;

export interface AlertComposerPrefill {
  symbol?: string;
  operator?: string;
  threshold?: number;
  message?: string;
}

export interface AlertComposerProps {
  open: boolean;
  onClose: () => void;
  initialSymbol?: string;
  initialOperator?: string;
  initialThreshold?: number;
  initialMessage?: string;
}

/** The threshold typed, as a number only when, trimmed, it is not empty and converts to a finite number. */
export function parseThreshold(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const value = Number(trimmed);
  return Number.isFinite(value) ? value : null;
}

const isOperator = (value: unknown): value is AlertOperator =>
  typeof value === "string" && (ALERT_OPERATORS as readonly string[]).includes(value);

const isPercent = (operator: AlertOperator) => operator === "CHANGE_GT" || operator === "CHANGE_LT";

export function AlertComposer({
  open,
  onClose,
  initialSymbol = "",
  initialOperator,
  initialThreshold,
  initialMessage,
}: AlertComposerProps) {
  const t = useT();
  const locale = useLocaleStore((state) => state.locale);
  const limits = useAlertRulesStore((state) => state.limits);
  const [symbol, setSymbol] = useState("");
  const [operator, setOperator] = useState<AlertOperator>("GT");
  const [threshold, setThreshold] = useState("");
  const [memo, setMemo] = useState("");
  const [push, setPush] = useState(true);
  const [email, setEmail] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // A second click in the same frame sees the flag before the state has re-rendered.
  const savingNow = useRef(false);
  const symbolInput = useRef<HTMLInputElement>(null);
  const ids = useId();

  useEffect(() => {
    if (!open) return;
    setSymbol(initialSymbol.toUpperCase().slice(0, MAX_SYMBOL_CHARS));
    setOperator(isOperator(initialOperator) ? initialOperator : "GT");
    setThreshold(
      typeof initialThreshold === "number" && Number.isFinite(initialThreshold)
        ? String(initialThreshold)
        : "",
    );
    setMemo((initialMessage ?? "").slice(0, MAX_MEMO_CHARS));
    setPush(true);
    setEmail(false);
    setError(null);
    void useAlertRulesStore.getState().loadLimits();
  }, [open, initialSymbol, initialOperator, initialThreshold, initialMessage]);

  const value = parseThreshold(threshold);
  const trimmedSymbol = symbol.trim();
  const limitReached = isLimitReached(limits);
  const preview =
    trimmedSymbol !== "" && value !== null
      ? describeAlertRule({ symbol: trimmedSymbol, operator, threshold: value, message: memo }, locale)
      : t("alerts.composer.previewEmpty");
  const percent = isPercent(operator);

  async function create() {
    if (savingNow.current) return;
    if (trimmedSymbol === "") {
      setError(t("alerts.composer.symbolRequired"));
      return;
    }
    if (value === null) {
      setError(t("alerts.composer.thresholdNotNumber"));
      return;
    }
    savingNow.current = true;
    setSaving(true);
    setError(null);
    const message = memo.trim();
    try {
      await useAlertRulesStore.getState().create({
        symbol: trimmedSymbol.toUpperCase(),
        operator,
        threshold: value,
        ...(message === "" ? {} : { message }),
        deliverPush: push,
        deliverEmail: email,
      });
      onClose();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      savingNow.current = false;
      setSaving(false);
    }
  }

  const label = saving
    ? t("alerts.composer.creating")
    : limitReached
      ? t("alerts.composer.limitReached")
      : t("alerts.composer.create");
  const field = "w-full rounded border border-zinc-700 bg-zinc-900 px-2 py-1.5 text-sm text-zinc-100";

  return (
    <Modal
      open={open}
      onClose={onClose}
      title={t("alerts.composer.title")}
      size="md"
      panelClassName="max-w-md"
      zIndexClassName="z-[60]"
      initialFocus={symbolInput}
      testId="alert-composer"
      footer={
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={onClose}
            className="rounded px-3 py-1 text-sm text-zinc-300 hover:bg-zinc-800"
          >
            {t("alerts.composer.cancel")}
          </button>
          <button
            type="button"
            onClick={() => void create()}
            disabled={saving || limitReached || trimmedSymbol === "" || value === null}
            className="rounded bg-zinc-100 px-3 py-1 text-sm text-zinc-900 disabled:opacity-50"
          >
            {label}
          </button>
        </div>
      }
    >
      <div className="flex flex-col gap-3 text-sm text-zinc-300">
        <label className="flex flex-col gap-1" htmlFor={`${ids}-symbol`}>
          {t("alerts.composer.symbol")}
          <input
            id={`${ids}-symbol`}
            ref={symbolInput}
            value={symbol}
            maxLength={MAX_SYMBOL_CHARS}
            placeholder={t("alerts.composer.symbolPlaceholder")}
            onChange={(event) => setSymbol(event.target.value.toUpperCase())}
            className={field}
          />
        </label>
        <label className="flex flex-col gap-1" htmlFor={`${ids}-operator`}>
          {t("alerts.composer.operator")}
          <select
            id={`${ids}-operator`}
            value={operator}
            onChange={(event) => isOperator(event.target.value) && setOperator(event.target.value)}
            className={field}
          >
            {ALERT_OPERATORS.map((choice) => (
              <option key={choice} value={choice}>
                {t(`alerts.operator.${choice}`)}
              </option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-1" htmlFor={`${ids}-threshold`}>
          {percent ? t("alerts.composer.percentThreshold") : t("alerts.composer.priceThreshold")}
          <input
            id={`${ids}-threshold`}
            type="number"
            step="any"
            value={threshold}
            placeholder={percent ? "5" : "200"}
            onChange={(event) => setThreshold(event.target.value)}
            className={field}
          />
        </label>
        <label className="flex flex-col gap-1" htmlFor={`${ids}-memo`}>
          {t("alerts.composer.memo")}
          <input
            id={`${ids}-memo`}
            value={memo}
            maxLength={MAX_MEMO_CHARS}
            placeholder={t("alerts.composer.memoPlaceholder")}
            onChange={(event) => setMemo(event.target.value)}
            className={field}
          />
        </label>
        <label className="flex items-center gap-2">
          <input type="checkbox" checked={push} onChange={(event) => setPush(event.target.checked)} />
          {t(`alerts.push.${DEVICE_OS}`)}
        </label>
        <label className="flex items-center gap-2">
          <input type="checkbox" checked={email} onChange={(event) => setEmail(event.target.checked)} />
          {t("alerts.composer.sendEmail")}
        </label>
        <div className="rounded border border-zinc-800 bg-zinc-950 p-2">
          <div className="text-xs uppercase text-zinc-500">{t("alerts.composer.preview")}</div>
          <div data-testid="alert-composer-preview" className="text-zinc-100">
            {preview}
          </div>
        </div>
        {limits && !limits.isUnlimited ? (
          <div className="text-xs text-zinc-500">
            {t("alerts.composer.limits", { active: limits.activeCount, limit: limits.limit })}
          </div>
        ) : null}
        {error !== null ? (
          <div role="alert" className="text-sm text-red-400">
            {error}
          </div>
        ) : null}
      </div>
    </Modal>
  );
}
