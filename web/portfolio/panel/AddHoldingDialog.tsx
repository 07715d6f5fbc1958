// The add-holding dialog: the choice step (manual, or a broker when the link is offered), then the
// manual step with asset search, quantity, average price and purchase date.
import { ArrowLeft, Loader2 } from "lucide-react";
import { type FormEvent, useEffect, useRef, useState } from "react";
import { isPresentableErrorDetail } from "../../foundation/errors";
import { formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { ApiError } from "../../session/api";
import type { AssetRef } from "../../workspace";
import { BrokerChips } from "../brokerage/ConnectCard";
import { failureMessage, selectAddModalOpen } from "../store";
import { usePanelDeps, usePortfolio, usePortfolioUsage } from "./context";
import { localDate, money } from "./money";

export const SEARCH_DELAY_MS = 300;
export const SEARCH_MIN_CHARS = 2;
export const SEARCH_LIMIT = 10;

export function AddHoldingDialog() {
  const t = useT();
  const open = usePortfolio(selectAddModalOpen);
  const { store, brokerage } = usePanelDeps();
  const [step, setStep] = useState<"choose" | "manual">("choose");
  useEffect(() => {
    if (open && brokerage) void brokerage.getState().checkFeature();
  }, [open, brokerage]);
  const close = () => {
    store.getState().setAddModalOpen(false);
    setStep("choose");
  };
  return (
    <Modal
      open={open}
      onClose={close}
      title={t("portfolio.addHolding.title")}
      size="custom"
      panelClassName="w-[440px] max-w-[92vw]"
      testId="add-holding-dialog"
    >
      {step === "choose" ? (
        <div className="flex flex-col gap-3 p-4">
          <ChoosePrompt />
          <button
            type="button"
            onClick={() => setStep("manual")}
            className="rounded border border-zinc-700 px-3 py-2 text-left hover:border-amber-500/60 hover:bg-zinc-900"
          >
            <span className="block text-sm font-medium text-zinc-100">
              {t("portfolio.addHolding.manualOption")}
            </span>
            <span className="block text-xs text-zinc-500">{t("portfolio.addHolding.manualHelper")}</span>
          </button>
          <BrokerChoice onChosen={close} />
        </div>
      ) : (
        <ManualStep onBack={() => setStep("choose")} onAdded={close} />
      )}
    </Modal>
  );
}

function useBrokerOffered(): boolean {
  const { brokerage } = usePanelDeps();
  return brokerage ? brokerage((s) => s.featureEnabled) : false;
}

function ChoosePrompt() {
  const t = useT();
  const offered = useBrokerOffered();
  return (
    <p className="text-sm text-zinc-300">
      {t(offered ? "portfolio.addHolding.chooseHow" : "portfolio.addHolding.manualOnly")}
    </p>
  );
}

/** The broker card: closes the dialog and starts the link in the system browser. */
function BrokerChoice({ onChosen }: { onChosen: () => void }) {
  const t = useT();
  const { brokerage } = usePanelDeps();
  const count = usePortfolioUsage();
  const offered = useBrokerOffered();
  const connected = brokerage ? brokerage((s) => s.status?.connected === true) : false;
  const logos = brokerage ? brokerage((s) => s.brokerLogos) : null;
  if (!brokerage || !offered || !logos) return null;
  return (
    <div data-testid="add-broker-card" className="rounded border border-zinc-700 p-3">
      <button
        type="button"
        onClick={() => {
          onChosen();
          count("broker_connect_clicked");
          void brokerage.getState().connect();
        }}
        className="w-full text-left"
      >
        <span className="block text-sm font-medium text-zinc-100">
          {t(connected ? "portfolio.addHolding.connectAnotherCta" : "portfolio.getStarted.connect.cta")}
        </span>
        <span className="block text-xs text-zinc-500">{t("portfolio.addHolding.syncHelper")}</span>
      </button>
      <div className="mt-2">
        <BrokerChips logos={logos} />
      </div>
      <p className="mt-2 text-[10px] text-zinc-500">
        {t("brokerage.card.trustEncrypted")} · {t("brokerage.card.trustSoc")} ·{" "}
        {t("brokerage.card.trustReadOnly")}
      </p>
      <p className="text-[10px] text-zinc-500">{t("portfolio.addHolding.signInNote")}</p>
    </div>
  );
}

function ManualStep({ onBack, onAdded }: { onBack: () => void; onAdded: () => void }) {
  const t = useT();
  const { store, searchAssets, now } = usePanelDeps();
  const countUsage = usePortfolioUsage();
  const [query, setQuery] = useState("");
  const [results, setResults] = useState<AssetRef[]>([]);
  const [asset, setAsset] = useState<AssetRef | null>(null);
  const [quantity, setQuantity] = useState("");
  const [avgPrice, setAvgPrice] = useState("");
  const [date, setDate] = useState(() => localDate(now()));
  const [error, setError] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  // The state above lags a render behind: this guard ignores a second click of the same moment.
  const inFlight = useRef(false);

  useEffect(() => {
    const text = query.trim();
    if (asset || text.length < SEARCH_MIN_CHARS) {
      setResults([]);
      return;
    }
    let current = true;
    const timer = setTimeout(() => {
      searchAssets(text, null, SEARCH_LIMIT)
        .catch(() => [])
        .then((found) => {
          if (current) setResults(found);
        });
    }, SEARCH_DELAY_MS);
    return () => {
      current = false;
      clearTimeout(timer);
    };
  }, [query, asset, searchAssets]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (inFlight.current) return;
    const count = Number(quantity);
    if (!asset || quantity.trim() === "" || !(count > 0)) {
      setError(t("portfolio.addHolding.invalid"));
      return;
    }
    inFlight.current = true;
    setAdding(true);
    setError(null);
    try {
      const price = Number(avgPrice);
      await store.getState().addHolding({
        symbol: asset.symbol,
        name: asset.name,
        type: asset.type,
        quantity: count,
        ...(avgPrice.trim() !== "" && Number.isFinite(price) ? { avgPrice: price } : {}),
        ...(date ? { date } : {}),
      });
      countUsage("holdings_edited");
      onAdded();
    } catch (failure) {
      if (failure instanceof ApiError && failure.status === 403) {
        setError(
          isPresentableErrorDetail(403, failure.detail)
            ? failure.message
            : t("portfolio.addHolding.limitReached"),
        );
      } else {
        setError(failureMessage(failure, t("portfolio.addHolding.failed")));
      }
    } finally {
      inFlight.current = false;
      setAdding(false);
    }
  };

  const input =
    "w-full rounded border border-zinc-700 bg-zinc-950 px-2 py-1.5 text-sm text-zinc-100 placeholder:text-zinc-600";
  return (
    <form onSubmit={submit} noValidate className="flex flex-col gap-3 p-4 text-xs">
      <button
        type="button"
        onClick={onBack}
        className="inline-flex items-center gap-1 self-start text-zinc-400 hover:text-zinc-200"
      >
        <ArrowLeft size={12} aria-hidden="true" />
        {t("portfolio.addHolding.back")}
      </button>
      <div className="relative">
        <input
          aria-label={t("portfolio.addHolding.searchPlaceholder")}
          placeholder={t("portfolio.addHolding.searchPlaceholder")}
          value={query}
          onChange={(e) => {
            setQuery(e.target.value);
            setAsset(null);
          }}
          className={input}
        />
        {results.length > 0 && (
          <ul
            data-testid="add-holding-results"
            className="absolute z-10 mt-1 max-h-56 w-full overflow-auto rounded border border-zinc-700 bg-zinc-900"
          >
            {results.map((result) => (
              <li key={`${result.type}-${result.symbol}`}>
                <button
                  type="button"
                  onClick={() => {
                    setAsset(result);
                    setQuery(result.symbol);
                    setResults([]);
                  }}
                  className="flex w-full items-center justify-between gap-2 px-2 py-1.5 text-left hover:bg-zinc-800"
                >
                  <span className="font-medium text-zinc-100">{result.symbol}</span>
                  <span className="truncate text-zinc-400">{result.name}</span>
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
      {asset && (
        <div data-testid="add-holding-asset" className="flex items-center gap-2 text-zinc-300">
          <span className="font-medium text-zinc-100">{asset.symbol}</span>
          <span className="truncate">{asset.name}</span>
          <span className="rounded bg-zinc-800 px-1.5 py-px text-[10px] text-zinc-400">{asset.type}</span>
          {asset.exchange && <span className="text-zinc-500">{asset.exchange}</span>}
        </div>
      )}
      <label className="flex flex-col gap-1">
        <span className="text-zinc-400">{t("portfolio.addHolding.quantity")}</span>
        <input
          type="number"
          min="0"
          step="any"
          value={quantity}
          placeholder={t("portfolio.addHolding.example", { value: formatNumber(10, 0) })}
          onChange={(e) => setQuantity(e.target.value)}
          className={input}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="text-zinc-400">{t("portfolio.addHolding.avgPrice")}</span>
        <input
          type="number"
          min="0"
          step="any"
          value={avgPrice}
          placeholder={t("portfolio.addHolding.example", { value: money(200) })}
          onChange={(e) => setAvgPrice(e.target.value)}
          className={input}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="text-zinc-400">{t("portfolio.addHolding.purchaseDate")}</span>
        <input type="date" value={date} onChange={(e) => setDate(e.target.value)} className={input} />
      </label>
      {error && (
        <p role="alert" className="text-red-400">
          {error}
        </p>
      )}
      <button
        type="submit"
        data-testid="add-holding-submit"
        aria-disabled={adding}
        className="inline-flex items-center justify-center gap-1 rounded bg-amber-500/90 px-3 py-2 text-sm font-medium text-zinc-950 hover:bg-amber-400 aria-disabled:opacity-60"
      >
        {adding && <Loader2 size={14} className="animate-spin" aria-hidden="true" />}
        {adding ? t("portfolio.addHolding.adding") : t("portfolio.addHolding.submit")}
      </button>
    </form>
  );
}
