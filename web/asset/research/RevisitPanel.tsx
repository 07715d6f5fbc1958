// "Changes when revisiting": the switch, the last comparison of each dataset and the notices of a
// stock's observation record. What the asset view offers while its filings or earnings section is
// on screen is recorded one sample at a time, under the record's own lock.
import { useCallback, useEffect, useRef, useState } from "react";
import { emitAppEvent } from "../../foundation/events";
import { intlLocaleTag } from "../../foundation/format/numbers";
import { type TranslationKey, useLocaleStore, useT } from "../../foundation/i18n";
import type { ObservationSample } from "./feed";
import {
  acknowledgeNotice,
  describeObservationKey,
  type ObservationChange,
  type ObservationNotice,
  type ObservedDataset,
  observationRecordKey,
  type ResearchObservationRecord,
  readObservationRecord,
  recordObservations,
  setObservationEnabled,
  writeObservationLocked,
} from "./observations";
import type { ObservationOffers } from "./offers";
import { type ResearchError, type ResearchLocks, type ResearchScope, safeLocalStorage } from "./scope";

const rk = (key: string) => `asset.research.revisit.${key}` as TranslationKey;
const errorKey = (error: ResearchError) => `asset.research.revisitError.${error}` as TranslationKey;

interface Failure {
  error: ResearchError;
  retry: (() => void) | null;
}

export interface RevisitPanelProps {
  scope: ResearchScope;
  offers: ObservationOffers;
  locks(): ResearchLocks | null;
  /** Captures the section's current state; the result tells whether it still holds. */
  captureCurrent(): () => boolean;
}

const compare = (x: string, y: string) => (x < y ? -1 : x > y ? 1 : 0);
/** Newest observation first, then by key. */
const noticeOrder = (a: ObservationNotice, b: ObservationNotice) =>
  compare(b.observedAt, a.observedAt) || compare(a.key, b.key);

export function RevisitPanel({ scope, offers, locks, captureCurrent }: RevisitPanelProps) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const tag = intlLocaleTag(locale);
  const dateTime = (iso: string) => {
    const at = new Date(iso);
    return {
      date: new Intl.DateTimeFormat(tag, { dateStyle: "medium" }).format(at),
      time: new Intl.DateTimeFormat(tag, { timeStyle: "short" }).format(at),
    };
  };

  const [record, setRecord] = useState<ResearchObservationRecord | null>(null);
  const [failure, setFailure] = useState<Failure | null>(null);
  const [switched, setSwitched] = useState<"on" | "off" | null>(null);
  const [writing, setWriting] = useState(false);
  const mounted = useRef(true);
  const enabled = useRef(false);
  // Receipts (sample sequence numbers) whose recording failed for a reason other than "stale".
  const tried = useRef(new Set<number>());
  const recording = useRef({ running: false, again: false });

  const fail = useCallback((error: ResearchError, repeat: () => void) => {
    setFailure({ error, retry: error === "storage" || error === "stale" ? repeat : null });
  }, []);

  const keep = useCallback((next: ResearchObservationRecord) => {
    setRecord(next);
    enabled.current = next.enabled;
  }, []);

  const write = useCallback(
    (
      change: (record: ResearchObservationRecord, now: string) => ObservationChange,
      isCurrent: () => boolean,
    ) => writeObservationLocked(safeLocalStorage, locks(), scope, change, isCurrent),
    [locks, scope],
  );

  const recordOffered = useCallback(async () => {
    const run = recording.current;
    if (run.running) {
      run.again = true;
      return;
    }
    run.running = true;
    try {
      do {
        run.again = false;
        if (!enabled.current) break;
        const sample: ObservationSample | undefined = offers
          .offered()
          .find((candidate) => !tried.current.has(candidate.sequence));
        if (!sample) break;
        const current = captureCurrent();
        const result = await write(
          (r, now) => recordObservations(r, sample.dataset, sample.keys, now),
          () => current() && offers.isLive(sample, scope),
        );
        if (!mounted.current || !current()) break;
        if (!result.ok) {
          if (result.error !== "stale") tried.current.add(sample.sequence);
          fail(result.error, () => {
            tried.current.clear();
            void recordOffered();
          });
          continue;
        }
        if (result.changed) offers.consume(sample);
        keep(result.record);
        setFailure(null);
        // The other dataset may be waiting too.
        run.again = result.changed;
      } while (run.again);
    } finally {
      run.running = false;
    }
  }, [offers, captureCurrent, write, scope, fail, keep]);

  const read = useCallback(() => {
    const reading = readObservationRecord(safeLocalStorage(), scope);
    if (!reading.ok) {
      fail(reading.error, read);
      return;
    }
    keep(reading.record);
    setFailure(null);
    void recordOffered();
  }, [scope, fail, keep, recordOffered]);

  useEffect(() => {
    mounted.current = true;
    read();
    const key = observationRecordKey(scope);
    const onStorage = (event: StorageEvent) => {
      if (event.key === null || event.key === key) read();
    };
    window.addEventListener("storage", onStorage);
    const offOffers = offers.subscribe(() => void recordOffered());
    return () => {
      mounted.current = false;
      window.removeEventListener("storage", onStorage);
      offOffers();
    };
  }, [read, scope, offers, recordOffered]);

  /** One switch or acknowledgement; its result is dropped when the section moved on meanwhile. */
  async function change(
    apply: (record: ResearchObservationRecord, now: string) => ObservationChange,
    repeat: () => void,
  ): Promise<ResearchObservationRecord | null> {
    setWriting(true);
    const current = captureCurrent();
    const result = await write(apply, current);
    if (!mounted.current) return null;
    setWriting(false);
    if (!current()) return null;
    if (!result.ok) {
      fail(result.error, repeat);
      return null;
    }
    keep(result.record);
    setFailure(null);
    return result.record;
  }

  async function switchTo(on: boolean) {
    const next = await change(
      (r) => setObservationEnabled(r, on),
      () => void switchTo(on),
    );
    if (!next) return;
    setSwitched(on ? "on" : "off");
    if (on) void recordOffered();
  }

  async function acknowledge(notice: ObservationNotice) {
    await change(
      (r, now) => acknowledgeNotice(r, notice.dataset, notice.key, now),
      () => void acknowledge(notice),
    );
  }

  const itemText = (notice: ObservationNotice) => {
    const described = describeObservationKey(notice.dataset, notice.key);
    if (!described) return notice.key;
    if ("accession" in described) return t(rk("filing"), { accession: described.accession });
    return [
      t(rk("period"), { date: described.periodEnd }),
      described.fiscalPeriod,
      described.fiscalYear === null ? null : t(rk("fiscalYear"), { year: described.fiscalYear }),
    ]
      .filter((part) => part)
      .join(" · ");
  };

  let statusText = t(rk("off"));
  if (record?.enabled) statusText = switched === "on" ? `${t(rk("on"))} ${t(rk("firstNote"))}` : t(rk("on"));
  else if (switched === "off") statusText = t(rk("turnedOff"));

  const datasets: readonly ObservedDataset[] = ["filings", "earnings"];
  const recorded = record !== null && datasets.some((d) => record.datasets[d] !== null);
  const notices = record ? [...record.notices].sort(noticeOrder) : [];
  const button =
    "rounded border border-stone-700 px-2 py-0.5 text-stone-200 hover:bg-stone-800 disabled:opacity-50";

  return (
    <div data-testid="research-revisit" className="flex flex-col gap-1 text-xs">
      <h4 className="font-semibold uppercase text-stone-400">{t(rk("title"))}</h4>
      <label className="flex items-start gap-2 text-sm">
        <input
          type="checkbox"
          checked={record?.enabled ?? false}
          disabled={record === null || writing}
          onChange={(e) => void switchTo(e.target.checked)}
        />
        <span>{t(rk("toggle"))}</span>
      </label>
      <p className="text-stone-400">{t(rk("about"))}</p>
      <output data-testid="research-revisit-status" className="block">
        {statusText}
      </output>
      {failure && (
        <p role="alert" className="text-red-400">
          {t(errorKey(failure.error))}{" "}
          {failure.retry && (
            <button type="button" className={button} onClick={failure.retry}>
              {t(rk("retry"))}
            </button>
          )}
        </p>
      )}
      {record && (
        <ul data-testid="research-revisit-datasets">
          {datasets.map((dataset) => {
            const checkedAt = record.datasets[dataset]?.checkedAt;
            return (
              <li key={dataset}>
                {`${t(rk(dataset))}: ${checkedAt ? t(rk("checked"), dateTime(checkedAt)) : t(rk("notYet"))}`}
              </li>
            );
          })}
        </ul>
      )}
      {recorded && (
        <div className="flex flex-col gap-1">
          <p className="font-semibold">{t(rk("newTitle"))}</p>
          {notices.length === 0 && <p>{t(rk("none"))}</p>}
          <ul className="flex flex-col gap-1">
            {notices.map((notice) => (
              <li
                key={`${notice.dataset}:${notice.key}`}
                data-testid="research-revisit-notice"
                className="flex flex-col gap-0.5 rounded border border-stone-800 p-1.5"
              >
                <span>{`${t(rk(notice.dataset))} · ${itemText(notice)}`}</span>
                <span className="text-stone-400">
                  {t(rk("observed"), dateTime(notice.observedAt))}
                  {notice.acknowledgedAt && ` · ${t(rk("reviewed"), dateTime(notice.acknowledgedAt))}`}
                </span>
                <span className="flex gap-2">
                  <button
                    type="button"
                    className={button}
                    onClick={() =>
                      emitAppEvent("zuvo:focus-asset-section", {
                        symbol: scope.symbol,
                        section: notice.dataset,
                      })
                    }
                  >
                    {t(rk("show"))}
                  </button>
                  {notice.acknowledgedAt === null && (
                    <button
                      type="button"
                      className={button}
                      disabled={writing}
                      onClick={() => void acknowledge(notice)}
                    >
                      {t(rk("review"))}
                    </button>
                  )}
                </span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
