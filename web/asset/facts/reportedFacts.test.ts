import { describe, expect, it } from "vitest";
import { formatCacheTime, periodicReports, pointSeries, rowIdentity, secFilingUrl } from "./reportedFacts";

describe("formatCacheTime", () => {
  it.each([
    ["2026-02-10T14:00:00.000Z", "2026-02-10 14:00:00 UTC"],
    ["2026-02-10T14:00:00Z", "2026-02-10 14:00:00 UTC"],
    ["2026-02-10T14:00:00.250Z", "2026-02-10 14:00:00.250 UTC"],
    ["2026-02-10T16:30:00+02:00", "2026-02-10 14:30:00 UTC"],
    ["2026-02-10T01:00:00-05:30", "2026-02-10 06:30:00 UTC"],
    ["2026-02-30T14:00:00Z", null],
    ["2026-02-10T14:00:00", null],
    ["2026-02-10 14:00:00Z", null],
    ["2026-02-10T14:00:00+0200", null],
    ["2026-02-10", null],
    [1_770_000_000_000, null],
  ])("%s reads %s", (value, text) => {
    expect(formatCacheTime(value)).toBe(text);
  });
});

const field = (unit: string | null, sourceField = "us-gaap:revenue") => ({ sourceField, unit });
function row(
  end: string,
  revenue: number | undefined,
  extra: {
    unit?: string | null;
    currency?: string | null;
    source?: string;
    basis?: string;
    eps?: number;
  } = {},
) {
  return {
    period: end,
    revenue,
    basicEps: extra.eps,
    evidence: {
      version: 1,
      epsBasis: { basicEps: extra.basis ?? "basic", dilutedEps: "diluted" },
      fcfBasis: "x",
      income: {
        startDate: null,
        endDate: end,
        currency: extra.currency === undefined ? "USD" : extra.currency,
        fiscalYear: null,
        fields: {
          revenue: field(extra.unit === undefined ? "USD" : extra.unit, extra.source),
          basicEps: field("USD/share", "us-gaap:eps"),
        },
      },
      cashFlow: null,
      balance: null,
    },
  };
}

describe("pointSeries", () => {
  it("draws agreeing revenue points oldest first, leaving rows without the figure out", () => {
    const rows = [
      row("2025-06-30", 20),
      row("2025-03-31", 10),
      row("2024-12-31", undefined, { unit: "EUR" }),
    ];
    expect(pointSeries(rows, "revenue")).toEqual({
      unit: "USD",
      points: [
        { time: "2025-03-31", value: 10 },
        { time: "2025-06-30", value: 20 },
      ],
    });
  });

  it.each([
    ["one row only", [row("2025-06-30", 20)]],
    ["a repeated end date", [row("2025-06-30", 20), row("2025-06-30", 21)]],
    ["revenue in two units", [row("2025-06-30", 20), row("2025-03-31", 10, { unit: "USD thousands" })]],
    ["no unit", [row("2025-06-30", 20, { unit: null }), row("2025-03-31", 10, { unit: null })]],
    ["two currencies", [row("2025-06-30", 20), row("2025-03-31", 10, { currency: "EUR" })]],
    ["two source fields", [row("2025-06-30", 20), row("2025-03-31", 10, { source: "other" })]],
    ["an invalid end date", [row("2025-06-30", 20), row("2025-02-30", 10)]],
    [
      "evidence of another version",
      [row("2025-06-30", 20), { ...row("2025-03-31", 10), evidence: { version: 2 } }],
    ],
  ])("draws no revenue chart with %s", (_name, rows) => {
    expect(pointSeries(rows, "revenue")).toBeNull();
  });

  it("draws basic EPS only when every row's basis is basic", () => {
    const basic = [row("2025-06-30", 1, { eps: 1.5 }), row("2025-03-31", 1, { eps: 1.25 })];
    expect(pointSeries(basic, "basicEps")?.unit).toBe("USD/share");
    const mixed = [row("2025-06-30", 1, { eps: 1.5 }), row("2025-03-31", 1, { eps: 1.25, basis: "unknown" })];
    expect(pointSeries(mixed, "basicEps")).toBeNull();
  });
});

describe("SEC addresses", () => {
  it.each([
    [
      {
        fileUrl: "https://www.sec.gov/Archives/edgar/data/320193/000032019325000079/aapl.htm",
        accessionNo: "0000320193-25-000079",
      },
      "https://www.sec.gov/Archives/edgar/data/320193/000032019325000079/0000320193-25-000079-index.htm",
    ],
    [
      { fileUrl: "https://data.sec.gov/cgi-bin/browse-edgar?action=getcompany&CIK=320193", accessionNo: "x" },
      "https://www.sec.gov/cgi-bin/browse-edgar?action=getcompany&CIK=320193",
    ],
    [{ fileUrl: "https://sec.gov/cgi-bin/viewer?x=1" }, "https://sec.gov/cgi-bin/viewer?x=1"],
    [{ fileUrl: "http://www.sec.gov/cgi-bin/viewer" }, null],
    [{ fileUrl: "https://www.sec.gov.evil.example/cgi-bin/viewer" }, null],
    [{ fileUrl: "https://evil.example/?www.sec.gov" }, null],
    [{ fileUrl: "javascript:alert(1)" }, null],
    [{ fileUrl: "not a url" }, null],
    [{}, null],
  ])("%j links to %s", (filing, url) => {
    expect(secFilingUrl(filing)).toBe(url);
  });

  it("lists the first four periodic reports, amendments included", () => {
    const forms = ["4", "10-Q", "8-K", "10-K/A", "20-F", "S-1", "40-F", "10-Q", "10-KT"];
    const reports = periodicReports(
      forms.map((form) => ({ form, filedDate: "2025-01-02", fileUrl: "https://www.sec.gov/x" })),
    );
    expect(reports.map((r) => r.form)).toEqual(["10-Q", "10-K/A", "20-F", "40-F"]);
    expect(reports[0]?.url).toBe("https://www.sec.gov/x");
  });
});

describe("rowIdentity", () => {
  it("names a row by end date, period and fiscal year, or by the whole row when all three are empty", () => {
    expect(rowIdentity({ endDate: "2025-06-30", period: "Q2", fiscalYear: 2025, revenue: 1 })).toBe(
      rowIdentity({ endDate: "2025-06-30", period: "Q2", fiscalYear: "2025", revenue: 2 }),
    );
    expect(rowIdentity({ revenue: 1 })).not.toBe(rowIdentity({ revenue: 2 }));
  });
});
