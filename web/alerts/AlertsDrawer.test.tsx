import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../foundation/events";
import { deferred } from "../test/deferred";
import { AlertsDrawer } from "./AlertsDrawer";
import { sortRulesForDrawer } from "./drawerOrder";
import { useAlertRulesStore, useNotificationInboxStore } from "./index";
import { TriggeredAlertToasts } from "./TriggeredAlertToasts";
import { fired, rule } from "./testing";

const rulesPristine = useAlertRulesStore.getState();
const inboxPristine = useNotificationInboxStore.getState();
afterEach(() => {
  useAlertRulesStore.setState(rulesPristine, true);
  useNotificationInboxStore.setState(inboxPristine, true);
});

const LAST_WEEK = "2026-01-01T10:00:00.000Z";
const TODAY = "2026-01-08T10:00:00.000Z";

describe("sortRulesForDrawer", () => {
  it.each([
    [
      "unread first, even when older",
      [fired("read", 1, { createdAt: TODAY }), fired("unread", 1, { createdAt: LAST_WEEK })],
      ["unread"],
      ["unread", "read"],
    ],
    [
      "then TRIGGERED, ACTIVE, PAUSED",
      [rule("p", { status: "PAUSED" }), rule("a"), fired("t", 1)],
      [],
      ["t", "a", "p"],
    ],
    [
      "then the newest first",
      [rule("old", { createdAt: LAST_WEEK }), rule("new", { createdAt: TODAY })],
      [],
      ["new", "old"],
    ],
  ])("%s", (_label, rules, unread, order) => {
    expect(sortRulesForDrawer(rules, new Set(unread)).map((r) => r.id)).toEqual(order);
  });
});

describe("AlertsDrawer", () => {
  const load = vi.fn(async () => {});
  const inboxLoad = vi.fn(async () => {});
  beforeEach(() => {
    load.mockReset().mockResolvedValue(undefined);
    inboxLoad.mockReset().mockRejectedValue(new Error("inbox down"));
    useAlertRulesStore.setState({ load, isLoaded: true });
    useNotificationInboxStore.setState({ load: inboxLoad });
  });

  it("renders nothing while closed; opening loads both stores, a failure ignored", async () => {
    const { rerender } = render(<AlertsDrawer open={false} onClose={() => {}} />);
    expect(screen.queryByLabelText("Alerts panel")).toBeNull();
    expect(load).not.toHaveBeenCalled();
    rerender(<AlertsDrawer open onClose={() => {}} />);
    expect(screen.getByLabelText("Alerts panel")).toBeInTheDocument();
    expect([load.mock.calls.length, inboxLoad.mock.calls.length]).toEqual([1, 1]);
    expect(await screen.findByText("No alerts yet.")).toBeInTheDocument();
  });

  it("a row click acknowledges; its buttons do not, and are disabled while one runs", async () => {
    const pause = deferred();
    const pauseAction = vi.fn(() => pause.promise);
    useAlertRulesStore.setState({
      rules: [rule("a1", { symbol: "AAPL" }), fired("t1", 2, { symbol: "TSLA" })],
      unreadTriggeredIds: new Set(["a1", "t1"]),
      pause: pauseAction,
    });
    const user = userEvent.setup();
    render(<AlertsDrawer open onClose={() => {}} />);
    const [first, second] = screen.getAllByTestId("alert-rule-row");
    // Both unread; TRIGGERED before ACTIVE.
    expect(first).toHaveAttribute("data-rule-id", "t1");
    expect(within(first!).queryByRole("button", { name: "Pause" })).toBeNull();
    expect(within(first!).getByRole("button", { name: "Re-arm" })).toBeInTheDocument();
    expect(within(first!).getByText("×2")).toBeInTheDocument();
    expect(screen.getByTestId("alerts-drawer-badge")).toHaveTextContent("2");

    await user.click(within(second!).getByRole("button", { name: "Pause" }));
    expect(pauseAction).toHaveBeenCalledWith("a1");
    expect(useAlertRulesStore.getState().unreadTriggeredIds.has("a1")).toBe(true);
    for (const name of ["Pause", "Archive"])
      expect(within(second!).getByRole("button", { name })).toBeDisabled();
    await act(async () => pause.reject(new Error("refused")));
    expect(within(second!).getByRole("button", { name: "Pause" })).toBeEnabled();
    expect(within(second!).getByRole("alert")).toHaveTextContent("refused");

    await user.click(within(second!).getByText("Alert when AAPL > $100"));
    expect([...useAlertRulesStore.getState().unreadTriggeredIds]).toEqual(["t1"]);
  });

  it("an inbox that failed to load says so and loads again on retry", async () => {
    useNotificationInboxStore.setState({ loaded: false, error: new Error("inbox down") });
    const user = userEvent.setup();
    render(<AlertsDrawer open onClose={() => {}} />);
    await user.click(screen.getByRole("tab", { name: "Inbox" }));
    const failed = screen.getByTestId("inbox-error");
    const before = inboxLoad.mock.calls.length;
    await user.click(within(failed).getByRole("button"));
    expect(inboxLoad.mock.calls.length).toBe(before + 1);
  });

  it("the inbox tab lists the items, tints the unread and marks all read", async () => {
    const markAllRead = vi.fn(async () => {});
    inboxLoad.mockResolvedValue(undefined);
    useNotificationInboxStore.setState({
      loaded: true,
      unreadCount: 1,
      markAllRead,
      items: [
        { id: "n1", category: "news", symbol: "AAPL", title: "Earnings", body: "Thursday", readAt: null },
        { id: "n2", category: "system", title: "Summary", body: "Ready", readAt: TODAY },
      ],
    });
    const user = userEvent.setup();
    render(<AlertsDrawer open onClose={() => {}} />);
    await user.click(screen.getByRole("tab", { name: "Inbox" }));
    const items = screen.getAllByTestId("inbox-item");
    expect(items.map((item) => item.getAttribute("data-unread"))).toEqual(["true", null]);
    expect(screen.getByTestId("alerts-drawer-badge")).toHaveTextContent("1");
    await user.click(screen.getByRole("button", { name: "Mark all read" }));
    expect(markAllRead).toHaveBeenCalledTimes(1);
  });
});

describe("TriggeredAlertToasts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("five firings in one poll show the newest three, swept 8 s later, the sweep stopping with them", async () => {
    render(<TriggeredAlertToasts onOpenDrawer={() => {}} />);
    expect(vi.getTimerCount()).toBe(0);
    act(() => {
      for (const symbol of ["A", "B", "C", "D", "E"])
        emitAppEvent("zuvo:alert-rule-triggered", fired(symbol, 1, { symbol }));
      emitAppEvent("zuvo:alert-rule-triggered", { id: "not a rule" });
    });
    const titles = screen
      .getAllByTestId("alert-toast")
      .map((t) => within(t).getByText(/^Alert triggered:/).textContent);
    expect(titles).toEqual(["Alert triggered: C", "Alert triggered: D", "Alert triggered: E"]);
    expect(vi.getTimerCount()).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(7_000));
    expect(screen.getAllByTestId("alert-toast")).toHaveLength(3);
    await act(() => vi.advanceTimersByTimeAsync(1_000));
    expect(screen.queryAllByTestId("alert-toast")).toHaveLength(0);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("a click acknowledges and opens the drawer; dismiss only acknowledges", () => {
    useAlertRulesStore.setState({ unreadTriggeredIds: new Set(["r1", "r2"]) });
    const onOpenDrawer = vi.fn();
    render(<TriggeredAlertToasts onOpenDrawer={onOpenDrawer} />);
    act(() => {
      emitAppEvent("zuvo:alert-rule-triggered", fired("r1", 1, { symbol: "AAPL" }));
      emitAppEvent("zuvo:alert-rule-triggered", fired("r2", 1, { symbol: "TSLA" }));
    });
    const [aapl, tsla] = screen.getAllByTestId("alert-toast");
    act(() => within(tsla!).getByRole("button", { name: "Dismiss" }).click());
    expect(onOpenDrawer).not.toHaveBeenCalled();
    expect([...useAlertRulesStore.getState().unreadTriggeredIds]).toEqual(["r1"]);
    act(() => aapl!.click());
    expect(onOpenDrawer).toHaveBeenCalledTimes(1);
    expect(useAlertRulesStore.getState().unreadTriggeredIds.size).toBe(0);
    expect(screen.queryAllByTestId("alert-toast")).toHaveLength(0);
  });
});
