import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { emitAppEvent } from "../../foundation/events";
import { ActivityDetailSheet } from "./ActivityDetailSheet";
import { ActivityRail } from "./ActivityRail";
import { activityApi } from "./api";
import { useActivityDetailStore, useActivityStore } from "./index";
import type { ActivityItem } from "./types";

const item = (over: Partial<ActivityItem> & { id: string }): ActivityItem => ({
  source: "agent",
  kind: "reading",
  category: "PRICE",
  verb: "Read the quote",
  icon: "activity",
  status: "done",
  occurredAt: new Date().toISOString(),
  seen: true,
  ...over,
});

beforeEach(() => {
  useActivityStore.getState().reset();
  useActivityDetailStore.getState().close();
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe("ActivityRail", () => {
  it("shows the empty texts once hydrated, and the working state while a step runs", () => {
    useActivityStore.setState({ hydrated: true });
    render(<ActivityRail />);
    expect(screen.getByText("No AI activity yet.")).toBeTruthy();
    expect(screen.getByText("on demand")).toBeTruthy();
    act(() =>
      useActivityStore.getState().pushLive(item({ id: "live:c1", status: "running", ticker: "NVDA" })),
    );
    expect(screen.getByText("working…")).toBeTruthy();
    expect(screen.getByTestId("activity-pulse")).toBeTruthy();
    expect(screen.getByText("NVDA")).toBeTruthy();
    act(() => useActivityStore.getState().pushLive(item({ id: "live:c1", status: "done" })));
    expect(screen.getAllByTestId("activity-row").map((r) => r.dataset.status)).toEqual(["done"]);
  });

  it("asks for the next page only within 240 px of the bottom", () => {
    useActivityStore.setState({ hydrated: true, items: [item({ id: "a1" })] });
    const loadMore = vi.fn(async () => {});
    useActivityStore.setState({ loadMore });
    render(<ActivityRail />);
    const list = screen.getByTestId("activity-list");
    Object.defineProperties(list, {
      scrollHeight: { value: 2000, configurable: true },
      clientHeight: { value: 500, configurable: true },
    });
    list.scrollTop = 1000;
    fireEvent.scroll(list);
    expect(loadMore).not.toHaveBeenCalled();
    list.scrollTop = 1260;
    fireEvent.scroll(list);
    expect(loadMore).toHaveBeenCalledTimes(1);
  });

  it("opens a service row by id after marking it seen, a live row with itself", () => {
    const seen = vi.spyOn(activityApi, "markActivitySeen").mockResolvedValue(undefined);
    const events: unknown[] = [];
    const listener = (e: Event) => events.push((e as CustomEvent).detail);
    window.addEventListener("zuvo:open-activity-detail", listener);
    vi.spyOn(activityApi, "getActivity").mockReturnValue(new Promise(() => {}));
    const live = item({ id: "live:c2", occurredAt: "2000-01-01T00:00:00.000Z" });
    useActivityStore.setState({
      hydrated: true,
      unseenCount: 1,
      items: [item({ id: "a1", seen: false }), live],
    });
    render(<ActivityRail />);
    const [first, second] = screen.getAllByTestId("activity-row");
    fireEvent.click(first!);
    fireEvent.click(second!);
    window.removeEventListener("zuvo:open-activity-detail", listener);
    expect(seen).toHaveBeenCalledWith("a1");
    expect(useActivityStore.getState().unseenCount).toBe(0);
    expect(events).toEqual([{ activityId: "a1" }, { activity: live }]);
  });
});

describe("ActivityDetailSheet", () => {
  it("shows a decision's stance, signals, risks and guards", () => {
    render(<ActivityDetailSheet />);
    act(() =>
      emitAppEvent("zuvo:open-activity-detail", {
        activity: item({
          id: "live:d",
          kind: "decision",
          detail: {
            stanceLabel: "Buy the dip",
            action: "BUY",
            thesis: "Momentum is back.",
            signals: [{ name: "RSI", value: "31", source: "daily" }],
            riskFactors: ["Earnings next week"],
            guardFailures: ["Position too large"],
          },
        }),
      }),
    );
    expect(screen.getByRole("dialog", { name: "Read the quote" })).toBeTruthy();
    expect(screen.getByTestId("activity-stance").className).toContain("emerald");
    for (const text of [
      "Momentum is back.",
      "Signals cited",
      "RSI: 31 · daily",
      "Risk factors weighed",
      "Earnings next week",
      "Rejected by validation",
      "Position too large",
    ]) {
      expect(screen.getByText(text)).toBeTruthy();
    }
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("shows only the latest request's answer, the preview of a read, and closes on the backdrop", async () => {
    const answers = new Map<string, (v: ActivityItem) => void>();
    vi.spyOn(activityApi, "getActivity").mockImplementation(
      (id) => new Promise<ActivityItem>((resolve) => answers.set(id, resolve)),
    );
    render(<ActivityDetailSheet />);
    act(() => emitAppEvent("zuvo:open-activity-detail", { activityId: "a1" }));
    expect(screen.getByText("Loading…")).toBeTruthy();
    expect(screen.getByRole("dialog", { name: "AI activity" })).toBeTruthy();
    act(() => emitAppEvent("zuvo:open-activity-detail", { activityId: "a2" }));
    await act(async () => answers.get("a2")!(item({ id: "a2", verb: "Second", outputPreview: '{"px":1}' })));
    await act(async () => answers.get("a1")!(item({ id: "a1", verb: "First" })));
    expect(screen.getByRole("dialog", { name: "Second" })).toBeTruthy();
    expect(screen.getByText("What the AI read")).toBeTruthy();
    expect(screen.getByText('{"px":1}')).toBeTruthy();
    fireEvent.click(screen.getByTestId("activity-sheet-backdrop"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("says there is nothing more for a plain step, and stays empty when the fetch fails", async () => {
    vi.spyOn(activityApi, "getActivity").mockRejectedValue(new Error("down"));
    render(<ActivityDetailSheet />);
    act(() => emitAppEvent("zuvo:open-activity-detail", { activity: item({ id: "live:x" }) }));
    expect(screen.getByText("No further detail for this step.")).toBeTruthy();
    await act(async () => emitAppEvent("zuvo:open-activity-detail", { activityId: "gone" }));
    expect(screen.queryByText("Loading…")).toBeNull();
    expect(screen.queryByText("No further detail for this step.")).toBeNull();
    expect(screen.getByRole("dialog", { name: "AI activity" })).toBeTruthy();
  });
});
