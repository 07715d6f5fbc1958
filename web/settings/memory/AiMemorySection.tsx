// "Memory": the facts the assistant keeps about the user, listed, filtered and forgotten. The list
// changes only after the service confirmed a delete.
import { Brain, Loader2, Trash2, X } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../../foundation/errors";
import { useLocalized } from "../../foundation/i18n";
import { ErrorRetry, Modal } from "../../foundation/ui";
import { analyticsMaskProps } from "../../telemetry/product";
import {
  deleteMatching,
  factMatches,
  isFilterActive,
  MEMORY_CATEGORIES,
  type MemoryCategory,
  symbolQuery,
} from "./forgetPlan";
import { memoryFactsApi } from "./index";
import type { MemoryFact, MemoryFactsApi } from "./memoryFactsApi";
import { settlePendingMemoryForget, usePendingMemoryForget } from "./pendingForget";

type Texts = { en: string; es: string; de: string; fr: string };

const CATEGORY_LABEL: Readonly<Record<MemoryCategory, Texts>> = {
  all: { en: "All", es: "Todos", de: "Alle", fr: "Tous" },
  preferences: { en: "Preferences", es: "Preferencias", de: "Vorlieben", fr: "Préférences" },
  positions: { en: "Positions", es: "Posiciones", de: "Positionen", fr: "Positions" },
  goals: { en: "Goals", es: "Objetivos", de: "Ziele", fr: "Objectifs" },
  insights: { en: "Insights", es: "Ideas", de: "Einschätzungen", fr: "Analyses" },
};

const BADGE: Readonly<Record<string, string>> = {
  position: "bg-emerald-500/15 text-emerald-400",
  goal: "bg-sky-500/15 text-sky-400",
  preference: "bg-purple-500/15 text-purple-400",
  opinion: "bg-amber-500/15 text-amber-400",
  decision: "bg-amber-500/15 text-amber-400",
  context: "bg-zinc-800 text-zinc-400",
};

const TEXT = {
  heading: { en: "Memory", es: "Memoria", de: "Gedächtnis", fr: "Mémoire" },
  of: { en: "of", es: "de", de: "von", fr: "sur" },
  fact: { en: "fact", es: "dato", de: "Fakt", fr: "fait" },
  facts: { en: "facts", es: "datos", de: "Fakten", fr: "faits" },
  forgetAll: { en: "Forget all", es: "Olvidar todo", de: "Alles vergessen", fr: "Tout oublier" },
  intro: {
    en: "The AI remembers facts you mention in chat (positions, goals, preferences) to personalize answers. You control everything.",
    es: "La IA recuerda datos que mencionas en el chat (posiciones, objetivos, preferencias) para personalizar sus respuestas. Tú lo controlas todo.",
    de: "Die KI merkt sich Fakten, die du im Chat erwähnst (Positionen, Ziele, Vorlieben), um Antworten zu personalisieren. Du behältst die volle Kontrolle.",
    fr: "L’IA retient les faits que vous mentionnez dans le chat (positions, objectifs, préférences) pour personnaliser ses réponses. Vous gardez le contrôle.",
  },
  placeholder: {
    en: "Filter by symbol (e.g. AAPL, MSFT)…",
    es: "Filtrar por símbolo (p. ej. AAPL, MSFT)…",
    de: "Nach Symbol filtern (z. B. AAPL, MSFT)…",
    fr: "Filtrer par symbole (p. ex. AAPL, MSFT)…",
  },
  clearSearch: { en: "Clear search", es: "Borrar búsqueda", de: "Suche löschen", fr: "Effacer la recherche" },
  delete: { en: "Delete", es: "Eliminar", de: "Löschen", fr: "Supprimer" },
  matching: { en: "matching", es: "coincidentes", de: "passende", fr: "correspondants" },
  forgetOne: {
    en: "Forget this fact",
    es: "Olvidar este dato",
    de: "Diesen Fakt vergessen",
    fr: "Oublier ce fait",
  },
  noFacts: {
    en: "No facts stored yet.",
    es: "Aún no hay datos guardados.",
    de: "Noch keine Fakten gespeichert.",
    fr: "Aucun fait enregistré pour l’instant.",
  },
  remembers: {
    en: "The AI will remember what you mention in chat — like",
    es: "La IA recordará lo que menciones en el chat — como",
    de: "Die KI merkt sich, was du im Chat erwähnst — etwa",
    fr: "L’IA retiendra ce que vous mentionnez dans le chat — comme",
  },
  example1: { en: "I hold AAPL", es: "Tengo AAPL", de: "Ich halte AAPL", fr: "Je détiens AAPL" },
  example2: {
    en: "I'm long-term focused",
    es: "Invierto a largo plazo",
    de: "Ich denke langfristig",
    fr: "J’investis à long terme",
  },
  or: { en: "or", es: "o", de: "oder", fr: "ou" },
  noMatch: {
    en: "No facts match your filter.",
    es: "Ningún dato coincide con tu filtro.",
    de: "Keine Fakten passen zu deinem Filter.",
    fr: "Aucun fait ne correspond à votre filtre.",
  },
  tryClearing: {
    en: "Try clearing the symbol search or selecting",
    es: "Prueba a borrar la búsqueda de símbolo o a seleccionar",
    de: "Lösche die Symbolsuche oder wähle",
    fr: "Essayez d’effacer la recherche de symbole ou de sélectionner",
  },
  forgetEverything: {
    en: "Forget everything?",
    es: "¿Olvidarlo todo?",
    de: "Alles vergessen?",
    fr: "Tout oublier ?",
  },
  thisWill: { en: "This will", es: "Esto", de: "Damit werden", fr: "Cela va" },
  permanently: {
    en: "permanently delete",
    es: "eliminará de forma permanente",
    de: "dauerhaft gelöscht:",
    fr: "supprimer définitivement",
  },
  allWord: { en: "all", es: "los", de: "alle", fr: "les" },
  remembered: {
    en: "the AI has remembered about you. The AI will start fresh in your next conversation.",
    es: "que la IA ha recordado sobre ti. La IA empezará de cero en tu próxima conversación.",
    de: ", die sich die KI über dich gemerkt hat. Die KI beginnt im nächsten Gespräch neu.",
    fr: "que l’IA a retenus à votre sujet. L’IA repartira de zéro lors de votre prochaine conversation.",
  },
  deleteMatching: {
    en: "Delete matching facts?",
    es: "¿Eliminar los datos coincidentes?",
    de: "Passende Fakten löschen?",
    fr: "Supprimer les faits correspondants ?",
  },
  matchingColon: { en: "matching:", es: "que coinciden con:", de: "passend zu:", fr: "correspondant à :" },
  category: { en: "Category:", es: "Categoría:", de: "Kategorie:", fr: "Catégorie :" },
  symbol: { en: "Symbol:", es: "Símbolo:", de: "Symbol:", fr: "Symbole :" },
  cancel: { en: "Cancel", es: "Cancelar", de: "Abbrechen", fr: "Annuler" },
  deleteFailed: {
    en: "Failed to delete fact",
    es: "No se pudo eliminar el dato",
    de: "Fakt konnte nicht gelöscht werden",
    fr: "Impossible de supprimer le fait",
  },
  clearFailed: {
    en: "Failed to clear memory",
    es: "No se pudo borrar la memoria",
    de: "Gedächtnis konnte nicht geleert werden",
    fr: "Impossible d’effacer la mémoire",
  },
  matchFailed: {
    en: "Failed to delete matching facts",
    es: "No se pudieron eliminar los datos coincidentes",
    de: "Passende Fakten konnten nicht gelöscht werden",
    fr: "Impossible de supprimer les faits correspondants",
  },
  deleted: { en: "Deleted", es: "Eliminados", de: "Gelöscht:", fr: "Supprimés :" },
  partial: {
    en: "matching facts. Some upstream failures occurred — try again to retry.",
    es: "datos coincidentes. Hubo fallos en el servicio — inténtalo de nuevo.",
    de: "passenden Fakten. Einige Löschungen sind fehlgeschlagen — versuche es erneut.",
    fr: "faits correspondants. Certaines suppressions ont échoué — réessayez.",
  },
} as const;

export function AiMemorySection({ api = memoryFactsApi }: { api?: MemoryFactsApi }) {
  const { L } = useLocalized();
  const [facts, setFacts] = useState<MemoryFact[]>([]);
  const [loading, setLoading] = useState(true);
  const [loadError, setLoadError] = useState<unknown>(null);
  const [actionError, setActionError] = useState<string | null>(null);
  const [category, setCategory] = useState<MemoryCategory>("all");
  const [symbolField, setSymbolField] = useState("");
  const [confirmAll, setConfirmAll] = useState(false);
  const [confirmMatching, setConfirmMatching] = useState(false);
  const [deletingId, setDeletingId] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  // A failed confirmed delete shows inside its dialog, which stays open for a retry.
  const [dialogError, setDialogError] = useState<string | null>(null);
  // A forget request stays pending until the list is there, so the confirmation counts right; it is
  // taken only when acted on, never while rendering (a render may be thrown away).
  const request = usePendingMemoryForget((state) => state.request);
  const alive = useRef(true);

  const load = useCallback(async () => {
    setActionError(null);
    setLoadError(null);
    setLoading(true);
    try {
      const { facts: list } = await api.fetchMemoryFacts();
      if (alive.current) setFacts(list);
    } catch (failure) {
      if (alive.current) setLoadError(failure);
    } finally {
      if (alive.current) setLoading(false);
    }
  }, [api]);

  useEffect(() => {
    alive.current = true;
    void load();
    return () => {
      alive.current = false;
    };
  }, [load]);

  // A dialog opens without an error: the one shown belonged to an earlier attempt.
  const openAll = useCallback(() => {
    setDialogError(null);
    setConfirmAll(true);
  }, []);
  const openMatching = useCallback(() => {
    setDialogError(null);
    setConfirmMatching(true);
  }, []);

  useEffect(() => {
    if (!request || loading) return;
    settlePendingMemoryForget(request);
    if ("all" in request) {
      openAll();
      return;
    }
    const q = symbolQuery(request.symbol);
    if (q === "") return;
    setCategory("all");
    setSymbolField(q);
    openMatching();
  }, [request, loading, openAll, openMatching]);

  const q = symbolQuery(symbolField);
  const filterActive = isFilterActive(category, q);
  const shown = facts.filter((fact) => factMatches(fact, category, q));
  const factWord = (n: number) => L(n === 1 ? TEXT.fact : TEXT.facts);
  // Each dialog closes only itself: a closed one may still be asked to close.
  const closeAll = () => {
    setConfirmAll(false);
    setDialogError(null);
  };
  const closeMatching = () => {
    setConfirmMatching(false);
    setDialogError(null);
  };

  const forgetOne = async (id: string) => {
    setDeletingId(id);
    setActionError(null);
    try {
      await api.deleteMemoryFact(id);
      if (alive.current) setFacts((list) => list.filter((f) => f.id !== id));
    } catch (failure) {
      if (alive.current) setActionError(errorMessage(failure, L(TEXT.deleteFailed)));
    } finally {
      if (alive.current) setDeletingId(null);
    }
  };

  const forgetAll = async () => {
    setBusy(true);
    setActionError(null);
    setDialogError(null);
    try {
      await api.clearMemoryFacts();
      if (!alive.current) return;
      setFacts([]);
      closeAll();
    } catch (failure) {
      if (alive.current) setDialogError(errorMessage(failure, L(TEXT.clearFailed)));
    } finally {
      if (alive.current) setBusy(false);
    }
  };

  const forgetMatching = async () => {
    setBusy(true);
    setActionError(null);
    setDialogError(null);
    try {
      const { deleted, attempted } = await deleteMatching(api, category, q);
      if (!alive.current) return;
      await load();
      closeMatching();
      if (deleted < attempted) {
        setActionError(`${L(TEXT.deleted)} ${deleted} ${L(TEXT.of)} ${attempted} ${L(TEXT.partial)}`);
      }
    } catch (failure) {
      if (alive.current) setDialogError(errorMessage(failure, L(TEXT.matchFailed)));
    } finally {
      if (alive.current) setBusy(false);
    }
  };

  const pill = (active: boolean) =>
    `rounded-full border px-2.5 py-0.5 text-xs ${
      active
        ? "border-[#d4a847] bg-[#d4a847]/15 text-[#d4a847]"
        : "border-zinc-700 text-zinc-400 hover:bg-zinc-800"
    }`;

  return (
    <section data-testid="settings-memory" className="flex flex-col gap-3 border-t border-zinc-800 pt-5">
      <div className="flex items-center gap-2">
        <h2 className="flex items-center gap-2 text-sm font-semibold text-zinc-100">
          <Brain className="h-4 w-4 text-[#d4a847]" aria-hidden="true" />
          {L(TEXT.heading)}
        </h2>
        {!loading && !loadError && (
          <span data-testid="memory-count" className="text-xs text-zinc-500">
            {filterActive
              ? `${shown.length} ${L(TEXT.of)} ${facts.length} ${factWord(facts.length)}`
              : `${facts.length} ${factWord(facts.length)}`}
          </span>
        )}
        {facts.length > 0 && (
          <button
            type="button"
            onClick={openAll}
            className="ml-auto rounded border border-zinc-700 px-2.5 py-1 text-xs text-red-400 hover:bg-zinc-800"
          >
            {L(TEXT.forgetAll)}
          </button>
        )}
      </div>
      <p className="text-xs text-zinc-400">{L(TEXT.intro)}</p>
      {facts.length > 0 && (
        <div className="flex flex-col gap-2">
          <div className="flex flex-wrap gap-1.5">
            {MEMORY_CATEGORIES.map(({ key }) => (
              <button
                key={key}
                type="button"
                aria-pressed={category === key}
                onClick={() => setCategory(key)}
                className={pill(category === key)}
              >
                {L(CATEGORY_LABEL[key])}
              </button>
            ))}
          </div>
          <div className="flex items-center gap-2">
            <div className="relative flex-1">
              <input
                type="text"
                value={symbolField}
                onChange={(event) => setSymbolField(event.target.value)}
                placeholder={L(TEXT.placeholder)}
                aria-label={L(TEXT.placeholder)}
                className="w-full rounded border border-zinc-700 bg-zinc-950 px-2 py-1 pr-7 text-sm text-zinc-100"
              />
              {symbolField !== "" && (
                <button
                  type="button"
                  title={L(TEXT.clearSearch)}
                  aria-label={L(TEXT.clearSearch)}
                  onClick={() => setSymbolField("")}
                  className="absolute top-1/2 right-1.5 -translate-y-1/2 text-zinc-500 hover:text-zinc-200"
                >
                  <X className="h-3.5 w-3.5" aria-hidden="true" />
                </button>
              )}
            </div>
            {filterActive && shown.length > 0 && (
              <button
                type="button"
                data-testid="memory-delete-matching"
                onClick={openMatching}
                className="rounded border border-red-900 px-2.5 py-1 text-xs text-red-400 hover:bg-red-950"
              >
                {L(TEXT.delete)} {shown.length} {L(TEXT.matching)} {factWord(shown.length)}
              </button>
            )}
          </div>
        </div>
      )}
      {loading ? (
        <Loader2 className="h-4 w-4 animate-spin text-zinc-500" aria-hidden="true" />
      ) : loadError ? (
        <ErrorRetry error={loadError} onRetry={() => void load()} />
      ) : (
        <>
          {actionError && (
            <p role="alert" className="text-xs text-red-400">
              {actionError}
            </p>
          )}
          {facts.length === 0 ? (
            <div className="text-sm text-zinc-400">
              <p>{L(TEXT.noFacts)}</p>
              <p className="text-xs text-zinc-500">
                {L(TEXT.remembers)} “{L(TEXT.example1)}” {L(TEXT.or)} “{L(TEXT.example2)}”.
              </p>
            </div>
          ) : shown.length === 0 ? (
            <div className="text-sm text-zinc-400">
              <p>{L(TEXT.noMatch)}</p>
              <p className="text-xs text-zinc-500">
                {L(TEXT.tryClearing)} “{L(CATEGORY_LABEL.all)}”.
              </p>
            </div>
          ) : (
            <ul
              {...analyticsMaskProps(
                "flex flex-col divide-y divide-zinc-800 rounded-lg border border-zinc-800",
              )}
            >
              {shown.map((fact) => (
                <li key={fact.id} data-testid="memory-fact" className="flex items-start gap-2 px-3 py-2">
                  <div className="flex min-w-0 flex-1 flex-col gap-1">
                    <div className="flex items-center gap-2">
                      <span
                        className={`rounded px-1.5 text-[10px] ${BADGE[fact.type] ?? "bg-zinc-800 text-zinc-300"}`}
                      >
                        {fact.type.replaceAll("_", " ")}
                      </span>
                      {fact.recordedAt && (
                        <span className="text-[10px] text-zinc-500">{fact.recordedAt.slice(0, 10)}</span>
                      )}
                    </div>
                    <p className="text-sm text-zinc-200">{fact.content}</p>
                    {fact.symbols.length > 0 && (
                      <div className="flex flex-wrap gap-1">
                        {fact.symbols.map((symbol) => (
                          <span key={symbol} className="rounded bg-zinc-800 px-1.5 text-[10px] text-zinc-300">
                            {symbol}
                          </span>
                        ))}
                      </div>
                    )}
                  </div>
                  <button
                    type="button"
                    title={L(TEXT.forgetOne)}
                    aria-label={L(TEXT.forgetOne)}
                    disabled={deletingId === fact.id}
                    onClick={() => void forgetOne(fact.id)}
                    className="rounded p-1 text-zinc-500 hover:bg-zinc-800 hover:text-red-400"
                  >
                    {deletingId === fact.id ? (
                      <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />
                    ) : (
                      <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
                    )}
                  </button>
                </li>
              ))}
            </ul>
          )}
        </>
      )}
      <Modal
        open={confirmAll}
        onClose={() => !busy && closeAll()}
        title={L(TEXT.forgetEverything)}
        size="sm"
        testId="memory-forget-all-confirm"
      >
        <div className="flex flex-col gap-4 p-4 text-sm text-zinc-300">
          <p>
            {L(TEXT.thisWill)} <strong className="text-red-400">{L(TEXT.permanently)}</strong>{" "}
            {L(TEXT.allWord)} {facts.length} {factWord(facts.length)} {L(TEXT.remembered)}
          </p>
          <ConfirmButtons
            busy={busy}
            cancel={L(TEXT.cancel)}
            confirm={L(TEXT.forgetAll)}
            error={dialogError}
            onCancel={closeAll}
            onConfirm={() => void forgetAll()}
          />
        </div>
      </Modal>
      <Modal
        open={confirmMatching}
        onClose={() => !busy && closeMatching()}
        title={L(TEXT.deleteMatching)}
        size="sm"
        testId="memory-delete-matching-confirm"
      >
        <div className="flex flex-col gap-3 p-4 text-sm text-zinc-300">
          <p>
            {L(TEXT.thisWill)} <strong className="text-red-400">{L(TEXT.permanently)}</strong> {shown.length}{" "}
            {factWord(shown.length)} {L(TEXT.matchingColon)}
          </p>
          <ul {...analyticsMaskProps("text-xs text-zinc-400")}>
            {category !== "all" && (
              <li>
                {L(TEXT.category)} {L(CATEGORY_LABEL[category])}
              </li>
            )}
            {q !== "" && (
              <li>
                {L(TEXT.symbol)} {q}
              </li>
            )}
          </ul>
          <ConfirmButtons
            busy={busy}
            cancel={L(TEXT.cancel)}
            confirm={`${L(TEXT.delete)} ${shown.length}`}
            error={dialogError}
            onCancel={closeMatching}
            onConfirm={() => void forgetMatching()}
          />
        </div>
      </Modal>
    </section>
  );
}

function ConfirmButtons(props: {
  busy: boolean;
  cancel: string;
  confirm: string;
  error: string | null;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <>
      {props.error && (
        <p role="alert" className="text-xs text-red-400">
          {props.error}
        </p>
      )}
      <div className="flex justify-end gap-2">
        <button
          type="button"
          disabled={props.busy}
          onClick={props.onCancel}
          className="rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-200 hover:bg-zinc-800 disabled:opacity-50"
        >
          {props.cancel}
        </button>
        <button
          type="button"
          disabled={props.busy}
          onClick={props.onConfirm}
          className="inline-flex items-center gap-1.5 rounded bg-red-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-red-500 disabled:opacity-50"
        >
          {props.busy && <Loader2 className="h-3.5 w-3.5 animate-spin" aria-hidden="true" />}
          {props.confirm}
        </button>
      </div>
    </>
  );
}
