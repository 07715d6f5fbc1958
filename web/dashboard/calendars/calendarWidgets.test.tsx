// The calendar widgets' rules on their rows and their loads: which dividends and IPOs show and in
// what order, and a widget that shows data keeps it when a refresh fails.
import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DividendRow, FomcSchedule, IpoRow } from "../api";
import { FomcCountdown } from "./Countdowns";
import { ipoPriceRange, shownDividends, sortIpos } from "./Listings";

const NOW = Date.parse("2026-12-16T15:00:00Z");
const day = (offset: number) => new Date(NOW + offset * 86_400_000).toISOString().slice(0, 10);

const dividend = (symbol: string, offset: number): DividendRow => ({
  symbol,
  companyName: symbol,
  exDate: day(offset),
  paymentDate: null,
  amount: 1,
  yield: 3,
  frequency: null,
});

const ipo = (symbol: string, expectedDate: string | null, low?: number, high?: number): IpoRow => ({
  symbol,
  companyName: symbol,
  expectedDate,
  priceRangeLow: low,
  priceRangeHigh: high,
  sharesOffered: null,
  exchange: null,
  status: null,
});

describe("dividend rows", () => {
  it("drop share classes, odd symbols and ex-dates beyond 90 days; one day count decides", () => {
    const rows = [
      dividend("KO", 2),
      dividend("BRK.B", 2),
      dividend("BF-B", 2),
      dividend("AB/C", 2),
      dividend("TOOLONG", 2),
      dividend("VZ", 120),
      dividend("EDGE", 90),
      dividend("OVER", 91),
      dividend("T", -1),
      // Without an ex-date there is no day to count: no row with an empty date and "NaNd".
      { ...dividend("NODATE", 2), exDate: "" },
    ];
    expect(shownDividends(rows, NOW).map(({ row, days }) => [row.symbol, days])).toEqual([
      ["KO", 2],
      ["EDGE", 90],
      ["T", -1],
    ]);
  });
});

describe("IPO rows", () => {
  it("dated rows first by date, then the undated ones in their order", () => {
    const rows = [ipo("U1", null), ipo("LATE", "2026-12-20"), ipo("BAD", "soon"), ipo("EARLY", "2026-12-17")];
    expect(sortIpos(rows).map((row) => row.symbol)).toEqual(["EARLY", "LATE", "U1", "BAD"]);
  });

  it.each([
    [12, 14.5, "$12.00 - $14.50"],
    [12, undefined, "$12.00"],
    [undefined, 9, "$9.00"],
    [undefined, undefined, "TBD"],
  ])("range %s to %s reads %s", (low, high, text) => {
    expect(ipoPriceRange(ipo("X", null, low, high), "TBD")).toBe(text);
  });
});

describe("FomcCountdown", () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(NOW);
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  const schedule: FomcSchedule = {
    nextMeeting: { date: day(-1), type: "scheduled", endDate: day(0) },
    upcoming: [
      { date: day(-1), type: "scheduled", endDate: day(0), forecast: "hold" },
      { date: day(5), type: "scheduled", forecast: "cut" },
    ],
    currentRate: "4.25–4.50%",
  };

  it("a meeting begun yesterday shows 0 days and its range; a failed refresh keeps what is shown", async () => {
    const load = vi.fn().mockResolvedValueOnce(schedule).mockRejectedValueOnce(new Error("503"));
    render(<FomcCountdown load={load} />);
    await act(async () => undefined);
    expect(screen.getByTestId("fomc-days")).toHaveTextContent("0");
    expect(screen.getByTestId("fomc-date")).toHaveTextContent(/Dec 15\s*–\s*16/);
    const meetings = screen.getAllByTestId("fomc-meeting");
    expect(meetings.map((row) => row.textContent?.replace(/\s/g, " "))).toEqual([
      "Dec 15 – 16HOLD",
      "Dec 21CUT5d",
    ]);
    expect(meetings[1]?.className).not.toContain("bg-amber");
    expect(meetings[0]?.className).toContain("bg-amber");

    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Refresh" })));
    expect(load).toHaveBeenCalledTimes(2);
    expect(screen.getByTestId("fomc-days")).toHaveTextContent("0");
    expect(screen.queryByText("Unable to load FOMC schedule")).toBeNull();
  });

  it("a failure without data offers the retry", async () => {
    const load = vi.fn().mockRejectedValueOnce(new Error("503")).mockResolvedValueOnce(schedule);
    render(<FomcCountdown load={load} />);
    await act(async () => undefined);
    expect(screen.getByText("Unable to load FOMC schedule")).toBeInTheDocument();
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Retry" })));
    expect(screen.getByTestId("fomc-days")).toBeInTheDocument();
  });
});
