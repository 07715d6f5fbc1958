// The research section of an asset view: the versioned thesis, the questions, a chat draft made
// from saved research, the export file and the manual sync status line. It is built anew for every
// account, role, workspace and asset, and everything it saves stays on this browser.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { intlLocaleTag } from "../../foundation/format/numbers";
import { type TranslationKey, type UiLocale, useLocaleStore, useT } from "../../foundation/i18n";
import { captureSessionGuard } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { AssetRef } from "../types";
import { type ManualSyncPage, ManualSyncStatus } from "./ManualSyncStatus";
import type { ObservationOffers } from "./offers";
import { currentResearchScope } from "./pageFeed";
import { RevisitPanel } from "./RevisitPanel";
import { LOCAL_RESEARCH_LIMITS, type ResearchQuestion } from "./records";
import {
  type ResearchError,
  type ResearchLocks,
  type ResearchResult,
  type ResearchScope,
  safeLocalStorage,
  scopePrefix,
} from "./scope";
import {
  applyResearchEdit,
  buildResearchExport,
  type ResearchEdit,
  type ResearchEditOutcome,
  type ResearchSelection,
  readAuthoredResearch,
  readResearchAndQuestions,
  researchExportFileName,
  selectResearchForChat,
  type VersionsReading,
} from "./store";

/** What the section needs of the page besides storage: locks, downloads, the chat and sync. */
export interface ResearchSectionPage {
  locks(): ResearchLocks | null;
  download(fileName: string, text: string): void;
  prepareChat(
    selection: ResearchSelection,
    locale: UiLocale,
  ): { ok: true } | { ok: false; error: "identity" | "too-long" };
  /** Opens the chat rail when it is collapsed. */
  showChat(): void;
  sync: ManualSyncPage;
}

const errorKey = (error: ResearchError | "too-long") =>
  error === "legacy-drift" ? "legacyDrift" : error === "too-long" ? "tooLong" : error;
const tk = (area: string, key: string) => `asset.research.${area}.${key}` as TranslationKey;

// Questions and chat drafts share these error texts with the thesis.
const SHARED_ERRORS = new Set<string>(["unconfirmed", "locks", "stale", "legacy-drift"]);
const errorText = (area: "thesisError" | "questionError" | "chatError", error: ResearchError | "too-long") =>
  tk(SHARED_ERRORS.has(error) ? "thesisError" : area, errorKey(error));

export function ResearchSection({
  asset,
  page,
  observations = null,
}: {
  asset: AssetRef;
  page: ResearchSectionPage;
  /** What a stock's view offers for the revisit comparison. */
  observations?: ObservationOffers | null;
}) {
  const t = useT();
  const userId = useAuthStore((s) => s.user?.id ?? null);
  const role = useAuthStore((s) => s.user?.role ?? null);
  const workspaceId = useWorkspaceStore((s) => s.activeWorkspaceId ?? null);
  // biome-ignore lint/correctness/useExhaustiveDependencies: the scope is read again when any of its parts changes.
  const scope = useMemo(
    () => currentResearchScope(asset),
    [userId, role, workspaceId, asset.type, asset.symbol],
  );
  const key = JSON.stringify([scope.userId, role, scope.workspaceId, scope.assetType, scope.symbol]);
  return (
    <section
      data-testid="research-notebook"
      className="flex flex-col gap-3 rounded border border-stone-800 p-3"
    >
      <h3 className="text-sm font-semibold text-stone-200">{t(tk("section", "title"))}</h3>
      {scope.userId ? (
        <Notebook key={key} scope={scope} page={page} observations={observations} />
      ) : (
        <p className="text-xs text-stone-400">{t(tk("section", "signIn"))}</p>
      )}
    </section>
  );
}

type Status =
  | { kind: "saved"; n: number; time: string }
  | { kind: "unchanged"; n: number }
  | { kind: "error"; error: ResearchError; retry: (() => void) | null };

type QuestionStatus =
  | { kind: "notice"; key: string }
  | { kind: "error"; error: ResearchError; showLatest: boolean };

interface Chooser {
  question: ResearchQuestion;
  versionId: string;
  notice: { error: true; text: string; showLatest: boolean } | { error: false; text: string } | null;
}

const sameAccountAndWorkspace = (a: ResearchScope, b: ResearchScope) =>
  a.userId === b.userId && a.workspaceId === b.workspaceId;

function Notebook({
  scope,
  page,
  observations,
}: {
  scope: ResearchScope;
  page: ResearchSectionPage;
  observations: ObservationOffers | null;
}) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const localTime = (iso: string | number) => new Date(iso).toLocaleString(intlLocaleTag(locale));

  const [research, setResearch] = useState<VersionsReading | null>(null);
  const [researchError, setResearchError] = useState<ResearchError | null>(null);
  const [questions, setQuestions] = useState<ResearchQuestion[] | null>(null);
  const [questionsError, setQuestionsError] = useState<ResearchError | null>(null);
  const [base, setBase] = useState<string | null>(null);
  const [thesis, setThesis] = useState("");
  const [invalidation, setInvalidation] = useState("");
  const [expanded, setExpanded] = useState<string | null>(null);
  const [status, setStatus] = useState<Status | null>(null);
  const [questionDraft, setQuestionDraft] = useState("");
  const [questionStatus, setQuestionStatus] = useState<QuestionStatus | null>(null);
  const [edit, setEdit] = useState<{ base: ResearchQuestion; text: string } | null>(null);
  const [chooser, setChooser] = useState<Chooser | null>(null);
  const [busy, setBusy] = useState(false);
  const [exportFailed, setExportFailed] = useState(false);

  const mounted = useRef(true);
  const busyRef = useRef(false);
  const workspaceGeneration = useRef(0);
  const thesisTyped = useRef(0);
  const questionTyped = useRef(0);
  const editButtons = useRef(new Map<string, HTMLButtonElement>());
  const latestQuestions = useRef<ResearchQuestion[] | null>(null);
  latestQuestions.current = questions;

  const read = useCallback(
    (options: { initial?: boolean } = {}) => {
      const reading = readResearchAndQuestions(safeLocalStorage(), scope);
      if (reading.research.ok) {
        const { versions, head, forked } = reading.research;
        setResearch({ versions, head, forked });
        setResearchError(null);
        if (options.initial) {
          setBase(head?.id ?? null);
          setThesis(head?.thesis ?? "");
          setInvalidation(head?.invalidation ?? "");
        }
      } else setResearchError(reading.research.error);
      if (reading.questions.ok) {
        setQuestions(reading.questions.questions);
        setQuestionsError(null);
      } else setQuestionsError(reading.questions.error);
      return reading;
    },
    [scope],
  );

  useEffect(() => {
    mounted.current = true;
    read({ initial: true });
    const prefixes = [scopePrefix("versions", scope), scopePrefix("questions", scope)];
    const head = scopePrefix("head", scope);
    const onStorage = (event: StorageEvent) => {
      const key = event.key;
      if (key === null || key === head || prefixes.some((p) => p !== null && key.startsWith(p))) read();
    };
    window.addEventListener("storage", onStorage);
    const offWorkspace = useWorkspaceStore.subscribe((s, prev) => {
      if (s.activeWorkspaceId !== prev.activeWorkspaceId) workspaceGeneration.current += 1;
    });
    return () => {
      mounted.current = false;
      window.removeEventListener("storage", onStorage);
      offWorkspace();
    };
  }, [read, scope]);

  /** Holds while the section is mounted in the same workspace generation, session and scope. */
  const captureCurrent = useCallback(() => {
    const guard = captureSessionGuard();
    const generation = workspaceGeneration.current;
    return () => {
      if (!mounted.current || workspaceGeneration.current !== generation) return false;
      try {
        guard();
      } catch {
        return false;
      }
      return sameAccountAndWorkspace(
        currentResearchScope({ symbol: scope.symbol, type: scope.assetType }),
        scope,
      );
    };
  }, [scope]);

  /** One edit at a time; null when busy or when its result arrived for a scope no longer current. */
  async function runEdit(change: ResearchEdit): Promise<ResearchResult<ResearchEditOutcome> | null> {
    if (busyRef.current) return null;
    busyRef.current = true;
    setBusy(true);
    const isCurrent = captureCurrent();
    try {
      const result = await applyResearchEdit(safeLocalStorage(), page.locks(), scope, change, isCurrent);
      return isCurrent() ? result : null;
    } finally {
      busyRef.current = false;
      if (mounted.current) setBusy(false);
    }
  }

  async function saveVersion() {
    const typedAt = thesisTyped.current;
    const result = await runEdit({ kind: "thesis", input: { thesis, invalidation }, parent: base });
    if (!result) return;
    if (!result.ok) {
      const retry = result.error === "limit" || result.error === "identity" ? null : () => void saveVersion();
      setStatus({ kind: "error", error: result.error, retry });
      return;
    }
    const outcome = result;
    if (!("version" in outcome)) return;
    const reading = read();
    const versions = reading.research.ok ? reading.research.versions : [];
    const n = versions.findIndex((v) => v.id === outcome.version.id) + 1;
    if (thesisTyped.current === typedAt) setBase(outcome.version.id);
    setStatus(
      outcome.unchanged
        ? { kind: "unchanged", n }
        : { kind: "saved", n, time: localTime(outcome.version.savedAt) },
    );
  }

  async function questionEdit(
    change: ResearchEdit,
    onDone: (q: ResearchQuestion, unchanged: boolean) => void,
  ) {
    const result = await runEdit(change);
    if (!result) return;
    if (!result.ok) {
      setQuestionStatus({ kind: "error", error: result.error, showLatest: result.error === "conflict" });
      return;
    }
    read();
    if ("question" in result) onDone(result.question, result.unchanged);
  }

  const addQuestion = () => {
    const typedAt = questionTyped.current;
    void questionEdit({ kind: "add-question", text: questionDraft }, () => {
      if (questionTyped.current === typedAt) setQuestionDraft("");
      setQuestionStatus({ kind: "notice", key: "added" });
    });
  };

  const lastRead = (q: ResearchQuestion) => latestQuestions.current?.find((x) => x.id === q.id) ?? q;

  const saveEdit = () => {
    if (!edit) return;
    const expected = edit.base;
    void questionEdit(
      { kind: "question", expected, change: { text: edit.text, status: expected.status } },
      (_q, unchanged) => {
        setEdit(null);
        setQuestionStatus({ kind: "notice", key: unchanged ? "unchanged" : "updated" });
        requestAnimationFrame(() => editButtons.current.get(expected.id)?.focus());
      },
    );
  };

  const toggleStatus = (q: ResearchQuestion) => {
    const expected = lastRead(q);
    const next = expected.status === "open" ? "answered" : "open";
    void questionEdit(
      { kind: "question", expected, change: { text: expected.text, status: next } },
      (_q, unchanged) =>
        setQuestionStatus({
          kind: "notice",
          key: unchanged ? "unchanged" : next === "answered" ? "markedAnswered" : "reopened",
        }),
    );
  };

  const showLatestQuestion = () => {
    const reading = read();
    setQuestionStatus(null);
    if (edit && reading.questions.ok) {
      const latest = reading.questions.questions.find((q) => q.id === edit.base.id);
      if (latest) setEdit({ base: latest, text: edit.text });
    }
    if (chooser && reading.questions.ok) {
      const latest = reading.questions.questions.find((q) => q.id === chooser.question.id);
      if (latest) setChooser({ ...chooser, question: latest, notice: null });
    }
  };

  const prepareChat = () => {
    if (!chooser) return;
    const selected = selectResearchForChat(safeLocalStorage(), scope, chooser.question, chooser.versionId);
    const fail = (error: ResearchError | "too-long") =>
      setChooser({
        ...chooser,
        notice: { error: true, text: t(errorText("chatError", error)), showLatest: error === "conflict" },
      });
    if (!selected.ok) return fail(selected.error);
    const prepared = page.prepareChat(selected.selection, locale);
    if (!prepared.ok) return fail(prepared.error);
    setChooser({ ...chooser, notice: { error: false, text: t(tk("chat", "prepared")) } });
    page.showChat();
    setTimeout(() => emitAppEvent("zuvo:focus-chat", {}), 30);
  };

  const exportResearch = () => {
    const reading = readAuthoredResearch(safeLocalStorage(), scope);
    if (!reading.ok) {
      setExportFailed(true);
      return;
    }
    setExportFailed(false);
    const exported = buildResearchExport(scope, reading.versions, reading.questions, new Date());
    page.download(researchExportFileName(exported), JSON.stringify(exported, null, 2));
  };

  const versions = research?.versions ?? [];
  const numberOf = (id: string | null) => versions.findIndex((v) => v.id === id) + 1;
  const headId = research?.head?.id ?? null;
  const newestFirst = [...versions].reverse();
  const chars = (text: string) =>
    t(tk("section", "chars"), {
      n: text.length.toLocaleString("en-US"),
      max: LOCAL_RESEARCH_LIMITS.textChars.toLocaleString("en-US"),
    });
  const button =
    "rounded border border-stone-700 px-2 py-0.5 text-stone-200 hover:bg-stone-800 disabled:opacity-50";
  const field = "w-full rounded border border-stone-700 bg-stone-900 px-2 py-1 text-sm text-stone-100";

  return (
    <div className="flex flex-col gap-3 text-sm text-stone-300">
      <p className="text-xs text-stone-400">{t(tk("section", "local"))}</p>
      <ManualSyncStatus scope={scope} page={page.sync} onPulled={() => read({ initial: true })} />

      {researchError && (
        <p role="alert" className="text-red-400">
          {t(errorText("thesisError", researchError))}{" "}
          <button type="button" className={button} onClick={() => read()}>
            {t(tk("section", "retry"))}
          </button>
        </p>
      )}
      <label className="flex flex-col gap-1">
        <span>{t(tk("section", "thesis"))}</span>
        <textarea
          value={thesis}
          rows={3}
          placeholder={t(tk("section", "thesisHint"))}
          onChange={(e) => {
            thesisTyped.current += 1;
            setThesis(e.target.value);
          }}
          className={field}
        />
      </label>
      <span className="-mt-2 text-xs text-stone-500">{chars(thesis)}</span>
      <label className="flex flex-col gap-1">
        <span>{t(tk("section", "invalidation"))}</span>
        <textarea
          value={invalidation}
          rows={2}
          placeholder={t(tk("section", "invalidationHint"))}
          onChange={(e) => {
            thesisTyped.current += 1;
            setInvalidation(e.target.value);
          }}
          className={field}
        />
      </label>
      <span className="-mt-2 text-xs text-stone-500">{chars(invalidation)}</span>
      <div className="flex flex-wrap gap-2">
        <button
          type="button"
          className={button}
          disabled={busy || thesis.trim() === ""}
          onClick={() => void saveVersion()}
        >
          {t(tk("section", "save"))}
        </button>
        <button
          type="button"
          className={button}
          disabled={versions.length === 0 && (questions?.length ?? 0) === 0}
          onClick={exportResearch}
        >
          {t(tk("section", "export"))}
        </button>
      </div>
      {exportFailed && <p role="alert">{t(tk("section", "exportFailed"))}</p>}
      <div data-testid="research-thesis-status" className="text-xs">
        {status?.kind === "saved" && (
          <output className="block">{t(tk("section", "saved"), { n: status.n, time: status.time })}</output>
        )}
        {status?.kind === "unchanged" && (
          <output className="block">{t(tk("section", "unchanged"), { n: status.n })}</output>
        )}
        {status?.kind === "error" && (
          <p role="alert" className="text-red-400">
            {t(errorText("thesisError", status.error))}{" "}
            {status.error === "conflict" ? (
              <button
                type="button"
                className={button}
                onClick={() => {
                  const reading = read();
                  if (reading.research.ok) setBase(reading.research.head?.id ?? null);
                  setStatus(null);
                }}
              >
                {t(tk("section", "rebase"))}
              </button>
            ) : (
              status.retry && (
                <button type="button" className={button} onClick={status.retry}>
                  {t(tk("section", "retry"))}
                </button>
              )
            )}
          </p>
        )}
        {research && headId !== base && status?.kind !== "error" && (
          <p data-testid="research-newer">
            {t(tk("section", "newer"))}{" "}
            <button
              type="button"
              className={button}
              onClick={() => {
                setBase(headId);
                setStatus(null);
              }}
            >
              {t(tk("section", "rebase"))}
            </button>
          </p>
        )}
        {research?.forked && <p>{t(tk("section", "forked"))}</p>}
      </div>

      <div className="flex flex-col gap-1">
        <h4 className="text-xs font-semibold uppercase text-stone-400">{t(tk("section", "history"))}</h4>
        {research && versions.length === 0 && <p className="text-xs">{t(tk("section", "empty"))}</p>}
        <ol data-testid="research-history" className="flex flex-col gap-1">
          {newestFirst.map((v) => (
            <li key={v.id} className="text-xs">
              <span>
                {`v${numberOf(v.id)}`}
                {v.id === headId && ` · ${t(tk("section", "latest"))}`}
                {` · ${localTime(v.savedAt)} (${t(tk("section", "savedLocal"))})`}
                {v.parentVersionId && ` · ${t(tk("section", "basedOn"), { n: numberOf(v.parentVersionId) })}`}
              </span>{" "}
              <button
                type="button"
                className="underline"
                onClick={() => setExpanded(expanded === v.id ? null : v.id)}
              >
                {t(tk("section", expanded === v.id ? "hide" : "view"))}
              </button>
              {expanded === v.id && (
                <div className="whitespace-pre-wrap pl-2">
                  <p>{v.thesis || "—"}</p>
                  <p>{v.invalidation || "—"}</p>
                </div>
              )}
            </li>
          ))}
        </ol>
      </div>

      <div data-testid="research-questions" className="flex flex-col gap-2">
        <h4 className="text-xs font-semibold uppercase text-stone-400">
          {t(tk("questions", "title"))}
          {questions &&
            ` · ${t(tk("questions", "count"), { n: questions.length, max: LOCAL_RESEARCH_LIMITS.questions })}`}
        </h4>
        <p className="text-xs text-stone-400">{t(tk("questions", "hint"))}</p>
        {questionsError && (
          <p role="alert" className="text-red-400">
            {t(errorText("questionError", questionsError))}{" "}
            <button type="button" className={button} onClick={() => read()}>
              {t(tk("section", "retry"))}
            </button>
          </p>
        )}
        <label className="flex flex-col gap-1">
          <span>{t(tk("questions", "new"))}</span>
          <textarea
            value={questionDraft}
            rows={2}
            placeholder={t(tk("questions", "placeholder"))}
            onChange={(e) => {
              questionTyped.current += 1;
              setQuestionDraft(e.target.value);
            }}
            className={field}
          />
        </label>
        <button
          type="button"
          className={`${button} self-start`}
          disabled={busy || questionDraft.trim() === ""}
          onClick={addQuestion}
        >
          {t(tk("questions", "save"))}
        </button>
        {questionStatus?.kind === "notice" && (
          <output className="block text-xs">{t(tk("questions", questionStatus.key))}</output>
        )}
        {questionStatus?.kind === "error" && (
          <p role="alert" className="text-xs text-red-400">
            {t(errorText("questionError", questionStatus.error))}{" "}
            {questionStatus.showLatest && (
              <button type="button" className={button} onClick={showLatestQuestion}>
                {t(tk("questions", "showLatest"))}
              </button>
            )}
          </p>
        )}
        {questions && questions.length === 0 && <p className="text-xs">{t(tk("questions", "empty"))}</p>}
        <ul className="flex flex-col gap-2">
          {questions?.map((q) => (
            <li
              key={q.id}
              data-testid="research-question"
              className="flex flex-col gap-1 rounded border border-stone-800 p-2"
            >
              <p className="text-xs text-stone-400">
                {t(tk("questions", q.status === "open" ? "open" : "answered"))} ·{" "}
                {t(tk("questions", "saved"), { time: localTime(q.savedAt) })}
                {q.updatedAt !== q.savedAt &&
                  ` · ${t(tk("questions", "edited"), { time: localTime(q.updatedAt) })}`}
              </p>
              <p className="whitespace-pre-wrap">{q.text}</p>
              <div className="flex flex-wrap gap-2">
                <button
                  type="button"
                  className={button}
                  onClick={() => setChooser({ question: q, versionId: "", notice: null })}
                >
                  {t(tk("chat", "open"))}
                </button>
                <button
                  type="button"
                  className={button}
                  ref={(el) => {
                    if (el) editButtons.current.set(q.id, el);
                    else editButtons.current.delete(q.id);
                  }}
                  onClick={() => setEdit({ base: q, text: q.text })}
                >
                  {t(tk("questions", "edit"))}
                </button>
                <button type="button" className={button} disabled={busy} onClick={() => toggleStatus(q)}>
                  {t(tk("questions", q.status === "open" ? "markAnswered" : "reopen"))}
                </button>
              </div>
            </li>
          ))}
        </ul>
        {edit && (
          <EditBox
            edit={edit}
            removed={questions !== null && !questions.some((q) => q.id === edit.base.id)}
            busy={busy}
            onText={(text) => setEdit({ ...edit, text })}
            onCancel={() => setEdit(null)}
            onSave={saveEdit}
            chars={chars}
          />
        )}
        {chooser && (
          <div
            data-testid="research-chat-chooser"
            className="flex flex-col gap-2 rounded border border-stone-700 p-2 text-xs"
          >
            <p className="font-semibold">{t(tk("chat", "title"))}</p>
            <p className="text-stone-400">{t(tk("chat", "hint"))}</p>
            {versions.length === 0 ? (
              <p>{t(tk("chat", "noVersions"))}</p>
            ) : (
              <label className="flex flex-col gap-1">
                <span>{t(tk("chat", "version"))}</span>
                <select
                  value={chooser.versionId}
                  onChange={(e) => setChooser({ ...chooser, versionId: e.target.value, notice: null })}
                  className="rounded border border-stone-700 bg-stone-900 px-2 py-1"
                >
                  <option value="" disabled>
                    {t(tk("chat", "choose"))}
                  </option>
                  {newestFirst.map((v) => (
                    <option key={v.id} value={v.id}>
                      {`v${numberOf(v.id)}${v.id === headId ? ` · ${t(tk("section", "latest"))}` : ""} · ${localTime(v.savedAt)}`}
                    </option>
                  ))}
                </select>
              </label>
            )}
            <div className="flex gap-2">
              <button type="button" className={button} onClick={() => setChooser(null)}>
                {t(tk("questions", "cancel"))}
              </button>
              <button
                type="button"
                className={button}
                disabled={chooser.versionId === ""}
                onClick={prepareChat}
              >
                {t(tk("chat", "prepare"))}
              </button>
            </div>
            {chooser.notice && (
              <p role={chooser.notice.error ? "alert" : "status"}>
                {chooser.notice.text}{" "}
                {chooser.notice.error && chooser.notice.showLatest && (
                  <button type="button" className={button} onClick={showLatestQuestion}>
                    {t(tk("questions", "showLatest"))}
                  </button>
                )}
              </p>
            )}
          </div>
        )}
      </div>

      {observations && scope.assetType === "STOCK" && (
        <RevisitPanel
          scope={scope}
          offers={observations}
          locks={page.locks}
          captureCurrent={captureCurrent}
        />
      )}
    </div>
  );
}

function EditBox({
  edit,
  removed,
  busy,
  onText,
  onCancel,
  onSave,
  chars,
}: {
  edit: { base: ResearchQuestion; text: string };
  removed: boolean;
  busy: boolean;
  onText: (text: string) => void;
  onCancel: () => void;
  onSave: () => void;
  chars: (text: string) => string;
}) {
  const t = useT();
  return (
    <div
      data-testid="research-question-edit"
      className="flex flex-col gap-1 rounded border border-stone-700 p-2 text-xs"
    >
      {removed && <p role="alert">{t(tk("questions", "removed"))}</p>}
      <p className="text-stone-400">{t(tk("questions", "savedText"))}</p>
      <p className="whitespace-pre-wrap">{edit.base.text}</p>
      <textarea
        aria-label={t(tk("questions", "edit"))}
        value={edit.text}
        rows={2}
        onChange={(e) => onText(e.target.value)}
        className="w-full rounded border border-stone-700 bg-stone-900 px-2 py-1 text-sm"
      />
      <span className="text-stone-500">{chars(edit.text)}</span>
      <p className="text-stone-400">{t(tk("questions", "editLimit"))}</p>
      <div className="flex gap-2">
        <button type="button" className="rounded border border-stone-700 px-2 py-0.5" onClick={onCancel}>
          {t(tk("questions", "cancel"))}
        </button>
        <button
          type="button"
          className="rounded border border-stone-700 px-2 py-0.5 disabled:opacity-50"
          disabled={busy || edit.text.trim() === ""}
          onClick={onSave}
        >
          {t(tk("questions", "saveEdit"))}
        </button>
      </div>
    </div>
  );
}
