// Where the shown price comes from: currency, unit, time and how it was observed, as the service
// reported them, so a reader can tell a live trade from a bar close or a cached figure.
import { intlLocaleTag } from "../../foundation/format";
import { useLocaleStore, useT } from "../../foundation/i18n";
import { describeQuoteTimestamp } from "../normalize";
import type { QuoteSnapshot } from "../types";

function reportedTime(iso: string, locale: string): string {
  return new Intl.DateTimeFormat(intlLocaleTag(locale), {
    timeZone: "UTC",
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
    second: "2-digit",
    hourCycle: "h23",
    timeZoneName: "short",
  }).format(new Date(iso));
}

function Row({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex gap-2">
      <dt className="w-32 shrink-0 text-stone-500">{label}</dt>
      <dd className="text-stone-300">{value}</dd>
    </div>
  );
}

export function QuoteProvenance({ quote, loading }: { quote: QuoteSnapshot | null; loading: boolean }) {
  const t = useT();
  // The interface language, not the browser's: the browser may report a tag Intl refuses ("C").
  const locale = useLocaleStore((state) => state.locale);
  if (quote === null) {
    return (
      <p data-testid="quote-provenance" className="text-[11px] text-stone-500">
        {t(loading ? "asset.provenance.loading" : "asset.provenance.unavailable")}
      </p>
    );
  }
  const time = describeQuoteTimestamp(quote, Date.now());
  const timeText =
    time.kind === "reported"
      ? reportedTime(time.iso, locale)
      : time.kind === "bar"
        ? `${t("asset.provenance.barDate")} ${time.date}`
        : time.kind === "future"
          ? `${t("asset.provenance.futureTimestamp")} ${reportedTime(time.iso, locale)}`
          : t("asset.provenance.timeNotReported");
  const notReported = t("asset.provenance.notReported");
  return (
    <details data-testid="quote-provenance" className="text-[11px] text-stone-400">
      <summary className="flex cursor-pointer flex-wrap gap-x-3">
        <span>
          {t("asset.provenance.currency")} {quote.currency ?? notReported}
        </span>
        {quote.quoteUnit && <span>{quote.quoteUnit}</span>}
        <span>{timeText}</span>
        {quote.stale === true && <span className="text-yellow-400">{t("asset.provenance.staleCache")}</span>}
        {loading && <span>{t("asset.provenance.refreshing")}</span>}
      </summary>
      <dl className="mt-1 flex flex-col gap-0.5">
        {quote.quoteUnit && <Row label={t("asset.provenance.unit")} value={quote.quoteUnit} />}
        <Row label={t("asset.provenance.feed")} value={quote.feed ?? notReported} />
        <Row
          label={t("asset.provenance.latency")}
          value={t(`asset.provenance.delay.${quote.delayStatus ?? "unknown"}`)}
        />
        <Row
          label={t("asset.provenance.basis")}
          value={t(`asset.provenance.kind.${quote.priceKind ?? "unknown"}`)}
        />
        {quote.changeReference === "rolling24h" && (
          <Row label={t("asset.provenance.change")} value={t("asset.provenance.rolling24h")} />
        )}
        {quote.changeReference === "sessionOpen" && (
          <Row label={t("asset.provenance.changeReference")} value={t("asset.provenance.sessionOpen")} />
        )}
        <p className="text-stone-500">{t("asset.provenance.timestampNote")}</p>
        {!quote.changeAvailable && (
          <Row label={t("asset.provenance.change")} value={t("asset.provenance.noComparable")} />
        )}
      </dl>
    </details>
  );
}
