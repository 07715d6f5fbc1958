// The stand-in's reported facts read the way the asset view reads them: evidence it accepts, the
// awkward symbols' cases, both kinds of filing address, and summaries for every asset kind.
import { describe, expect, it } from "vitest";
import { normalizeEarnings } from "../../web/asset/earnings";
import { getStatementEvidence } from "../../web/asset/facts/evidence";
import { type RequestContext, Router } from "../router";
import { findAsset } from "./assetCatalog";
import { register } from "./reports";
import { earningsBody, filingsBody, fundamentalsBody, quarterEnds, technicalSummary } from "./reportsData";

const NOW = Date.UTC(2026, 1, 10, 14, 25);
const stock = (symbol: string) => {
  const asset = findAsset(symbol);
  if (!asset) throw new Error(symbol);
  return asset;
};

function answer(path: string): { status: number; body: unknown } {
  const router = new Router("/nonexistent");
  register(router);
  const url = new URL(path, "https://localhost");
  const found = router.find("GET", url.pathname);
  if (!("handler" in found)) throw new Error(`no route for ${path}`);
  let out: { status: number; body: unknown } | undefined;
  void found.handler({
    query: url.searchParams,
    params: found.params,
    sendJson: (status: number, body: unknown) => {
      out = { status, body };
    },
  } as unknown as RequestContext);
  if (!out) throw new Error("no answer");
  return out;
}

describe("reported facts on the stand-in", () => {
  it("gives eight closed quarters, newest first, with evidence the page accepts", () => {
    expect(
      quarterEnds(NOW)
        .slice(0, 2)
        .map((q) => [q.start, q.end]),
    ).toEqual([
      ["2025-10-01", "2025-12-31"],
      ["2025-07-01", "2025-09-30"],
    ]);
    const body = fundamentalsBody(stock("AAPL"), "XNAS", NOW);
    expect(body.cachedAt).toBe("2026-02-10T14:00:00.000Z");
    expect(body.financials).toHaveLength(8);
    expect(body.financials.every((row) => getStatementEvidence(row) !== null)).toBe(true);
    expect(body.financials.map((row) => row.evidence.epsBasis.dilutedEps)).toContain("unknown");
  });

  it("repeats an end date and a second revenue unit for MSFT, and writes version 2 for NVDA", () => {
    const [first, second] = fundamentalsBody(stock("MSFT"), "XNAS", NOW).financials;
    expect(second?.evidence.income.endDate).toBe(first?.evidence.income.endDate);
    expect(second?.evidence.income.fields.revenue?.unit).not.toBe(
      first?.evidence.income.fields.revenue?.unit,
    );
    expect(
      fundamentalsBody(stock("NVDA"), "XNAS", NOW).financials.every((r) => getStatementEvidence(r) === null),
    ).toBe(true);
  });

  it.each([
    ["AAPL", false, false, "USD"],
    ["TSLA", true, false, null],
    ["SAP.DE", false, true, null],
  ])("earnings of %s: legacy %s, mixed currencies %s", (symbol, legacy, mixed, currency) => {
    const view = normalizeEarnings(earningsBody(stock(symbol), NOW));
    expect([view.legacy, view.mixedCurrency, view.currency]).toEqual([legacy, mixed, currency]);
    expect(view.rows).toHaveLength(8);
    expect(view.upcoming?.scheduledDate).toMatch(/^\d{4}-\d{2}-\d{2}$/);
  });

  it("lists filings with accession numbers in the SEC form and both kinds of address", () => {
    const filings = filingsBody(stock("AAPL"), NOW, 20);
    expect(filings.map((f) => f.form)).toEqual(expect.arrayContaining(["10-K", "10-Q", "4", "10-K/A"]));
    expect(filings.every((f) => /^\d{10}-\d{2}-\d{6}$/.test(f.accessionNo))).toBe(true);
    expect(filings.some((f) => /\/data\/\d+\/\d+\//.test(f.fileUrl))).toBe(true);
    expect(filings.some((f) => f.fileUrl.startsWith("https://data.sec.gov/cgi-bin/"))).toBe(true);
    expect(filingsBody(stock("AAPL"), NOW, 3)).toHaveLength(3);
  });

  it("summarises every asset kind with values the page reads", () => {
    for (const symbol of ["AAPL", "BTC-USD", "EURUSD=X", "GC=F"]) {
      const s = technicalSummary(stock(symbol), NOW);
      expect(s.rsi.value).toBeGreaterThanOrEqual(0);
      expect(s.rsi.value).toBeLessThanOrEqual(100);
      expect(s.sma.sma200).toBeGreaterThan(0);
      expect(s.bbands.upper).toBeGreaterThanOrEqual(s.bbands.lower);
    }
  });

  it("answers the routes, exactly 200, and 404 for what is not a stock", () => {
    expect(answer("/stocks/AAPL/earnings").status).toBe(200);
    expect((answer("/stocks/AAPL/filings?limit=4").body as unknown[]).length).toBe(4);
    expect(answer("/stocks/fundamentals/BTC-USD").status).toBe(404);
    expect(answer("/forex/technical-summary?pair=EURUSD").status).toBe(200);
    expect(answer("/crypto/technical-summary?symbol=AAPL").status).toBe(404);
  });
});
