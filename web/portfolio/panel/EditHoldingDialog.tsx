// The edit dialog of one holding: quantity, average cost and notes; only filled fields are sent.
import { type FormEvent, useState } from "react";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { failureMessage, selectEditModalHoldingId, selectHoldings } from "../store";
import type { Holding, HoldingUpdate } from "../types";
import { usePanelDeps, usePortfolio, usePortfolioUsage } from "./context";
import { confirmRemove } from "./HoldingsTable";

export function EditHoldingDialog() {
  const id = usePortfolio(selectEditModalHoldingId);
  const holdings = usePortfolio(selectHoldings);
  const holding = id ? holdings?.find((h) => h.id === id) : undefined;
  // A new form per holding, so its fields start from that holding.
  return holding ? <EditForm key={holding.id} holding={holding} /> : null;
}

/** The filled fields of the form as an update. */
export function holdingPatch(fields: { quantity: string; avgCost: string; notes: string }): HoldingUpdate {
  const patch: HoldingUpdate = {};
  if (fields.quantity.trim() !== "") patch.quantity = Number(fields.quantity);
  if (fields.avgCost.trim() !== "") patch.avgCost = Number(fields.avgCost);
  if (fields.notes.trim() !== "") patch.notes = fields.notes.trim();
  return patch;
}

const INPUT_CLASS = "w-full rounded border border-zinc-700 bg-zinc-950 px-2 py-1.5 text-sm text-zinc-100";

function NumberField(props: {
  label: string;
  value: string;
  onChange: (e: { target: { value: string } }) => void;
}) {
  return (
    <label className="flex flex-col gap-1">
      <span className="text-zinc-400">{props.label}</span>
      <input
        type="number"
        min="0"
        step="any"
        value={props.value}
        onChange={props.onChange}
        className={INPUT_CLASS}
      />
    </label>
  );
}

function EditForm({ holding }: { holding: Holding }) {
  const t = useT();
  const deps = usePanelDeps();
  const count = usePortfolioUsage();
  const [fields, setFields] = useState({
    quantity: String(holding.quantity),
    avgCost: String(holding.avgCost),
    notes: holding.notes ?? "",
  });
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const close = () => deps.store.getState().setEditModalHoldingId(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setError(null);
    try {
      await deps.store.getState().updateHolding(holding.id, holdingPatch(fields));
      count("holdings_edited");
      close();
    } catch (failure) {
      setError(failureMessage(failure, t("portfolio.editHolding.failed")));
      setSaving(false);
    }
  };

  const set = (name: keyof typeof fields) => (e: { target: { value: string } }) =>
    setFields((f) => ({ ...f, [name]: e.target.value }));
  return (
    <Modal
      open
      onClose={close}
      title={t("portfolio.editHolding.title", { symbol: holding.symbol })}
      size="custom"
      panelClassName="w-[380px] max-w-[92vw]"
      testId="edit-holding-dialog"
    >
      <form onSubmit={submit} className="flex flex-col gap-3 p-4 text-xs">
        <NumberField
          label={t("portfolio.editHolding.quantity")}
          value={fields.quantity}
          onChange={set("quantity")}
        />
        <NumberField
          label={t("portfolio.editHolding.avgCost")}
          value={fields.avgCost}
          onChange={set("avgCost")}
        />
        <label className="flex flex-col gap-1">
          <span className="text-zinc-400">{t("portfolio.editHolding.notes")}</span>
          <textarea value={fields.notes} onChange={set("notes")} rows={3} className={INPUT_CLASS} />
        </label>
        {error && (
          <p role="alert" className="text-red-400">
            {error}
          </p>
        )}
        <div className="flex items-center justify-between gap-2">
          <button
            type="button"
            onClick={() => {
              if (confirmRemove(deps, t, holding, count)) close();
            }}
            className="rounded px-2 py-1.5 text-red-400 hover:bg-red-950/40"
          >
            {t("portfolio.editHolding.delete")}
          </button>
          <div className="flex gap-2">
            <button
              type="button"
              onClick={close}
              className="rounded px-2 py-1.5 text-zinc-400 hover:text-zinc-200"
            >
              {t("portfolio.editHolding.cancel")}
            </button>
            <button
              type="submit"
              disabled={saving}
              className="rounded bg-amber-500/90 px-3 py-1.5 font-medium text-zinc-950 disabled:opacity-60"
            >
              {saving ? t("portfolio.editHolding.saving") : t("portfolio.editHolding.save")}
            </button>
          </div>
        </div>
      </form>
    </Modal>
  );
}
