// @vitest-environment node
import { describe, expect, it } from "vitest";
import { normalizeEarnings } from "./earnings";

const evidence = (extra: Record<string, unknown>) => ({ version: 1, source: "income_statement", ...extra });

describe("normalizeEarnings", () => {
  it("reads evidence rows only where the evidence says a figure is available", () => {
    const view = normalizeEarnings({
      evidence: { version: 1 },
      history: [
        {
          date: "2024-10-31",
          epsActual: 1.5,
          revenueActual: 9e9,
          evidence: evidence({
            periodEnd: "2024-09-28",
            fiscalPeriod: " Q4 ",
            fiscalYear: 2024,
            currency: "USD",
            epsActual: { status: "available", basis: "diluted" },
            revenueActual: { status: "not_reported" },
            epsEstimate: { status: "withheld_not_comparable" },
          }),
        },
        {
          epsActual: 2,
          evidence: evidence({
            periodEnd: "2024-02-30",
            currency: "USD",
            epsActual: { status: "restated", basis: "basic" },
          }),
        },
      ],
    });
    expect(view.rows).toEqual([
      {
        key: "2024-09-28:0",
        legacy: false,
        date: "2024-09-28",
        fiscalPeriod: "Q4",
        fiscalYear: "2024",
        eps: 1.5,
        epsBasis: "diluted",
        revenue: null,
        currency: "USD",
        estimate: "withheld_not_comparable",
      },
      expect.objectContaining({
        key: "2024-02-30:1",
        date: null,
        eps: null,
        epsBasis: null,
        estimate: "missing",
      }),
    ]);
    expect(view).toMatchObject({ legacy: false, currency: "USD", mixedCurrency: false, upcoming: null });
  });

  it("treats legacy zeros as unknown and counts a missing currency as a currency of its own", () => {
    const view = normalizeEarnings({
      history: [
        { date: "2024-01-05", epsActual: 0, revenueActual: 5 },
        {
          epsActual: 1,
          evidence: evidence({
            periodEnd: "2024-03-31",
            currency: "EUR",
            epsActual: { status: "available" },
          }),
        },
      ],
      nextEarnings: { date: "2025-01-30", time: " Unknown ", epsEstimate: 0, revenueEstimate: 7 },
    });
    expect(view.rows[0]).toMatchObject({
      key: "2024-01-05:0",
      legacy: true,
      eps: null,
      revenue: 5,
      estimate: "unknown_legacy",
    });
    expect(view).toMatchObject({ legacy: true, currency: null, mixedCurrency: true });
    expect(view.upcoming).toEqual({
      legacy: true,
      scheduledDate: "2025-01-30",
      time: null,
      fiscalPeriod: null,
      epsEstimate: null,
      revenueEstimate: 7,
    });
  });

  it("reads an evidence-backed upcoming report", () => {
    const view = normalizeEarnings({
      evidence: { version: 1 },
      history: "none",
      nextEarnings: {
        date: "2025-09-09",
        time: "amc",
        epsEstimate: 0,
        revenueEstimate: 3,
        evidence: {
          version: 1,
          source: "earnings_calendar",
          scheduledReportDate: "2025-10-30",
          fiscalPeriod: "Q4",
          epsEstimate: { status: "available" },
          revenueEstimate: { status: "missing" },
        },
      },
    });
    expect(view).toMatchObject({ legacy: false, rows: [], currency: null, mixedCurrency: false });
    expect(view.upcoming).toEqual({
      legacy: false,
      scheduledDate: "2025-10-30",
      time: "amc",
      fiscalPeriod: "Q4",
      epsEstimate: 0,
      revenueEstimate: null,
    });
  });
});
