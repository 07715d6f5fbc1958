// The earnings widget on a Saturday: "This Week" is the coming Monday to Friday, "Today" is empty,
// and the calendar button opens the full earnings tab.
import { fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useLayoutStore } from "../../workspace/layout/useLayoutStore";
import { EarningsWeek } from "./EarningsWeek";

const entries = [
  { symbol: "OLD", date: "2026-12-18", time: "After Market Close", epsEstimate: 1 },
  { symbol: "MON", date: "2026-12-21", time: "Before Market Open", epsEstimate: 1.25 },
  { symbol: "TUE", date: "2026-12-22", time: "After Market Close", epsEstimate: 2, epsActual: 2.5 },
  { symbol: "NEXT", date: "2026-12-28", time: "" },
];

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-19T12:00:00"));
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const chips = () => screen.queryAllByTestId("earnings-chip").map((chip) => chip.textContent);

describe("EarningsWeek", () => {
  it("on a Saturday shows the coming week, then next week and today", () => {
    render(<EarningsWeek entries={entries} />);
    expect(screen.getByTestId("earnings-count")).toHaveTextContent("2 reports");
    expect(chips()).toEqual(["MONBMO$1.25", "TUEAMC$2.00+0.50"]);
    fireEvent.click(screen.getByRole("button", { name: "Next Week" }));
    expect(chips()).toEqual(["NEXT"]);
    expect(screen.getByTestId("earnings-count")).toHaveTextContent("1 report");
    fireEvent.click(screen.getByRole("button", { name: "Today" }));
    expect(screen.getByText("No earnings in this period")).toBeInTheDocument();
  });

  it("the calendar button opens the full earnings tab", () => {
    const open = vi.spyOn(useLayoutStore.getState(), "openEarningsCalendarTab").mockImplementation(() => {});
    render(<EarningsWeek entries={entries} />);
    fireEvent.click(screen.getByRole("button", { name: "Open Full Earnings Calendar" }));
    expect(open).toHaveBeenCalledOnce();
  });
});
