// Technical analysis: the overall signal, the RSI gauge, the moving averages, MACD and Bollinger.
import { formatNumber, formatSignedNumber } from "../../foundation/format";
import { useT } from "../../foundation/i18n";
import { bandPosition, clamp, maAlignment, macdState, signalScore, type TechnicalParts } from "./rules";
import { Badge, formatPrice as formatPriceAt, type SectionAsset, SectionCard, toneOf } from "./ui";

const INTERPRETATIONS = ["bullish", "bearish", "neutral", "overbought", "oversold"] as const;

export function TechnicalSection({
  parts,
  price,
  asset,
}: {
  parts: TechnicalParts;
  price: number | null;
  asset: SectionAsset;
}) {
  const t = useT();
  const { signal } = signalScore(parts, price);
  return (
    <SectionCard
      testId="technical-section"
      title={t("asset.technical.title")}
      asset={asset}
      ai="technical"
      badge={
        <Badge tone={toneOf(signal)} testId="technical-signal">
          {t(`asset.signal.${signal}`)}
        </Badge>
      }
    >
      <div className="flex flex-col gap-3">
        {parts.rsi && <RsiGauge rsi={parts.rsi} />}
        {parts.sma && <MovingAverages sma={parts.sma} price={price} asset={asset} />}
        {parts.macd && <Macd macd={parts.macd} />}
        {parts.bbands && <Bollinger bands={parts.bbands} price={price} asset={asset} />}
      </div>
    </SectionCard>
  );
}

function RsiGauge({ rsi }: { rsi: NonNullable<TechnicalParts["rsi"]> }) {
  const t = useT();
  const word = rsi.interpretation?.toLowerCase() ?? "";
  const known = INTERPRETATIONS.find((w) => w === word);
  const label = known ? t(`asset.technical.interpretation.${known}`) : (rsi.interpretation ?? "");
  const tone = word === "bullish" || word === "oversold" ? "green" : word === "neutral" ? "grey" : "red";
  return (
    <div data-testid="rsi-gauge">
      <div className="mb-1 flex items-center justify-between">
        <span className="text-stone-300">{t("asset.technical.rsi")}</span>
        <span className="flex items-center gap-2">
          <span className="text-stone-100 tabular-nums">{formatNumber(rsi.value, 1)}</span>
          {label && <Badge tone={tone}>{label.toUpperCase()}</Badge>}
        </span>
      </div>
      <div className="relative flex h-1.5 overflow-hidden rounded">
        <div className="bg-green-500/60" style={{ width: "30%" }} />
        <div className="bg-stone-600" style={{ width: "40%" }} />
        <div className="bg-red-500/60" style={{ width: "30%" }} />
        <div
          className="absolute top-0 h-full w-0.5 bg-white"
          style={{ left: `${clamp(rsi.value, 0, 100)}%` }}
        />
      </div>
      <div className="mt-0.5 flex justify-between text-[10px] text-stone-500">
        <span>{t("asset.technical.oversold")}</span>
        <span>{t("asset.technical.overbought")}</span>
      </div>
    </div>
  );
}

function MovingAverages(props: {
  sma: NonNullable<TechnicalParts["sma"]>;
  price: number | null;
  asset: SectionAsset;
}) {
  const t = useT();
  const { sma, price } = props;
  const alignment = maAlignment(sma);
  const golden = sma.sma50 !== null && sma.sma200 !== null && sma.sma200 > 0 && sma.sma50 > sma.sma200;
  const averages: [string, number | null][] = [
    ["SMA 20", sma.sma20],
    ["SMA 50", sma.sma50],
    ["SMA 200", sma.sma200],
  ];
  const cards = averages.filter((entry): entry is [string, number] => entry[1] !== null && entry[1] > 0);
  return (
    <div data-testid="moving-averages">
      <div className="mb-1 flex flex-wrap items-center gap-2">
        <span className="text-stone-300">{t("asset.technical.movingAverages")}</span>
        <Badge tone={alignment === "up" ? "green" : alignment === "down" ? "red" : "grey"}>
          {t(
            alignment === "up"
              ? "asset.technical.alignedUp"
              : alignment === "down"
                ? "asset.technical.alignedDown"
                : "asset.technical.mixed",
          )}
        </Badge>
        {golden && <Badge tone="amber">{t("asset.technical.goldenCross")}</Badge>}
      </div>
      <div className="grid grid-cols-3 gap-2">
        {cards.map(([name, value]) => {
          const above = price !== null && price > value;
          return (
            <div key={name} className="rounded bg-stone-900 p-1.5">
              <div className="text-[10px] text-stone-500">{name}</div>
              <div className="text-stone-100 tabular-nums">{formatPriceAt(value, props.asset)}</div>
              <div className={`text-[10px] ${above ? "text-green-300" : "text-red-300"}`}>
                {t(above ? "asset.technical.priceAbove" : "asset.technical.priceBelow")}
              </div>
            </div>
          );
        })}
      </div>
    </div>
  );
}

function Macd({ macd }: { macd: NonNullable<TechnicalParts["macd"]> }) {
  const t = useT();
  const state = macdState(macd);
  const histogram = macd.histogram ?? 0;
  const tone = state === "bullish" || state === "recovering" ? "green" : "red";
  return (
    <div data-testid="macd">
      <div className="mb-1 flex items-center gap-2">
        <span className="text-stone-300">{t("asset.technical.macd")}</span>
        <Badge tone={tone}>{t(`asset.technical.macdState.${state}`)}</Badge>
      </div>
      <div className="grid grid-cols-3 gap-2 tabular-nums">
        <div className="rounded bg-stone-900 p-1.5">
          <div className="text-[10px] text-stone-500">{t("asset.technical.macdValue")}</div>
          <div className={macd.value >= 0 ? "text-green-300" : "text-red-300"}>
            {formatNumber(macd.value, 4)}
          </div>
        </div>
        <div className="rounded bg-stone-900 p-1.5">
          <div className="text-[10px] text-stone-500">{t("asset.technical.signalLine")}</div>
          <div className="text-stone-200">{formatNumber(macd.signal, 4)}</div>
        </div>
        <div className="rounded bg-stone-900 p-1.5">
          <div className="text-[10px] text-stone-500">{t("asset.technical.histogram")}</div>
          <div className="h-1 rounded bg-stone-700">
            <div
              className={`h-1 rounded ${histogram >= 0 ? "bg-green-500" : "bg-red-500"}`}
              style={{ width: `${clamp(Math.abs(histogram) * 100, 4, 100)}%` }}
            />
          </div>
          <div className={histogram >= 0 ? "text-green-300" : "text-red-300"}>
            {formatSignedNumber(histogram, 4)}
          </div>
        </div>
      </div>
    </div>
  );
}

function Bollinger(props: {
  bands: NonNullable<TechnicalParts["bbands"]>;
  price: number | null;
  asset: SectionAsset;
}) {
  const t = useT();
  const { bands, price } = props;
  const position = bands.position;
  const badge =
    position === "above_upper"
      ? t("asset.technical.aboveUpper")
      : position === "below_lower"
        ? t("asset.technical.belowLower")
        : t("asset.technical.withinBands");
  const marker =
    price !== null && bands.lower !== null && bands.upper !== null
      ? bandPosition(price, bands.lower, bands.upper)
      : null;
  return (
    <div data-testid="bollinger">
      <div className="mb-1 flex items-center gap-2">
        <span className="text-stone-300">{t("asset.technical.bollinger")}</span>
        <Badge tone={position === "above_upper" ? "red" : position === "below_lower" ? "green" : "grey"}>
          {badge}
        </Badge>
      </div>
      {marker !== null && (
        <div className="relative h-1.5 rounded bg-stone-700">
          <div className="absolute top-0 h-full w-0.5 bg-white" style={{ left: `${marker}%` }} />
        </div>
      )}
      <div className="mt-1 grid grid-cols-3 gap-2 text-[10px] text-stone-400 tabular-nums">
        <span>
          {t("asset.technical.lower")} {formatPriceAt(bands.lower, props.asset)}
        </span>
        <span className="text-center">
          {t("asset.technical.middle")} {formatPriceAt(bands.middle, props.asset)}
        </span>
        <span className="text-right">
          {t("asset.technical.upper")} {formatPriceAt(bands.upper, props.asset)}
        </span>
      </div>
    </div>
  );
}
