// The manual sync status line of a research scope and its dialog: link, compare, send, pull.
import { useEffect, useMemo, useRef, useState } from "react";
import { useStore } from "zustand";
import { intlLocaleTag } from "../../foundation/format/numbers";
import { type TranslationKey, useLocaleStore, useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui/Modal";
import { useAuthStore } from "../../session/authStore";
import {
  createManualSync,
  type ManualSync,
  type ManualSyncDeps,
  type SyncConfirmation,
  type SyncTextKey,
} from "./manualSync";
import { researchPayloadBytes } from "./researchFormat";
import { type ResearchScope, safeLocalStorage } from "./scope";
import {
  onResearchGeneration,
  type ResearchLinkReading,
  type ResearchSpace,
  readResearchLink,
  researchLinkKey,
} from "./spaces";
import { readAuthoredResearch } from "./store";

type SyncKey = `asset.research.sync.${string}`;
const k = (key: string) => `asset.research.sync.${key}` as SyncKey & TranslationKey;

/** What the status line and the dialog need of the page. */
export type ManualSyncPage = Omit<
  ManualSyncDeps,
  "scope" | "text" | "onConfirmed" | "onPulled" | "scopeCheck"
> & {
  hasAccountSession(scope: ResearchScope): boolean;
  scopeCheck(scope: ResearchScope, isMounted: () => boolean, linkRaw: string | null): () => void;
};

function readLinkSafely(scope: ResearchScope): { link: ResearchLinkReading | null; failed: boolean } {
  try {
    return { link: readResearchLink(safeLocalStorage(), scope), failed: false };
  } catch {
    return { link: null, failed: true };
  }
}

const spaceLine = (s: ResearchSpace) => `${s.label} · ${s.id.slice(0, 8)}`;

export function ManualSyncStatus({
  scope,
  page,
  onPulled,
}: {
  scope: ResearchScope;
  page: ManualSyncPage;
  onPulled: () => void;
}) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  // Re-render on every session change, so the button follows the account session test.
  useAuthStore((s) => s.user);
  useAuthStore((s) => s.accessToken);
  const [{ link, failed }, setLink] = useState(() => readLinkSafely(scope));
  const [open, setOpen] = useState(false);
  const [confirmation, setConfirmation] = useState<SyncConfirmation | null>(null);
  const enabled = page.hasAccountSession(scope);

  useEffect(() => {
    const reset = () => {
      setOpen(false);
      setConfirmation(null);
      setLink(readLinkSafely(scope));
    };
    const linkKey = scope.userId ? researchLinkKey(scope.userId, scope.workspaceId) : null;
    const onStorage = (event: StorageEvent) => {
      if (event.key === linkKey) reset();
    };
    window.addEventListener("storage", onStorage);
    const offGeneration = onResearchGeneration(reset);
    return () => {
      window.removeEventListener("storage", onStorage);
      offGeneration();
    };
  }, [scope]);

  const openDialog = () => {
    setLink(readLinkSafely(scope));
    setOpen(true);
  };

  const currentToken = (() => {
    if (!confirmation) return null;
    const reading = readAuthoredResearch(safeLocalStorage(), scope);
    return reading.ok ? reading.token : null;
  })();

  return (
    <div data-testid="research-sync-status" className="flex flex-col gap-1 text-xs text-stone-400">
      <div className="flex flex-wrap items-center gap-2">
        <span data-testid="research-sync-link">
          {failed ? t(k("storage")) : link?.space ? `${t(k("linked"))} ${link.space.label}` : t(k("local"))}
        </span>
        <button
          type="button"
          disabled={!enabled}
          onClick={openDialog}
          className="rounded border border-stone-700 px-2 py-0.5 text-stone-200 hover:bg-stone-800 disabled:opacity-50"
        >
          {t(k("title"))}
        </button>
      </div>
      {!enabled && <p>{t(k("unavailable"))}</p>}
      {confirmation && (
        <div data-testid="research-sync-confirmation">
          <p>
            {`${t(k(confirmation.kind === "push" ? "confirmed" : "pulled"))} ${confirmation.revision} ${t(k("at"))} ${new Date(confirmation.at).toLocaleTimeString(intlLocaleTag(locale))}.`}
          </p>
          <p>{t(k("ephemeral"))}</p>
          {currentToken !== confirmation.token && <p>{t(k("unsent"))}</p>}
        </div>
      )}
      {open && (
        <ManualSyncDialog
          scope={scope}
          page={page}
          onClose={() => {
            setOpen(false);
            setLink(readLinkSafely(scope));
          }}
          onLinkChange={(next) => setLink({ link: next, failed: false })}
          onConfirmed={setConfirmation}
          onPulled={onPulled}
        />
      )}
    </div>
  );
}

function ManualSyncDialog({
  scope,
  page,
  onClose,
  onLinkChange,
  onConfirmed,
  onPulled,
}: {
  scope: ResearchScope;
  page: ManualSyncPage;
  onClose: () => void;
  onLinkChange: (link: ResearchLinkReading) => void;
  onConfirmed: (c: SyncConfirmation) => void;
  onPulled: () => void;
}) {
  const t = useT();
  const mounted = useRef(true);
  const tRef = useRef(t);
  tRef.current = t;
  const callbacks = useRef({ onConfirmed, onPulled });
  callbacks.current = { onConfirmed, onPulled };
  // One controller for the dialog's life; its callbacks reach the latest props through refs.
  // biome-ignore lint/correctness/useExhaustiveDependencies: the dialog is remounted for another scope.
  const sync: ManualSync = useMemo(
    () =>
      createManualSync({
        ...page,
        scope,
        scopeCheck: (linkRaw) => page.scopeCheck(scope, () => mounted.current, linkRaw),
        text: (key: SyncTextKey, params) => tRef.current(k(key), params),
        onConfirmed: (c) => callbacks.current.onConfirmed(c),
        onPulled: () => callbacks.current.onPulled(),
      }),
    [],
  );
  const state = useStore(sync.store);

  useEffect(() => {
    mounted.current = true;
    void sync.open();
    return () => {
      mounted.current = false;
    };
  }, [sync]);

  const linkChanged = useRef(onLinkChange);
  linkChanged.current = onLinkChange;
  useEffect(() => {
    if (state.link) linkChanged.current(state.link);
  }, [state.link]);

  const linked = state.link?.space ?? null;
  const selected = state.spaces.find((s) => s.id === state.selectedId) ?? null;
  const { comparison, busy } = state;
  const counts = (body: { versions: unknown[]; questions: unknown[] }) =>
    `${t(k("versions"))}: ${body.versions.length} · ${t(k("questions"))}: ${body.questions.length}`;
  const button =
    "rounded border border-stone-700 px-2 py-1 text-stone-200 hover:bg-stone-800 disabled:opacity-50";

  return (
    <Modal
      open
      onClose={onClose}
      title={t(k("title"))}
      size="md"
      testId="research-sync-dialog"
      panelStyle={{ maxHeight: "calc(100vh - 16px)" }}
    >
      <div className="flex flex-col gap-3 overflow-y-auto p-4 text-sm text-stone-300">
        <p>{linked ? `${t(k("linked"))} ${linked.label}` : t(k("local"))}</p>
        <p className="text-xs text-stone-400">{t(k("about"))}</p>
        <p className="text-xs text-stone-400">{t(k("replace"))}</p>

        <label className="flex flex-col gap-1">
          <span>{t(k("destination"))}</span>
          <select
            aria-label={t(k("destination"))}
            value={state.selectedId ?? ""}
            onChange={(e) => sync.select(e.target.value)}
            className="rounded border border-stone-700 bg-stone-900 px-2 py-1"
          >
            <option value="" disabled>
              {t(k("choose"))}
            </option>
            {state.spaces.map((s) => (
              <option key={s.id} value={s.id}>
                {spaceLine(s)}
              </option>
            ))}
          </select>
        </label>
        <div className="flex flex-wrap gap-2">
          <button type="button" className={button} disabled={busy} onClick={() => void sync.reloadSpaces()}>
            {t(k("reload"))}
          </button>
          {state.nextCursor !== null && (
            <button type="button" className={button} disabled={busy} onClick={() => void sync.loadMore()}>
              {t(k("more"))}
            </button>
          )}
          <button
            type="button"
            className={button}
            disabled={busy || !selected}
            onClick={() => void sync.linkSelected()}
          >
            {t(k("link"))}
          </button>
          {linked && (
            <button type="button" className={button} disabled={busy} onClick={() => void sync.disconnect()}>
              {t(k("disconnect"))}
            </button>
          )}
        </div>
        <div className="flex flex-wrap items-end gap-2">
          <label className="flex flex-1 flex-col gap-1">
            <span>{t(k("label"))}</span>
            <input
              value={state.label}
              maxLength={120}
              onChange={(e) => sync.setLabel(e.target.value)}
              className="rounded border border-stone-700 bg-stone-900 px-2 py-1"
            />
          </label>
          <button
            type="button"
            className={button}
            disabled={busy || state.createUnknown || state.label.trim() === ""}
            onClick={() => void sync.create()}
          >
            {t(k("create"))}
          </button>
        </div>

        {linked && (
          <div className="flex flex-col gap-2 border-t border-stone-800 pt-2">
            {!comparison && <p className="text-xs text-stone-400">{t(k("empty"))}</p>}
            <div className="flex flex-wrap gap-2">
              <button type="button" className={button} disabled={busy} onClick={() => void sync.compare()}>
                {t(k(comparison ? "review" : "preview"))}
              </button>
              {comparison && (
                <button type="button" className={button} disabled={busy} onClick={() => void sync.send()}>
                  {t(k("push"))}
                </button>
              )}
              {comparison?.remote && (
                <button type="button" className={button} disabled={busy} onClick={() => void sync.pull()}>
                  {t(k("pull"))}
                </button>
              )}
              {state.pending && !comparison && (
                <button type="button" className={button} disabled={busy} onClick={() => void sync.retry()}>
                  {t(k("retry"))}
                </button>
              )}
            </div>
            {comparison && (
              <div data-testid="research-sync-preview" className="flex flex-col gap-1 text-xs">
                <p>
                  {t(k("localContent"))}: {counts(comparison.local.authored)}
                </p>
                <p>
                  {t(k("remoteContent"))}:{" "}
                  {comparison.remote
                    ? `${counts(comparison.remote.authored)} · ${t(k("revision"))} ${comparison.remote.revision}`
                    : t(k("missing"))}
                </p>
                <button type="button" className="self-start underline" onClick={sync.toggleContent}>
                  {t(k(state.showContent ? "hide" : "content"))}
                </button>
                {state.showContent && (
                  <div className="grid gap-2 md:grid-cols-2">
                    <pre className="max-h-60 overflow-auto whitespace-pre-wrap rounded bg-stone-900 p-2">
                      {JSON.stringify(comparison.local.authored, null, 2)}
                    </pre>
                    <pre className="max-h-60 overflow-auto whitespace-pre-wrap rounded bg-stone-900 p-2">
                      {comparison.remote ? JSON.stringify(comparison.remote.authored, null, 2) : "—"}
                    </pre>
                  </div>
                )}
              </div>
            )}
          </div>
        )}

        {busy && <output className="block">{t(k("busy"))}</output>}
        {state.message && (
          <p
            data-testid="research-sync-message"
            role={state.message.error ? "alert" : "status"}
            className={state.message.error ? "text-red-400" : "text-emerald-400"}
          >
            {state.message.text}
          </p>
        )}

        <details className="text-xs text-stone-400">
          <summary>{t(k("details"))}</summary>
          <p>{`${t(k("account"))}: ${scope.userId}`}</p>
          <p>{`${t(k("workspace"))}: ${scope.workspaceId ?? t(k("none"))}`}</p>
          {linked && <p>{`${linked.label} · ${linked.id} · ${t(k("created"))}: ${linked.createdAt}`}</p>}
          {selected && selected.id !== linked?.id && (
            <p>{`${selected.label} · ${selected.id} · ${t(k("created"))}: ${selected.createdAt}`}</p>
          )}
          <p>{t(k("limits"))}</p>
          {comparison && (
            <p>
              {`${t(k("bytes"))}: ${researchPayloadBytes(comparison.local.authored)}${comparison.remote ? ` / ${researchPayloadBytes(comparison.remote.authored)}` : ""}`}
            </p>
          )}
        </details>

        <div className="flex flex-col gap-1 text-xs">
          <button type="button" className={`${button} self-start`} onClick={sync.exportRecovery}>
            {t(k("recovery"))}
          </button>
          <p className="text-stone-400">{t(k("recoveryHint"))}</p>
        </div>
        <div className="flex justify-end">
          <button type="button" className={button} onClick={onClose}>
            {t(k("cancel"))}
          </button>
        </div>
      </div>
    </Modal>
  );
}
