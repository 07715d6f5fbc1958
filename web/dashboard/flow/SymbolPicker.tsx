// The symbol of a single-symbol widget: the default watchlist's first stock (else SPY), a pick from
// the watchlist, a typed symbol, or the command palette's focus event; each switch loads anew.
import { type ReactNode, useCallback, useEffect, useRef, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { fetchDefaultWatchlist } from "../../watchlists";
import { DEFAULT_SYMBOL, SYMBOL_MAX } from "./api";
import { type KeyedLoad, LoadedBody } from "./useKeyedLoad";

const same = (symbol: string) => symbol;

export function useWidgetSymbol(widget: string, alias: (symbol: string) => string = same) {
  // No symbol until the watchlist answers, so nothing loads twice at mount.
  const [symbol, setSymbolState] = useState<string | null>(null);
  const [watchlist, setWatchlist] = useState<string[]>([]);
  const picked = useRef(false);
  const aliasRef = useRef(alias);
  aliasRef.current = alias;
  const choose = useCallback((raw: string) => {
    const next = aliasRef.current(raw.trim().toUpperCase());
    if (next !== "") setSymbolState(next);
    return next !== "";
  }, []);
  // A symbol the user typed or the palette sent wins over the watchlist's late answer.
  const setSymbol = useCallback(
    (raw: string) => {
      if (choose(raw)) picked.current = true;
    },
    [choose],
  );
  useEffect(() => {
    let live = true;
    const fallBack = () => {
      if (live && !picked.current) choose(DEFAULT_SYMBOL);
    };
    fetchDefaultWatchlist().then((list) => {
      if (!live) return;
      const stocks = list.items
        .filter((item) => (item.assetType ?? "").toUpperCase() === "STOCK")
        .map((item) => item.symbol.toUpperCase());
      setWatchlist(stocks);
      if (!picked.current) choose(stocks[0] ?? DEFAULT_SYMBOL);
    }, fallBack);
    return () => {
      live = false;
    };
  }, [choose]);
  useEffect(
    () =>
      onAppEvent("zuvo:focus-widget", (detail) => {
        if (detail?.widget === widget && typeof detail.symbol === "string" && detail.symbol.trim() !== "")
          setSymbol(detail.symbol);
      }),
    [widget, setSymbol],
  );
  return { symbol, setSymbol, watchlist };
}

export function SymbolPicker({
  symbol,
  watchlist,
  onPick,
}: {
  symbol: string | null;
  watchlist: readonly string[];
  onPick: (symbol: string) => void;
}) {
  const t = useT();
  const [typed, setTyped] = useState("");
  const listed = symbol === null || watchlist.includes(symbol);
  const go = () => {
    if (typed.trim() === "") return;
    onPick(typed);
    setTyped("");
  };
  return (
    <div className="flex items-center gap-1">
      <select
        aria-label={t("dashboard.flow.pickWatchlist")}
        className="max-w-28 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5 text-[10px]"
        value={listed ? "" : (symbol ?? "")}
        onChange={(event) => {
          if (event.target.value !== "") onPick(event.target.value);
        }}
      >
        {listed ? (
          <option value="" disabled>
            {t("dashboard.flow.watchlistOption")}
          </option>
        ) : (
          <option value={symbol}>{t("dashboard.flow.customOption", { symbol })}</option>
        )}
        {watchlist.map((s) => (
          <option key={s} value={s}>
            {s}
          </option>
        ))}
      </select>
      <form
        className="flex items-center gap-1"
        onSubmit={(event) => {
          event.preventDefault();
          go();
        }}
      >
        <input
          aria-label={t("dashboard.flow.customSymbol")}
          placeholder="AAPL"
          maxLength={SYMBOL_MAX}
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          className="w-16 rounded border border-zinc-700 bg-zinc-900 px-1 py-0.5 font-mono text-[10px] uppercase"
        />
        <button
          type="submit"
          className="rounded border border-zinc-700 px-1.5 py-0.5 text-[10px] hover:bg-zinc-800"
        >
          {t("dashboard.flow.go")}
        </button>
      </form>
    </div>
  );
}

/** The header with the symbol and its picker over the body of the current symbol's data. */
export function SymbolWidget<T>({
  testId,
  symbol,
  watchlist,
  onPick,
  load,
  children,
}: {
  testId: string;
  symbol: string | null;
  watchlist: readonly string[];
  onPick: (symbol: string) => void;
  load: KeyedLoad<T>;
  children: (data: T) => ReactNode;
}) {
  return (
    <div className="flex h-full flex-col text-xs" data-testid={testId} data-symbol={symbol ?? undefined}>
      <div className="flex items-center gap-2 border-b border-zinc-800 px-2 py-1">
        <span className="font-mono font-semibold text-zinc-100">{symbol}</span>
        <div className="ml-auto">
          <SymbolPicker symbol={symbol} watchlist={watchlist} onPick={onPick} />
        </div>
      </div>
      <LoadedBody load={load}>{children}</LoadedBody>
    </div>
  );
}
