// The transactions of an opened holding and the inline form that records one more.
import { Loader2, Plus } from "lucide-react";
import { type FormEvent, useState } from "react";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { transactionTotal } from "../figures";
import { failureMessage } from "../store";
import type { TransactionType } from "../types";
import { usePanelDeps, usePortfolio, usePortfolioUsage } from "./context";
import { localDate, money } from "./money";

const EMPTY_FORM = { type: "BUY" as TransactionType, quantity: "", price: "", fees: "", notes: "" };

export function TransactionsList({ holdingId }: { holdingId: string }) {
  const t = useT();
  const list = usePortfolio((s) => s.transactions[holdingId]);
  const [formOpen, setFormOpen] = useState(false);

  return (
    // The row under a holding: clicks inside do not toggle the holding.
    // biome-ignore lint/a11y/noStaticElementInteractions lint/a11y/useKeyWithClickEvents: only stops the row's toggle.
    <div data-testid={`transactions-${holdingId}`} onClick={(event) => event.stopPropagation()}>
      {list === undefined ? (
        // biome-ignore lint/a11y/useSemanticElements: a loading announcement, not a form output.
        <div role="status" className="flex items-center gap-2 text-zinc-500">
          <Loader2 size={12} className="animate-spin" aria-hidden="true" />
          <span className="sr-only">{t("portfolio.transactions.loading")}</span>
        </div>
      ) : list.length === 0 ? (
        <p className="text-zinc-500">{t("portfolio.transactions.empty")}</p>
      ) : (
        <table className="w-full text-[11px] tabular-nums">
          <thead className="text-zinc-500">
            <tr>
              <th className="text-left font-normal">{t("portfolio.transactions.date")}</th>
              <th className="text-left font-normal">{t("portfolio.transactions.type")}</th>
              <th className="text-right font-normal">{t("portfolio.transactions.qty")}</th>
              <th className="text-right font-normal">{t("portfolio.transactions.price")}</th>
              <th className="text-right font-normal">{t("portfolio.transactions.fees")}</th>
              <th className="text-right font-normal">{t("portfolio.transactions.total")}</th>
            </tr>
          </thead>
          <tbody>
            {list.map((tx, index) => (
              <tr key={tx.id ?? index}>
                <td>{String(tx.date).slice(0, 10)}</td>
                <td className={tx.type === "BUY" ? "text-green-400" : "text-red-400"}>
                  {t(tx.type === "BUY" ? "portfolio.transactions.buy" : "portfolio.transactions.sell")}
                </td>
                <td className="text-right">{formatNumber(tx.quantity, tx.quantity % 1 ? 4 : 0)}</td>
                <td className="text-right">{money(tx.price)}</td>
                <td className="text-right">{money(tx.fees ?? 0)}</td>
                <td className="text-right">{money(transactionTotal(tx))}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {formOpen ? (
        <TransactionForm holdingId={holdingId} onDone={() => setFormOpen(false)} />
      ) : (
        <button
          type="button"
          onClick={() => setFormOpen(true)}
          className="mt-2 inline-flex items-center gap-1 text-amber-400 hover:text-amber-300"
        >
          <Plus size={12} aria-hidden="true" />
          {t("portfolio.transactions.add")}
        </button>
      )}
    </div>
  );
}

function TransactionForm({ holdingId, onDone }: { holdingId: string; onDone: () => void }) {
  const t = useT();
  const { store, now } = usePanelDeps();
  const count = usePortfolioUsage();
  const [form, setForm] = useState(() => ({ ...EMPTY_FORM, date: localDate(now()) }));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const field = (name: keyof typeof form) => (value: string) => setForm((f) => ({ ...f, [name]: value }));
  const canSave = form.quantity.trim() !== "" && form.price.trim() !== "" && !saving;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSave) return;
    setSaving(true);
    setError(null);
    try {
      await store.getState().addTransaction(holdingId, {
        type: form.type,
        quantity: Number(form.quantity),
        price: Number(form.price),
        date: form.date,
        ...(form.fees.trim() ? { fees: Number(form.fees) } : {}),
        ...(form.notes.trim() ? { notes: form.notes.trim() } : {}),
      });
      count("holdings_edited");
      setForm({ ...EMPTY_FORM, date: localDate(now()) });
    } catch (failure) {
      setError(failureMessage(failure, t("portfolio.editHolding.failed")));
    } finally {
      setSaving(false);
    }
  };

  const input = "rounded border border-zinc-700 bg-zinc-950 px-1.5 py-1 text-zinc-100";
  return (
    <form data-testid="transaction-form" onSubmit={submit} className="mt-2 flex flex-wrap items-end gap-2">
      <fieldset className="flex overflow-hidden rounded border border-zinc-700">
        {(["BUY", "SELL"] as const).map((type) => (
          <button
            key={type}
            type="button"
            aria-pressed={form.type === type}
            onClick={() => field("type")(type)}
            className={`px-2 py-1 ${form.type === type ? (type === "BUY" ? "bg-green-600/30 text-green-300" : "bg-red-600/30 text-red-300") : "text-zinc-400"}`}
          >
            {t(type === "BUY" ? "portfolio.transactions.buy" : "portfolio.transactions.sell")}
          </button>
        ))}
      </fieldset>
      <label className="flex flex-col gap-0.5">
        <span className="text-zinc-500">{t("portfolio.transactions.qty")}</span>
        <input
          type="number"
          min="0"
          step="any"
          value={form.quantity}
          onChange={(e) => field("quantity")(e.target.value)}
          className={`${input} w-20`}
        />
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-zinc-500">{t("portfolio.transactions.price")}</span>
        <input
          type="number"
          min="0"
          step="any"
          value={form.price}
          onChange={(e) => field("price")(e.target.value)}
          className={`${input} w-24`}
        />
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-zinc-500">{t("portfolio.transactions.date")}</span>
        <input
          type="date"
          value={form.date}
          onChange={(e) => field("date")(e.target.value)}
          className={input}
        />
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-zinc-500">{t("portfolio.transactions.fees")}</span>
        <input
          type="number"
          min="0"
          step="any"
          value={form.fees}
          onChange={(e) => field("fees")(e.target.value)}
          className={`${input} w-16`}
        />
      </label>
      <label className="flex flex-col gap-0.5">
        <span className="text-zinc-500">{t("portfolio.transactions.notesOptional")}</span>
        <input
          value={form.notes}
          onChange={(e) => field("notes")(e.target.value)}
          className={`${input} w-40`}
        />
      </label>
      <button
        type="submit"
        disabled={!canSave}
        className="rounded bg-amber-500/90 px-2 py-1 font-medium text-zinc-950 disabled:opacity-40"
      >
        {t("portfolio.transactions.save")}
      </button>
      <button type="button" onClick={onDone} className="px-2 py-1 text-zinc-400 hover:text-zinc-200">
        {t("portfolio.transactions.cancel")}
      </button>
      {error && (
        <p role="alert" className="w-full text-red-400">
          {error}
        </p>
      )}
    </form>
  );
}
