// The revisit comparison in the research section, over jsdom's local storage and fake locks: the
// first offered sample is recorded without notices, later new filings become notices newest first,
// a notice can be reviewed and shown, only one recording runs at a time, and a failed recording
// keeps its error with a retry.
import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { onAppEvent } from "../../foundation/events";
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { ObservationSample } from "./feed";
import type { TransferLocks } from "./manualSync";
import { observationRecordKey, readObservationRecord } from "./observations";
import type { ObservationOffers } from "./offers";
import { ResearchSection, type ResearchSectionPage } from "./ResearchSection";
import type { ResearchScope } from "./scope";

const USER = "3f2c1b4a-5d6e-4f70-8a9b-0c1d2e3f4a5b";
const asset = { symbol: "AAPL", type: "STOCK" as const, name: "Apple" };
const scope: ResearchScope = { userId: USER, workspaceId: null, assetType: "STOCK", symbol: "AAPL" };

const immediate: TransferLocks = {
  request: (async (_n: string, _o: unknown, callback: (lock: unknown) => Promise<unknown>) =>
    callback({})) as TransferLocks["request"],
};

function page(locks: TransferLocks = immediate): ResearchSectionPage {
  return {
    locks: () => locks,
    download: vi.fn(),
    prepareChat: vi.fn(() => ({ ok: true as const })),
    showChat: vi.fn(),
    sync: {
      api: {
        list: vi.fn(async () => ({ items: [], nextCursor: null })),
        create: vi.fn(),
        get: vi.fn(async () => null),
        commit: vi.fn(),
      },
      storage: localStorage,
      locks,
      download: vi.fn(),
      hasAccountSession: () => false,
      scopeCheck: () => () => {},
    },
  };
}

/** Offers whatever the test puts on screen, every sample live until consumed. */
function fakeOffers() {
  const listeners = new Set<() => void>();
  let sequence = 0;
  const shown: ObservationSample[] = [];
  const offers: ObservationOffers & { show(dataset: "filings" | "earnings", keys: string[]): void } = {
    offered: () => shown.filter((s) => !s.consumed),
    isLive: (sample) => shown.includes(sample) && !sample.consumed,
    consume: (sample) => {
      sample.consumed = true;
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    show(dataset, keys) {
      sequence += 1;
      const token = { generation: 0, read: sequence, scope, sessionHolds: () => true };
      shown.splice(0, shown.length, ...shown.filter((s) => s.dataset !== dataset));
      shown.push({ sequence, dataset, token, keys, answer: {}, consumed: false });
      for (const listener of listeners) listener();
    },
  };
  return offers;
}

const filing = (n: number) => `sec:0000320193-26-00000${n}`;
const flush = () => act(async () => {});
const revisit = () => screen.getByTestId("research-revisit");
const notices = () =>
  screen.queryAllByTestId("research-revisit-notice").map((li) => li.firstChild?.textContent);

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-16T10:00:00.000Z"));
  localStorage.clear();
  useWorkspaceStore.setState({ activeWorkspaceId: null });
  useAuthStore.setState({
    user: { id: USER, email: "ann@example.com", role: "USER", createdAt: "2026-01-01T00:00:00.000Z" },
    accessToken: "a.b.c",
  });
});
afterEach(() => {
  vi.useRealTimers();
  useAuthStore.setState({ user: null, accessToken: null });
});

describe("revisit comparison", () => {
  it("records the first sample quietly, then gives notices for new filings, newest first", async () => {
    const offers = fakeOffers();
    render(<ResearchSection asset={asset} page={page()} observations={offers} />);
    await flush();
    expect(screen.getByTestId("research-revisit-status")).toHaveTextContent(
      "Off. Nothing is compared or recorded.",
    );
    // Off: what is on screen is not recorded.
    act(() => offers.show("filings", [filing(1), filing(2)]));
    await flush();
    expect(localStorage.getItem(observationRecordKey(scope)!)).toBeNull();

    fireEvent.click(within(revisit()).getByRole("checkbox"));
    await flush();
    expect(screen.getByTestId("research-revisit-status")).toHaveTextContent(
      "On for this asset on this browser. The first loaded sample of each section is recorded without alerts.",
    );
    expect(within(revisit()).getByText(/^SEC filings: Last compared on /)).toBeTruthy();
    expect(within(revisit()).getByText(/^Reported periods: Not compared yet\./)).toBeTruthy();
    expect(within(revisit()).getByText("Nothing new so far.")).toBeTruthy();

    vi.setSystemTime(new Date("2026-12-17T10:00:00.000Z"));
    act(() => offers.show("filings", [filing(1), filing(2), filing(3)]));
    await flush();
    vi.setSystemTime(new Date("2026-12-18T10:00:00.000Z"));
    act(() => offers.show("filings", [filing(1), filing(2), filing(3), filing(4)]));
    await flush();
    expect(notices()).toEqual([
      "SEC filings · Filing 0000320193-26-000004",
      "SEC filings · Filing 0000320193-26-000003",
    ]);

    const newest = screen.getAllByTestId("research-revisit-notice")[0]!;
    const focused = vi.fn();
    const off = onAppEvent("zuvo:focus-asset-section", focused);
    fireEvent.click(within(newest).getByRole("button", { name: "Show section" }));
    off();
    expect(focused).toHaveBeenCalledWith({ symbol: "AAPL", section: "filings" });
    fireEvent.click(within(newest).getByRole("button", { name: "Mark as reviewed" }));
    await flush();
    expect(within(newest).getByText(/ · Reviewed on /)).toBeTruthy();
    expect(within(newest).queryByRole("button", { name: "Mark as reviewed" })).toBeNull();
    const stored = readObservationRecord(localStorage, scope);
    expect(stored.ok && stored.record.notices.map((n) => [n.key, n.acknowledgedAt !== null])).toEqual([
      [filing(3), false],
      [filing(4), true],
    ]);
  });

  it("runs one recording at a time and the queued one after it", async () => {
    let release = () => {};
    let held = 0;
    const slow: TransferLocks = {
      request: (async (_n: string, _o: unknown, callback: (lock: unknown) => Promise<unknown>) => {
        held += 1;
        if (held > 1)
          await new Promise<void>((resolve) => {
            release = resolve;
          });
        return callback({});
      }) as TransferLocks["request"],
    };
    const offers = fakeOffers();
    render(<ResearchSection asset={asset} page={page(slow)} observations={offers} />);
    await flush();
    fireEvent.click(within(revisit()).getByRole("checkbox"));
    await flush();
    act(() => offers.show("filings", [filing(1)]));
    act(() => offers.show("earnings", ["income_statement:v1:2026-09-27:Q4:2026"]));
    await flush();
    // The first recording waits for the lock; the second has not asked for it yet.
    expect(held).toBe(2);
    await act(async () => release());
    await flush();
    expect(held).toBe(3);
    await act(async () => release());
    await flush();
    const stored = readObservationRecord(localStorage, scope);
    expect(
      stored.ok && [stored.record.datasets.filings?.seen, stored.record.datasets.earnings?.seen],
    ).toEqual([[filing(1)], ["income_statement:v1:2026-09-27:Q4:2026"]]);
  });

  it("shows a refused write with its text and records the same sample on retry", async () => {
    const offers = fakeOffers();
    render(<ResearchSection asset={asset} page={page()} observations={offers} />);
    await flush();
    fireEvent.click(within(revisit()).getByRole("checkbox"));
    await flush();
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    act(() => offers.show("filings", [filing(1)]));
    await flush();
    expect(within(revisit()).getByRole("alert")).toHaveTextContent(
      /^This browser refused to read or save comparisons/,
    );
    setItem.mockRestore();
    fireEvent.click(within(revisit()).getByRole("button", { name: "Retry" }));
    await flush();
    expect(within(revisit()).queryByRole("alert")).toBeNull();
    const stored = readObservationRecord(localStorage, scope);
    expect(stored.ok && stored.record.datasets.filings?.seen).toEqual([filing(1)]);
  });

  it("is not offered for an asset other than a stock", () => {
    render(
      <ResearchSection
        asset={{ symbol: "BTC-USD", type: "CRYPTO", name: "Bitcoin" }}
        page={page()}
        observations={fakeOffers()}
      />,
    );
    expect(screen.queryByTestId("research-revisit")).toBeNull();
  });
});
