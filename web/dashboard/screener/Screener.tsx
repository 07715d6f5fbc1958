// The screener view: a draft query, its runs, saved recipes of this browser, and the query and
// sample files. Keyed by the signed-in user, so a change of user starts a fresh view.
import { type FormEvent, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { downloadJsonText } from "../../foundation/download";
import { formatCompactLarge, formatPercentValue } from "../../foundation/format";
import { getLocale, type TranslationKey, useT } from "../../foundation/i18n";
import { ErrorRetry } from "../../foundation/ui/ErrorRetry";
import { apiClient, captureSessionGuard } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import {
  canonicalRecipe,
  DEFAULT_RECIPE,
  isValidRecipe,
  listingSymbolOf,
  MAX_SCREEN_LIMIT,
  QUERY_FILE_NAME,
  queryFileText,
  RETURN_COLUMNS,
  SAMPLE_FILE_NAME,
  SCREEN_COLUMNS,
  SCREEN_EXCHANGES,
  SCREEN_SORTS,
  type ScreenColumn,
  type ScreenExchange,
  type ScreenRecipe,
  type ScreenRow,
  type ScreenSort,
  sampleFileText,
} from "./recipe";
import { createScreenRunner, fetchScreener, importQueryFile, type ScreenState } from "./runs";
import {
  MAX_SCREEN_NAME_CHARS,
  type SavedScreen,
  type SavedScreensChange,
  type SavedScreensIssue,
  savedScreens,
  savedScreensKey,
} from "./savedScreens";

const COLUMN_LABEL: Record<ScreenColumn, TranslationKey> = {
  marketCap: "dashboard.screener.col.marketCap",
  refund1d: "dashboard.screener.col.refund1d",
  refund5d: "dashboard.screener.col.refund5d",
  dividendYield: "dashboard.screener.col.dividendYield",
};
const SORT_LABEL: Record<ScreenSort, TranslationKey> = {
  market_capitalization: "dashboard.screener.col.marketCap",
  dividend_yield: "dashboard.screener.col.dividendYield",
  refund_1d_p: "dashboard.screener.col.refund1d",
  refund_5d_p: "dashboard.screener.col.refund5d",
};

interface Draft {
  exchange: ScreenExchange;
  limit: string;
  cap: string;
  sortBy: ScreenSort;
  sortDir: "asc" | "desc";
  columns: ScreenColumn[];
}

const draftOf = (recipe: ScreenRecipe): Draft => ({
  exchange: recipe.exchange,
  limit: String(recipe.limit),
  cap: recipe.minMarketCap === undefined ? "" : String(recipe.minMarketCap),
  sortBy: recipe.sortBy,
  sortDir: recipe.sortDir,
  columns: [...recipe.columns],
});

/** The recipe of a draft, or null when it breaks a rule. */
function recipeOf(draft: Draft): ScreenRecipe | null {
  const cap = draft.cap.trim();
  const candidate: ScreenRecipe = {
    version: 1,
    exchange: draft.exchange,
    limit: draft.limit.trim() === "" ? Number.NaN : Number(draft.limit),
    sortBy: draft.sortBy,
    sortDir: draft.sortDir,
    ...(cap === "" ? {} : { minMarketCap: Number(cap) }),
    columns: SCREEN_COLUMNS.filter((c) => draft.columns.includes(c)),
    horizons: { refund1d: "1D", refund5d: "5D" },
  };
  return isValidRecipe(candidate) ? candidate : null;
}

const userKeyOf = () => {
  const user = useAuthStore.getState().user;
  return user ? `${user.id}|${user.role}` : null;
};

export interface ScreenerProps {
  market?: string;
  className?: string;
}

export function Screener({ market = "MC", className = "" }: ScreenerProps) {
  const userId = useAuthStore((s) => s.user?.id ?? null);
  const role = useAuthStore((s) => s.user?.role ?? null);
  return (
    <ScreenerView
      key={`${userId ?? ""}|${role ?? ""}`}
      market={market}
      className={className}
      userId={userId}
      role={role}
    />
  );
}

type SavedState = { status: "ok"; screens: SavedScreen[] } | { status: "issue"; issue: SavedScreensIssue };

function ScreenerView({
  market,
  className,
  userId,
  role,
}: {
  market: string;
  className: string;
  userId: string | null;
  role: string | null;
}) {
  const t = useT();
  const initial = useMemo<ScreenRecipe>(() => {
    const upper = market.toUpperCase();
    const exchange = (SCREEN_EXCHANGES as readonly string[]).includes(upper)
      ? (upper as ScreenExchange)
      : "MC";
    return { ...DEFAULT_RECIPE, exchange };
  }, [market]);
  const [draft, setDraft] = useState<Draft>(() => draftOf(initial));
  const [screen, setScreen] = useState<ScreenState>({ status: "loading", recipe: initial });
  const [formError, setFormError] = useState<string | null>(null);
  const [queryStatus, setQueryStatus] = useState<string | null>(null);
  const [sampleStatus, setSampleStatus] = useState<string | null>(null);
  const [saved, setSaved] = useState<SavedState>({ status: "ok", screens: [] });
  const [savedMessage, setSavedMessage] = useState<string | null>(null);
  const [name, setName] = useState("");
  const mounted = useRef(true);
  const importGeneration = useRef(0);
  const fileInput = useRef<HTMLInputElement>(null);
  const canSave = userId !== null && role !== "GUEST";

  const runner = useMemo(
    () =>
      createScreenRunner({
        fetch: (recipe) => fetchScreener((path) => apiClient.get(path), recipe),
        captureGuard: () => captureSessionGuard(),
        currentUser: userKeyOf,
        onState: setScreen,
        now: Date.now,
      }),
    [],
  );

  const run = useCallback(
    (recipe: ScreenRecipe) => {
      setSampleStatus(null);
      void runner.run(recipe);
    },
    [runner],
  );

  useEffect(() => {
    mounted.current = true;
    run(initial);
    return () => {
      mounted.current = false;
      runner.dispose();
    };
  }, [initial, run, runner]);

  const reread = useCallback(() => {
    if (!canSave || userId === null) return;
    const result = savedScreens.read(userId);
    setSaved(
      result.ok ? { status: "ok", screens: result.screens } : { status: "issue", issue: result.issue },
    );
  }, [canSave, userId]);

  useEffect(() => {
    reread();
    if (!canSave || userId === null) return;
    const key = savedScreensKey(userId);
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === key) reread();
    };
    window.addEventListener("storage", onStorage);
    return () => window.removeEventListener("storage", onStorage);
  }, [reread, canSave, userId]);

  const boundsMessage = t("dashboard.screener.saved.bounds");
  const invalidMessage = t("dashboard.screener.invalidDraft");

  /** Applies a change to the saved list; true once it is written. */
  const change = async (update: SavedScreensChange): Promise<boolean> => {
    if (userId === null) return false;
    const result = await savedScreens.change(userId, update);
    if (!mounted.current) return false;
    if (result.ok) {
      setSaved({ status: "ok", screens: result.screens });
      setSavedMessage(null);
    } else if (result.issue === "limit") setSavedMessage(boundsMessage);
    else setSaved({ status: "issue", issue: result.issue });
    return result.ok;
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const recipe = recipeOf(draft);
    if (!recipe) {
      setFormError(invalidMessage);
      return;
    }
    setFormError(null);
    run(recipe);
  };

  const save = () => {
    const recipe = recipeOf(draft);
    if (!recipe) {
      setSavedMessage(invalidMessage);
      return;
    }
    const trimmed = name.trim();
    if (trimmed === "" || trimmed.length > MAX_SCREEN_NAME_CHARS) {
      setSavedMessage(boundsMessage);
      return;
    }
    void change({ kind: "add", screen: { id: crypto.randomUUID(), name: trimmed, recipe } }).then(
      (written) => {
        // A refused save keeps the typed name so the user can retry.
        if (written) setName("");
      },
    );
  };

  const exportQuery = () => {
    try {
      if (screen.status === "ready") screen.guard();
      downloadJsonText(QUERY_FILE_NAME, queryFileText(canonicalRecipe(screen.recipe)));
      setQueryStatus(t("dashboard.screener.query.exported"));
    } catch {
      setQueryStatus(t("dashboard.screener.query.exportFailed"));
    }
  };

  const pickFile = () => {
    importGeneration.current += 1;
    fileInput.current?.click();
  };

  const onFile = async (file: File | undefined) => {
    if (!file) return;
    const own = importGeneration.current;
    const outcome = await importQueryFile(file, () => mounted.current && own === importGeneration.current);
    if (outcome.kind === "superseded") return;
    if (outcome.kind === "unreadable") setQueryStatus(t("dashboard.screener.query.unreadable"));
    else if (outcome.kind === "invalid") setQueryStatus(t("dashboard.screener.query.invalidFile"));
    else {
      setDraft(draftOf(outcome.recipe));
      setQueryStatus(t("dashboard.screener.query.imported"));
    }
  };

  const exportSample = () => {
    if (screen.status !== "ready") return;
    try {
      screen.guard();
      const text = sampleFileText({
        recipe: screen.recipe,
        rows: screen.rows,
        availability: screen.availability,
        receivedAt: screen.receivedAt,
        exportedAt: Date.now(),
      });
      downloadJsonText(SAMPLE_FILE_NAME, text);
      setSampleStatus(t("dashboard.screener.sample.exported"));
    } catch {
      setSampleStatus(t("dashboard.screener.sample.exportFailed"));
    }
  };

  const toggleColumn = (column: ScreenColumn) =>
    setDraft((d) => ({
      ...d,
      columns: d.columns.includes(column) ? d.columns.filter((c) => c !== column) : [...d.columns, column],
    }));

  const applied = screen.recipe;
  const sortLabel = `${t(SORT_LABEL[applied.sortBy])} ${t(applied.sortDir === "asc" ? "dashboard.screener.asc" : "dashboard.screener.desc")}`;

  return (
    <div
      data-testid="screener"
      className={`flex h-full flex-col gap-2 overflow-y-auto p-2 text-xs text-zinc-300 ${className}`}
    >
      <form
        onSubmit={submit}
        className="flex flex-wrap items-end gap-2"
        aria-label={t("dashboard.screener.form")}
      >
        <label className="flex flex-col gap-0.5">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.exchange")}</span>
          <select
            value={draft.exchange}
            onChange={(e) => setDraft((d) => ({ ...d, exchange: e.target.value as ScreenExchange }))}
            className="rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          >
            {SCREEN_EXCHANGES.map((x) => (
              <option key={x} value={x}>
                {x}
              </option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-0.5">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.rowLimit")}</span>
          <input
            type="number"
            min={1}
            max={MAX_SCREEN_LIMIT}
            step={1}
            value={draft.limit}
            onChange={(e) => setDraft((d) => ({ ...d, limit: e.target.value }))}
            className="w-16 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          />
        </label>
        <label className="flex flex-col gap-0.5">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.capAbove")}</span>
          <input
            type="text"
            inputMode="decimal"
            value={draft.cap}
            onChange={(e) => setDraft((d) => ({ ...d, cap: e.target.value }))}
            className="w-24 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          />
        </label>
        <label className="flex flex-col gap-0.5">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.sort")}</span>
          <select
            value={draft.sortBy}
            onChange={(e) => setDraft((d) => ({ ...d, sortBy: e.target.value as ScreenSort }))}
            className="rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          >
            {SCREEN_SORTS.map((s) => (
              <option key={s} value={s}>
                {t(SORT_LABEL[s])}
              </option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-0.5">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.direction")}</span>
          <select
            value={draft.sortDir}
            onChange={(e) => setDraft((d) => ({ ...d, sortDir: e.target.value as "asc" | "desc" }))}
            className="rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          >
            <option value="asc">{t("dashboard.screener.asc")}</option>
            <option value="desc">{t("dashboard.screener.desc")}</option>
          </select>
        </label>
        <fieldset className="flex items-center gap-2">
          <legend className="text-[10px] text-zinc-500">{t("dashboard.screener.columns")}</legend>
          {SCREEN_COLUMNS.map((c) => (
            <label key={c} className="flex items-center gap-1">
              <input type="checkbox" checked={draft.columns.includes(c)} onChange={() => toggleColumn(c)} />
              {t(COLUMN_LABEL[c])}
            </label>
          ))}
        </fieldset>
        <button
          type="submit"
          className="rounded bg-amber-500/20 px-2 py-1 text-amber-200 hover:bg-amber-500/30"
        >
          {t("dashboard.screener.run")}
        </button>
      </form>
      {formError ? (
        <p role="alert" className="text-rose-300">
          {formError}
        </p>
      ) : null}

      <div className="flex flex-wrap items-center gap-2">
        <button
          type="button"
          onClick={exportQuery}
          className="rounded border border-zinc-700 px-2 py-0.5 hover:border-zinc-500"
        >
          {t("dashboard.screener.query.export")}
        </button>
        <button
          type="button"
          onClick={pickFile}
          className="rounded border border-zinc-700 px-2 py-0.5 hover:border-zinc-500"
        >
          {t("dashboard.screener.query.import")}
        </button>
        <input
          ref={fileInput}
          type="file"
          accept="application/json,.json"
          hidden
          data-testid="screener-import-input"
          onChange={(e) => {
            const file = e.target.files?.[0];
            e.target.value = "";
            void onFile(file);
          }}
        />
        <button
          type="button"
          onClick={exportSample}
          disabled={screen.status !== "ready" || screen.availability === "unavailable"}
          className="rounded border border-zinc-700 px-2 py-0.5 hover:border-zinc-500 disabled:opacity-40"
        >
          {t("dashboard.screener.sample.export")}
        </button>
        {queryStatus ? <output data-testid="screener-query-status">{queryStatus}</output> : null}
        {sampleStatus ? <output data-testid="screener-sample-status">{sampleStatus}</output> : null}
      </div>

      <SavedRecipes
        canSave={canSave}
        saved={saved}
        message={savedMessage}
        name={name}
        onName={setName}
        onSave={save}
        onRun={(screenEntry) => {
          setDraft(draftOf(screenEntry.recipe));
          run(screenEntry.recipe);
        }}
        onDelete={(id) => void change({ kind: "delete", id })}
        onClear={() => void change({ kind: "clear-invalid" })}
      />

      <div
        className="flex flex-wrap items-center gap-1 text-[11px] text-zinc-400"
        data-testid="screener-applied"
      >
        <span className="text-zinc-500">{t("dashboard.screener.applied")}:</span>
        <span>{applied.exchange}</span>
        <span>
          · {t("dashboard.screener.rowLimit")} {applied.limit}
        </span>
        <span>· {sortLabel}</span>
        <span>
          · {t("dashboard.screener.capAbove")} {applied.minMarketCap ?? "—"}
        </span>
        <button
          type="button"
          onClick={() => run(applied)}
          className="ml-1 rounded border border-zinc-700 px-1.5 hover:border-zinc-500"
        >
          {t("dashboard.screener.runAgain")}
        </button>
      </div>

      <Result screen={screen} onRetry={() => run(applied)} />
    </div>
  );
}

function SavedRecipes(props: {
  canSave: boolean;
  saved: SavedState;
  message: string | null;
  name: string;
  onName: (name: string) => void;
  onSave: () => void;
  onRun: (screen: SavedScreen) => void;
  onDelete: (id: string) => void;
  onClear: () => void;
}) {
  const t = useT();
  if (!props.canSave) return <p className="text-zinc-500">{t("dashboard.screener.saved.guestHint")}</p>;
  const { saved } = props;
  return (
    <section className="flex flex-col gap-1" aria-label={t("dashboard.screener.saved.title")}>
      <div className="flex items-center gap-2">
        <label className="flex items-center gap-1">
          <span className="text-[10px] text-zinc-500">{t("dashboard.screener.saved.name")}</span>
          <input
            value={props.name}
            maxLength={MAX_SCREEN_NAME_CHARS}
            onChange={(e) => props.onName(e.target.value)}
            className="w-40 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5"
          />
        </label>
        <button
          type="button"
          onClick={props.onSave}
          disabled={saved.status !== "ok"}
          className="rounded border border-zinc-700 px-2 py-0.5 hover:border-zinc-500 disabled:opacity-40"
        >
          {t("dashboard.screener.saved.save")}
        </button>
      </div>
      <p className="text-[10px] text-zinc-500">{t("dashboard.screener.saved.scope")}</p>
      {saved.status === "issue" ? (
        <p role="alert" className="flex items-center gap-2 text-rose-300">
          {saved.issue === "corrupt"
            ? t("dashboard.screener.saved.corrupt")
            : t("dashboard.screener.saved.storage")}
          {saved.issue === "corrupt" ? (
            <button
              type="button"
              onClick={props.onClear}
              className="rounded border border-rose-500/40 px-1.5"
            >
              {t("dashboard.screener.saved.clear")}
            </button>
          ) : null}
        </p>
      ) : null}
      {props.message ? (
        <p role="alert" className="text-rose-300">
          {props.message}
        </p>
      ) : null}
      {saved.status === "ok" && saved.screens.length > 0 ? (
        <ul className="flex flex-col gap-0.5" data-testid="screener-saved-list">
          {saved.screens.map((entry) => (
            <li key={entry.id} className="flex items-center gap-2">
              <span className="truncate text-zinc-200">{entry.name}</span>
              <button
                type="button"
                onClick={() => props.onRun(entry)}
                className="text-amber-300 hover:underline"
              >
                {t("dashboard.screener.runAgain")}
              </button>
              <button
                type="button"
                onClick={() => props.onDelete(entry.id)}
                className="text-zinc-500 hover:text-rose-300"
              >
                {t("dashboard.screener.saved.delete")}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </section>
  );
}

function horizonLabel(columns: readonly ScreenColumn[]): string | null {
  const one = columns.includes("refund1d");
  const five = columns.includes("refund5d");
  if (one && five) return "1D/5D";
  if (one) return "1D";
  return five ? "5D" : null;
}

function Result({ screen, onRetry }: { screen: ScreenState; onRetry: () => void }) {
  const t = useT();
  if (screen.status === "loading")
    return <p data-testid="screener-loading">{t("dashboard.screener.loading")}</p>;
  if (screen.status === "failed")
    return <ErrorRetry onRetry={onRetry} error={screen.error} testId="screener-error" />;
  const columns =
    screen.recipe.columns.length > 0 ? SCREEN_COLUMNS.filter((c) => screen.recipe.columns.includes(c)) : [];
  const withCap = columns.includes("marketCap");
  const horizon = horizonLabel(columns.filter((c) => RETURN_COLUMNS.includes(c)));
  const count = screen.rows.length;
  return (
    <div className="flex flex-col gap-1" data-testid="screener-result">
      <p className="text-[11px] text-zinc-400">
        {count} {t(count === 1 ? "dashboard.screener.rowReturned" : "dashboard.screener.rowsReturned")} ·{" "}
        {t("dashboard.screener.received")}: {new Date(screen.receivedAt).toLocaleString()},{" "}
        {t("dashboard.screener.receiptNotMarket")}
      </p>
      {screen.availability === "unavailable" ? (
        <p className="text-amber-300">{t("dashboard.screener.unavailable")}</p>
      ) : null}
      {count === 0 ? <p className="text-zinc-500">{t("dashboard.screener.noRows")}</p> : null}
      <details className="text-[10px] text-zinc-500">
        <summary>
          {t("dashboard.screener.note.title")}
          {withCap ? ` · ${t("dashboard.screener.note.capDate")}` : ""}
        </summary>
        <p>{t("dashboard.screener.note.coverage")}</p>
        <p>{t("dashboard.screener.note.currency")}</p>
        <p>{t("dashboard.screener.note.receipt")}</p>
        <p>{t("dashboard.screener.note.current")}</p>
      </details>
      {count > 0 ? (
        <table className="w-full text-[11px]" data-testid="screener-table">
          <thead>
            <tr className="text-left text-zinc-500">
              <th className="py-0.5 font-normal">{t("dashboard.screener.col.symbol")}</th>
              {columns.map((c) => (
                <th key={c} className="py-0.5 text-right font-normal">
                  {t(COLUMN_LABEL[c])}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {screen.rows.map((row) => (
              <ResultRow key={`${row.code}|${row.exchange}`} row={row} columns={columns} horizon={horizon} />
            ))}
          </tbody>
        </table>
      ) : null}
    </div>
  );
}

function ResultRow({
  row,
  columns,
  horizon,
}: {
  row: ScreenRow;
  columns: readonly ScreenColumn[];
  horizon: string | null;
}) {
  const t = useT();
  const symbol = listingSymbolOf(row);
  return (
    <tr className="border-t border-zinc-800 align-top" data-testid="screener-row">
      <td className="py-0.5">
        <button
          type="button"
          className="font-semibold text-zinc-100 hover:text-amber-300"
          onClick={() =>
            useLayoutStore.getState().openAssetTab({ symbol, name: row.name || symbol, type: "STOCK" })
          }
        >
          {symbol}
        </button>
        <div className="text-[10px] text-zinc-500">{row.name}</div>
        {horizon ? (
          <div className="text-[10px] text-zinc-600">
            {horizon}{" "}
            {row.pricePerformanceDate
              ? `${t("dashboard.screener.through")} ${row.pricePerformanceDate}`
              : t("dashboard.screener.noEndDate")}
          </div>
        ) : null}
        {columns.includes("marketCap") && row.marketCap !== null && row.currencySymbol === null ? (
          <div className="text-[10px] text-zinc-600">{t("dashboard.screener.noCurrency")}</div>
        ) : null}
      </td>
      {columns.map((c) => {
        const value = row[c];
        let text = "—";
        let tone = "text-zinc-300";
        if (value !== null) {
          if (c === "marketCap")
            text = `${formatCompactLarge(value)}${row.currencySymbol ? ` ${row.currencySymbol}` : ""}`;
          // Returns carry their sign; a yield is never negative, so it reads unsigned.
          else text = formatPercentValue(value, getLocale(), c !== "dividendYield");
          if (RETURN_COLUMNS.includes(c)) tone = value >= 0 ? "text-emerald-300" : "text-rose-300";
        }
        return (
          <td key={c} className={`py-0.5 text-right tabular-nums ${tone}`}>
            {text}
          </td>
        );
      })}
    </tr>
  );
}
