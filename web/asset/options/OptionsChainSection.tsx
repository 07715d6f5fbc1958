// The options chain of a US listing, loaded when it comes near the visible area: the expiration
// selector and the first eight calls and puts of the chosen expiration. An answer for an
// expiration that is no longer chosen is dropped.
import { useEffect, useState } from "react";
import { formatCompact, formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { type Column, DataTable } from "../sections/DataTable";
import { isRecord, listOf, num, recordOf, text } from "../sections/rules";
import SectionFallback from "../sections/SectionFallback";
import { SectionCard } from "../sections/ui";
import type { StockSectionReaders } from "./api";
import { useLoaded } from "./useLoaded";
import { useNearView } from "./useNearView";

export const CHAIN_MARGIN_PX = 120;
const ROWS = 8;

interface Contract {
  type: string;
  strike: number | null;
  bid: number | null;
  ask: number | null;
  openInterest: number | null;
  expirationDate: string | null;
  contractName: string;
}

function contractsOf(answer: unknown): Contract[] {
  return listOf(recordOf(answer).contracts)
    .filter(isRecord)
    .map((c, index) => ({
      type: (text(c.type) ?? "").toLowerCase(),
      strike: num(c.strike),
      bid: num(c.bid),
      ask: num(c.ask),
      openInterest: num(c.openInterest),
      expirationDate: text(c.expirationDate),
      contractName: text(c.contractName) ?? String(index),
    }));
}

const quoteCell = (value: number | null) => (value === null ? "—" : formatNumber(value, 2));

/** Which expiration is chosen, and whether choosing it needs its own load. */
interface Choice {
  expiration: string | null;
  load: boolean;
}

export function OptionsChainSection({ symbol, readers }: { symbol: string; readers: StockSectionReaders }) {
  const t = useT();
  const { ref, near } = useNearView<HTMLDivElement>(CHAIN_MARGIN_PX);
  const [choice, setChoice] = useState<Choice>({ expiration: null, load: true });
  const {
    data: answer,
    phase,
    retry,
  } = useLoaded(near && choice.load, `${symbol}|${choice.expiration}`, () =>
    readers.optionsChain(symbol, choice.expiration ?? undefined),
  );
  const body = recordOf(answer);
  const first = text(listOf(body.expirations)[0]);
  // The first answer picks its expiration; its contracts are already here.
  useEffect(() => {
    if (choice.expiration === null && first) setChoice({ expiration: first, load: false });
  }, [choice.expiration, first]);

  if (body.unavailable) return <div ref={ref} />;
  const contracts = contractsOf(answer).filter(
    (c) => choice.expiration === null || c.expirationDate === null || c.expirationDate === choice.expiration,
  );
  const calls = contracts.filter((c) => c.type === "call").slice(0, ROWS);
  const puts = contracts.filter((c) => c.type === "put").slice(0, ROWS);
  const expirations = listOf(body.expirations)
    .map(text)
    .filter((e) => e !== null);
  const spot = num(body.underlyingPrice);
  const callVolume = num(body.totalCallVolume);
  const putVolume = num(body.totalPutVolume);
  const columns: Column<Contract>[] = [
    { label: t("asset.chain.strike"), tone: "text-stone-200", cell: (c) => quoteCell(c.strike) },
    { label: t("asset.chain.bid"), align: "right", cell: (c) => quoteCell(c.bid) },
    { label: t("asset.chain.ask"), align: "right", cell: (c) => quoteCell(c.ask) },
    {
      label: t("asset.chain.oi"),
      align: "right",
      tone: "text-stone-400",
      cell: (c) => (c.openInterest === null ? "—" : formatCompact(c.openInterest)),
    },
  ];
  const table = (caption: string, rows: Contract[], testId: string) => (
    <DataTable
      caption={caption}
      columns={columns}
      rows={rows}
      rowKey={(c) => c.contractName}
      testId={testId}
    />
  );
  return (
    <div ref={ref}>
      <SectionCard testId="options-chain-section" title={t("asset.chain.title")}>
        {spot !== null && (
          <p className="text-stone-400">{t("asset.chain.spot", { price: `$${formatNumber(spot, 2)}` })}</p>
        )}
        {phase === "error" ? (
          <SectionFallback label={t("asset.chain.label")} onRetry={retry} />
        ) : phase === "loading" && answer === null ? (
          <p className="text-stone-500">{t("asset.chain.loading")}</p>
        ) : null}
        {expirations.length > 0 && (
          <ExpirationSelect
            value={choice.expiration}
            expirations={expirations}
            testId="chain-expiration"
            onChange={(expiration) => setChoice({ expiration, load: true })}
          />
        )}
        {answer !== null && (
          <>
            <div className="grid grid-cols-2 gap-3">
              {table(t("asset.chain.calls"), calls, "chain-calls")}
              {table(t("asset.chain.puts"), puts, "chain-puts")}
            </div>
            {callVolume !== null && putVolume !== null && (
              <p data-testid="chain-volumes" className="mt-1 text-[10px] text-stone-500">
                {t("asset.chain.volumes", {
                  calls: formatCompact(callVolume),
                  puts: formatCompact(putVolume),
                })}
                {callVolume > 0
                  ? t("asset.chain.ratio", { ratio: formatNumber(putVolume / callVolume, 2) })
                  : ""}
              </p>
            )}
          </>
        )}
      </SectionCard>
    </div>
  );
}

export function ExpirationSelect(props: {
  value: string | null;
  expirations: readonly string[];
  testId: string;
  onChange(expiration: string): void;
}) {
  const t = useT();
  return (
    <label className="my-1 flex items-center gap-2 text-stone-400">
      {t("asset.chain.expiration")}
      <select
        data-testid={props.testId}
        value={props.value ?? ""}
        onChange={(event) => props.onChange(event.target.value)}
        className="rounded border border-stone-700 bg-stone-900 px-1 text-stone-200"
      >
        {props.expirations.map((e) => (
          <option key={e} value={e}>
            {e}
          </option>
        ))}
      </select>
    </label>
  );
}
