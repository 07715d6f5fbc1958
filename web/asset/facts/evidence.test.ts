import { describe, expect, it } from "vitest";
import {
  epsBasisLabel,
  fcfBasisLabel,
  formatPeriodNote,
  formatUnitCurrencyNote,
  getStatementEvidence,
  latestStatements,
  metricLabel,
  normalizeIsoDate,
} from "./evidence";
import { ENGLISH_EVIDENCE_LABELS as L, metricLabels } from "./labels";

const statement = (extra: Record<string, unknown> = {}) => ({
  startDate: "2025-01-01",
  endDate: "2025-03-31",
  currency: "USD",
  fiscalYear: "2025",
  fields: { revenue: { sourceField: "Revenues", unit: "USD" } },
  ...extra,
});
const evidence = (extra: Record<string, unknown> = {}) => ({
  version: 1,
  epsBasis: { basicEps: "basic", dilutedEps: "diluted" },
  fcfBasis: "operating_plus_investing_approximation",
  income: statement(),
  cashFlow: null,
  balance: null,
  ...extra,
});
const row = (ev: unknown, extra: Record<string, unknown> = {}) => ({ period: "Q1", evidence: ev, ...extra });

describe("getStatementEvidence", () => {
  it.each([
    ["well formed", evidence(), true],
    ["all statements null", evidence({ income: null }), true],
    ["version 2", evidence({ version: 2 }), false],
    ["version as text", evidence({ version: "1" }), false],
    ["no basis object", evidence({ epsBasis: null }), false],
    [
      "a basis outside the allowed",
      evidence({ epsBasis: { basicEps: "diluted", dilutedEps: "diluted" } }),
      false,
    ],
    ["a missing diluted basis", evidence({ epsBasis: { basicEps: "basic" } }), false],
    ["a statement that is a list", evidence({ cashFlow: [] }), false],
    ["a statement date that is a number", evidence({ income: statement({ endDate: 20250331 }) }), false],
    ["a statement without fields", evidence({ balance: statement({ fields: null }) }), false],
    [
      "a field without source",
      evidence({ income: statement({ fields: { revenue: { unit: "USD" } } }) }),
      false,
    ],
    [
      "a field unit that is a number",
      evidence({ income: statement({ fields: { revenue: { sourceField: "R", unit: 1 } } }) }),
      false,
    ],
    ["no evidence", undefined, false],
  ])("%s: accepted %s", (_name, ev, accepted) => {
    expect(getStatementEvidence(row(ev)) !== null).toBe(accepted);
  });

  it("writes every note of a rejected row as not reported", () => {
    const rejected = row(evidence({ version: 2 }));
    expect(formatPeriodNote(rejected, "income", L)).toBe(
      "Income · End: Not reported · Start: Not reported · Currency: Not reported",
    );
    expect(formatUnitCurrencyNote(rejected, "revenue", L)).toBe(
      "Unit / scale: Not reported · Currency: Not reported",
    );
    expect(epsBasisLabel(rejected, "basicEps", L)).toBe("Not reported");
    expect(fcfBasisLabel(rejected, L)).toBe("FCF formula not reported");
  });
});

describe("evidence notes and labels", () => {
  it("writes the period notes, the balance sheet as of its end", () => {
    const r = row(evidence({ balance: statement({ startDate: null, currency: null }) }));
    expect(formatPeriodNote(r, "income", L)).toBe(
      "Income · End: 2025-03-31 · Start: 2025-01-01 · Currency: USD",
    );
    expect(formatPeriodNote(r, "balance", L)).toBe("Balance · As of: 2025-03-31 · Currency: Not reported");
    expect(formatUnitCurrencyNote(r, "revenue", L)).toBe("Unit / scale: USD · Currency: USD");
    expect(formatUnitCurrencyNote(r, "netIncome", L)).toBe("Unit / scale: Not reported · Currency: USD");
    expect(formatUnitCurrencyNote(r, "longTermDebt", L)).toBe(
      "Unit / scale: Not reported · Currency: Not reported",
    );
  });

  it.each([
    ["operating_plus_investing_approximation", "OCF + investing cash flow (FCF approximation)"],
    ["operating_minus_abs_capex", "OCF − absolute CapEx"],
    ["something_else", "FCF formula not reported"],
  ])("labels the FCF basis %s", (basis, label) => {
    expect(fcfBasisLabel(row(evidence({ fcfBasis: basis })), L)).toBe(label);
  });

  it.each([
    [{ basicEps: "basic", dilutedEps: "diluted" }, "Basic EPS", "Diluted EPS", "Basic", "Diluted"],
    [
      { basicEps: "unknown", dilutedEps: "unknown" },
      "EPS",
      "EPS, second provider figure",
      "Not reported",
      "Not reported",
    ],
  ])("labels EPS by its basis %j", (basis, basicLabel, dilutedLabel, basicBasis, dilutedBasis) => {
    const r = row(evidence({ epsBasis: basis }));
    const labels = metricLabels("en");
    expect([metricLabel(r, "basicEps", labels), metricLabel(r, "dilutedEps", labels)]).toEqual([
      basicLabel,
      dilutedLabel,
    ]);
    expect([epsBasisLabel(r, "basicEps", L), epsBasisLabel(r, "dilutedEps", L)]).toEqual([
      basicBasis,
      dilutedBasis,
    ]);
    expect(metricLabel(r, "revenue", labels)).toBe("Revenue");
  });
});

describe("latestStatements", () => {
  it("orders by the checked income end date, else the row's own, rows without a date last", () => {
    const rows = [
      row(undefined, { period: "undated" }),
      row(evidence({ income: statement({ endDate: "2024-02-30" }) }), {
        period: "bad-evidence-date",
        endDate: "2023-12-31",
      }),
      row(evidence({ income: statement({ endDate: "2025-06-30" }) }), {
        period: "evidence",
        endDate: "2020-01-01",
      }),
      row(undefined, { period: "own", endDate: "2025-03-31" }),
      row(undefined, { period: "undated-2", endDate: "soon" }),
    ];
    expect(latestStatements(rows).map((r) => r.period)).toEqual([
      "evidence",
      "own",
      "bad-evidence-date",
      "undated",
      "undated-2",
    ]);
    expect(latestStatements(rows, 2)).toHaveLength(2);
  });
});

describe("normalizeIsoDate", () => {
  it.each([
    ["2024-02-29", "2024-02-29"],
    ["2023-02-29", null],
    ["2025-13-01", null],
    ["2025-1-01", null],
    ["2025-01-01T00:00:00Z", null],
    [20250101, null],
  ])("%s gives %s", (value, out) => {
    expect(normalizeIsoDate(value)).toBe(out);
  });
});
