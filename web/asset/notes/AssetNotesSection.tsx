// The notes block of an asset view: a composer, the symbol's notes and their actions. Every change
// shows at once; a refusal puts the list back and says so in a toast. The section answers the note
// hand-off's readiness requests for its symbol and takes the text handed over.

import { useEffect, useState } from "react";
import { useStore } from "zustand";
import { errorMessage } from "../../foundation/errors";
import { emitAppEvent, onAppEvent } from "../../foundation/events";
import { intlLocaleTag } from "../../foundation/format/numbers";
import { type TranslationKey, useLocaleStore, useT } from "../../foundation/i18n";
import { ConfirmDialog } from "../../foundation/ui";
import { type AssetNote, NOTE_MAX_CHARS } from "./api";
import { useAssetNotesStore } from "./index";
import { NoteMarkdown } from "./NoteMarkdown";
import { type AssetNotesStore, isLocalNote } from "./store";

const cut = (text: string) => text.slice(0, NOTE_MAX_CHARS);

function toastRefusal(t: ReturnType<typeof useT>, key: TranslationKey, error: unknown) {
  emitAppEvent("zuvo:toast", { kind: "error", message: t(key, { message: errorMessage(error) }) });
}

const BUTTON =
  "rounded border border-stone-700 px-2 py-0.5 text-xs text-stone-200 hover:bg-stone-800 disabled:cursor-not-allowed disabled:opacity-50";

function formatWhen(iso: string, locale: string): string {
  const at = Date.parse(iso);
  if (Number.isNaN(at)) return iso;
  return new Intl.DateTimeFormat(intlLocaleTag(locale), { dateStyle: "medium", timeStyle: "short" }).format(
    at,
  );
}

function NoteItem({ note, compact, store }: { note: AssetNote; compact: boolean; store: AssetNotesStore }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const [editing, setEditing] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const local = isLocalNote(note);

  const saveEdit = async () => {
    if (editing === null) return;
    setSaving(true);
    try {
      await store.getState().updateNote(note.id, { content: editing.trim() });
      setEditing(null);
    } catch (error) {
      // Left in edit mode with the typed text, so nothing the user wrote is lost.
      toastRefusal(t, "asset.notes.updateFailed", error);
    } finally {
      setSaving(false);
    }
  };

  const togglePin = () =>
    store
      .getState()
      .togglePin(note.id)
      .catch((error: unknown) => toastRefusal(t, "asset.notes.updateFailed", error));

  const remove = () => {
    setConfirming(false);
    store
      .getState()
      .deleteNote(note.id)
      .catch((error: unknown) => toastRefusal(t, "asset.notes.deleteFailed", error));
  };

  return (
    <li data-testid="asset-note" data-note-id={note.id} className="rounded border border-stone-800 p-2">
      <div className="mb-1 flex items-center gap-2 text-xs text-stone-400">
        <span>{formatWhen(note.updatedAt, locale)}</span>
        {note.pinned && (
          <span data-testid="asset-note-pinned" className="rounded bg-amber-900/60 px-1.5 text-amber-200">
            {t("asset.notes.pinned")}
          </span>
        )}
        <span className="flex-1" />
        <button type="button" className={BUTTON} disabled={local} onClick={() => void togglePin()}>
          {note.pinned ? t("asset.notes.unpin") : t("asset.notes.pin")}
        </button>
        <button
          type="button"
          className={BUTTON}
          disabled={local || editing !== null}
          onClick={() => setEditing(note.content)}
        >
          {t("asset.notes.edit")}
        </button>
        <button type="button" className={BUTTON} disabled={local} onClick={() => setConfirming(true)}>
          {t("asset.notes.delete")}
        </button>
      </div>
      {editing === null ? (
        <NoteMarkdown content={note.content} />
      ) : (
        <div className="flex flex-col gap-1">
          <textarea
            data-testid="asset-note-editor"
            className="w-full rounded border border-stone-700 bg-stone-900 p-2 text-sm text-stone-100"
            rows={compact ? 3 : 5}
            maxLength={NOTE_MAX_CHARS}
            value={editing}
            onChange={(event) => setEditing(cut(event.target.value))}
          />
          <div className="flex justify-end gap-2">
            <button type="button" className={BUTTON} disabled={saving} onClick={() => setEditing(null)}>
              {t("asset.notes.cancel")}
            </button>
            <button
              type="button"
              className={BUTTON}
              disabled={saving || editing.trim() === ""}
              onClick={() => void saveEdit()}
            >
              {saving ? t("asset.notes.saving") : t("asset.notes.save")}
            </button>
          </div>
        </div>
      )}
      <ConfirmDialog
        open={confirming}
        title={t("asset.notes.delete")}
        message={t("asset.notes.confirmDelete")}
        confirmLabel={t("asset.notes.delete")}
        cancelLabel={t("asset.notes.cancel")}
        destructive
        onConfirm={remove}
        onCancel={() => setConfirming(false)}
      />
    </li>
  );
}

export interface AssetNotesSectionProps {
  symbol: string;
  compact: boolean;
  store?: AssetNotesStore;
}

export function AssetNotesSection({
  symbol: rawSymbol,
  compact,
  store = useAssetNotesStore,
}: AssetNotesSectionProps) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const symbol = rawSymbol.toUpperCase();
  const notes = useStore(store, (s) => s.bySymbol[symbol]);
  const loading = useStore(store, (s) => s.loadingSymbol[symbol] === true);
  const error = useStore(store, (s) => s.errorBySymbol[symbol] ?? null);
  const [draft, setDraft] = useState("");
  const [pin, setPin] = useState(false);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (notes === undefined && !loading && error === null) void store.getState().loadForSymbol(symbol);
  }, [notes, loading, error, store, symbol]);

  useEffect(() => {
    const offReadiness = onAppEvent("zuvo:asset-notes-readiness", (detail) => {
      if (detail?.phase !== "request" || typeof detail.symbol !== "string") return;
      if (detail.symbol.toUpperCase() === symbol) {
        emitAppEvent("zuvo:asset-notes-readiness", { symbol, phase: "ready" });
      }
    });
    const offPrefill = onAppEvent("zuvo:prefill-asset-note", (detail) => {
      if (typeof detail?.symbol !== "string" || typeof detail.content !== "string") return;
      // A hand-off without text only brings the notes into view; it must not wipe what is typed.
      if (detail.content === "") return;
      if (detail.symbol.toUpperCase() === symbol) setDraft(cut(detail.content));
    });
    emitAppEvent("zuvo:asset-notes-readiness", { symbol, phase: "ready" });
    return () => {
      offReadiness();
      offPrefill();
    };
  }, [symbol]);

  const save = async () => {
    const content = draft.trim();
    if (content === "" || saving) return;
    setSaving(true);
    try {
      await store.getState().createNote({ symbol, content, pinned: pin });
      setDraft("");
      setPin(false);
    } catch (failure) {
      toastRefusal(t, "asset.notes.saveFailed", failure);
    } finally {
      setSaving(false);
    }
  };

  const left = new Intl.NumberFormat(intlLocaleTag(locale)).format(NOTE_MAX_CHARS - draft.length);
  const count = notes?.length ?? 0;

  return (
    <section data-testid="asset-notes" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold text-stone-200">
        {t("asset.notes.heading")}
        {count > 0 && <span className="ml-1 text-stone-400">({count})</span>}
      </h3>
      <textarea
        data-testid="asset-notes-composer"
        className="w-full rounded border border-stone-700 bg-stone-900 p-2 text-sm text-stone-100"
        placeholder={t("asset.notes.placeholder")}
        rows={compact ? 3 : 4}
        maxLength={NOTE_MAX_CHARS}
        value={draft}
        onChange={(event) => setDraft(cut(event.target.value))}
      />
      <div className="flex items-center gap-2 text-xs text-stone-400">
        <button
          type="button"
          className={BUTTON}
          aria-pressed={pin}
          title={t("asset.notes.togglePin")}
          onClick={() => setPin((p) => !p)}
        >
          {pin ? t("asset.notes.pinned") : t("asset.notes.pin")}
        </button>
        <span data-testid="asset-notes-left">{t("asset.notes.charsLeft", { n: left })}</span>
        <span className="flex-1" />
        <button
          type="button"
          className={BUTTON}
          disabled={saving || draft.trim() === ""}
          onClick={() => void save()}
        >
          {saving ? t("asset.notes.saving") : t("asset.notes.save")}
        </button>
      </div>
      <p className="text-xs text-stone-500">{t("asset.notes.help")}</p>
      {error !== null ? (
        <div className="flex items-center gap-2 text-sm text-stone-300">
          <span>{t("asset.notes.loadError")}</span>
          <button
            type="button"
            className={BUTTON}
            onClick={() => void store.getState().loadForSymbol(symbol)}
          >
            {t("asset.notes.retry")}
          </button>
        </div>
      ) : notes === undefined || (loading && notes.length === 0) ? (
        loading && <p className="text-sm text-stone-400">{t("asset.notes.loading")}</p>
      ) : notes.length === 0 ? (
        <div className="text-sm text-stone-400">
          <p>{t("asset.notes.empty")}</p>
          <p className="text-xs text-stone-500">{t("asset.notes.emptyHint")}</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {notes.map((note) => (
            <NoteItem key={note.id} note={note} compact={compact} store={store} />
          ))}
        </ul>
      )}
    </section>
  );
}
