// The quote's trading figures; a forex pair adds its bid, ask and spread when quoted at the midpoint.
import { formatCompact, formatNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import type { QuoteSnapshot } from "../types";
import { forexTrading, positive } from "./rules";
import { Figure, formatPrice, type SectionAsset, SectionCard } from "./ui";

export function TradingDataSection(props: {
  quote: QuoteSnapshot | null;
  forexQuote: unknown;
  asset: SectionAsset;
}) {
  const t = useT();
  const { quote, asset } = props;
  const price = (value: unknown) => {
    const n = positive(value);
    return n === null ? "--" : formatPrice(n, asset, quote?.price);
  };
  const forex = asset.type === "FOREX" ? forexTrading(props.forexQuote) : null;
  const volume = positive(quote?.volume);
  return (
    <SectionCard
      testId="trading-section"
      title={t("asset.trading.title")}
      subtitle={t("asset.trading.subtitle")}
      asset={asset}
      ai="trading-setup"
    >
      <dl className="grid grid-cols-2 gap-x-4 gap-y-0.5">
        {forex && <Figure label={t(`asset.trading.${forex.label}`)} value={price(quote?.price)} />}
        <Figure label={t("asset.trading.open")} value={price(quote?.open)} />
        <Figure label={t("asset.trading.high")} value={price(quote?.high)} />
        <Figure label={t("asset.trading.low")} value={price(quote?.low)} />
        <Figure label={t("asset.trading.prevClose")} value={price(quote?.previousClose)} />
        {volume !== null && <Figure label={t("asset.trading.volume")} value={formatCompact(volume)} />}
        {forex?.bid != null && <Figure label={t("asset.trading.bid")} value={price(forex.bid)} />}
        {forex?.ask != null && <Figure label={t("asset.trading.ask")} value={price(forex.ask)} />}
        {forex?.spreadPips != null && (
          <Figure
            label={t("asset.trading.spread")}
            value={t("asset.trading.pips", { value: formatNumber(forex.spreadPips, 1) })}
          />
        )}
      </dl>
    </SectionCard>
  );
}
