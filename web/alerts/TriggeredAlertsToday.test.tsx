import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../foundation/events";
import { translate } from "../foundation/i18n";
import { firedAgo, firedSince } from "./firedSince";
import { useAlertRulesStore } from "./index";
import { LAST_APP_OPEN_KEY, readLastVisitCutoff } from "./lastVisit";
import { TriggeredAlertsToday } from "./TriggeredAlertsToday";
import { fired, rule } from "./testing";

const NOW = Date.parse("2026-03-10T15:00:00.000Z");
const START_OF_DAY = Date.parse("2026-03-10T00:00:00.000Z");
const at = (msAgo: number) => new Date(NOW - msAgo).toISOString();

const pristine = useAlertRulesStore.getState();
afterEach(() => {
  useAlertRulesStore.setState(pristine, true);
  window.localStorage.clear();
  vi.useRealTimers();
});

describe("the previous visit's time", () => {
  it.each([
    ["a stored time", () => "2026-03-08T09:30:00.000Z", Date.parse("2026-03-08T09:30:00.000Z")],
    ["nothing stored", () => null, START_OF_DAY],
    ["a stored text that is no time", () => "yesterday", START_OF_DAY],
    [
      "storage that cannot be read",
      () => {
        throw new Error("denied");
      },
      START_OF_DAY,
    ],
  ])("%s", (_label, read, cutoff) => {
    expect(readLastVisitCutoff(read, NOW)).toBe(cutoff);
  });

  it("is the value stored when the alerts module loaded, not the one the root writes later", async () => {
    window.localStorage.setItem(LAST_APP_OPEN_KEY, "2026-03-08T00:00:00.000Z");
    vi.resetModules();
    const alerts = await import("./index");
    window.localStorage.setItem(LAST_APP_OPEN_KEY, new Date().toISOString());
    const widget = await import("./TriggeredAlertsToday");
    alerts.useAlertRulesStore.setState({
      isLoaded: true,
      rules: [fired("r1", 1, { symbol: "AMD", triggeredAt: "2026-03-09T12:00:00.000Z" })],
    });
    render(<widget.TriggeredAlertsToday />);
    expect(screen.getAllByTestId("fired-row")).toHaveLength(1);
  });
});

describe("firedSince", () => {
  it("keeps triggered rules after the cutoff and unparsable times, newest first, equal times by id", () => {
    const rules = [
      fired("b", 1, { triggeredAt: at(60_000) }),
      fired("a", 1, { triggeredAt: at(60_000) }),
      fired("newest", 1, { triggeredAt: at(1_000) }),
      fired("before", 1, { triggeredAt: new Date(START_OF_DAY).toISOString() }),
      fired("z-garbled", 1, { triggeredAt: "not a time" }),
      fired("never", 1, { triggeredAt: null }),
      rule("active", { triggeredAt: at(1_000) }),
    ];
    expect(firedSince(rules, START_OF_DAY).map((r) => r.id)).toEqual(["newest", "a", "b", "z-garbled"]);
  });

  it.each([
    [at(45_000), "1m ago"],
    [at(30_000), "1m ago"],
    [at(59 * 60_000), "59m ago"],
    [at(90 * 60_000), "2h ago"],
    [at(150 * 60_000), "3h ago"],
    [at(36 * 3_600_000), "2d ago"],
    ["not a time", "—"],
    [null, "—"],
  ])("%s fired %s", (time, text) => {
    expect(firedAgo(time, NOW, translate)).toBe(text);
  });
});

describe("TriggeredAlertsToday", () => {
  it("shows three placeholders until the store is loaded, then the empty line", () => {
    const { rerender } = render(<TriggeredAlertsToday cutoffMs={START_OF_DAY} />);
    expect(screen.getAllByTestId("fired-placeholder").map((bar) => bar.style.animationDelay)).toEqual([
      "0ms",
      "60ms",
      "120ms",
    ]);
    useAlertRulesStore.setState({ isLoaded: true });
    rerender(<TriggeredAlertsToday cutoffMs={START_OF_DAY} />);
    expect(screen.getByText("No alerts fired since your last visit.")).toBeInTheDocument();
    expect(screen.queryByTestId("fired-count")).toBeNull();
  });

  it("nine fired: five rows and a line for the four others; every click asks for the drawer", async () => {
    vi.useFakeTimers({ now: NOW, toFake: ["Date"] });
    const symbols = ["A", "B", "C", "D", "E", "F", "G", "H", "I"];
    useAlertRulesStore.setState({
      isLoaded: true,
      rules: symbols.map((symbol, n) => fired(`r${n}`, 1, { symbol, triggeredAt: at((n + 1) * 60_000) })),
    });
    const opened = vi.fn();
    const off = onAppEvent("zuvo:open-alerts-drawer", opened);
    const user = userEvent.setup({ advanceTimers: () => {} });
    render(<TriggeredAlertsToday cutoffMs={START_OF_DAY} />);
    const rows = screen.getAllByTestId("fired-row");
    expect(rows.map((row) => row.textContent)).toEqual([
      "Alert when A > $1001m ago",
      "Alert when B > $1002m ago",
      "Alert when C > $1003m ago",
      "Alert when D > $1004m ago",
      "Alert when E > $1005m ago",
    ]);
    expect(screen.getByTestId("fired-count")).toHaveTextContent("9");
    await user.click(screen.getByRole("button", { name: "+4 more" }));
    await user.click(rows[2]!);
    await user.click(screen.getByRole("button", { name: /Alerts fired/ }));
    off();
    expect(opened.mock.calls).toEqual([[{}], [{}], [{}]]);
  });
});
