// The fixed lists of international stocks the "stocks" widget offers per region, in display order.

export type IntlRegion = "EU" | "ASIA" | "LATAM";

export const INTL_REGIONS: readonly IntlRegion[] = ["EU", "ASIA", "LATAM"];

export const INTL_REGION_LABELS: Readonly<Record<IntlRegion, string>> = {
  EU: "Europe",
  ASIA: "Asia",
  LATAM: "LATAM",
};

export interface IntlStock {
  symbol: string;
  name: string;
  exchange: string;
  tier: 1 | 2;
}

const stock = (symbol: string, name: string, exchange: string, tier: 1 | 2): IntlStock => ({
  symbol,
  name,
  exchange,
  tier,
});

export const INTL_STOCKS: Readonly<Record<IntlRegion, readonly IntlStock[]>> = {
  EU: [
    stock("ITX.MC", "Inditex", "BME", 1),
    stock("SAN.MC", "Santander", "BME", 1),
    stock("IBE.MC", "Iberdrola", "BME", 1),
    stock("TEF.MC", "Telefónica", "BME", 2),
    stock("MC.PA", "LVMH", "EPA", 1),
    stock("AIR.PA", "Airbus", "EPA", 1),
    stock("OR.PA", "L’Oréal", "EPA", 1),
    stock("SAP.XETRA", "SAP", "XETRA", 1),
    stock("SIE.XETRA", "Siemens", "XETRA", 1),
    stock("ALV.XETRA", "Allianz", "XETRA", 1),
    stock("ASML.AS", "ASML", "AEX", 1),
    stock("SHEL.LSE", "Shell", "LSE", 1),
    stock("AZN.LSE", "AstraZeneca", "LSE", 1),
    stock("NESN.SW", "Nestlé", "SIX", 1),
    stock("ROG.SW", "Roche", "SIX", 2),
  ],
  ASIA: [
    stock("2330.TW", "TSMC", "TWSE", 1),
    stock("005930.KO", "Samsung", "KRX", 1),
    stock("0700.HK", "Tencent", "HKEX", 2),
    stock("9988.HK", "Alibaba", "HKEX", 2),
  ],
  LATAM: [stock("PETR4.SA", "Petrobras", "B3", 2), stock("VALE3.SA", "Vale", "B3", 2)],
};
