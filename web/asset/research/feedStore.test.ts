import { describe, expect, it } from "vitest";
import type { FeedSituation } from "./feed";
import { createObservationFeed, SCOPE_CHANGED_MESSAGE } from "./feedStore";
import { observationKeysFor } from "./observations";
import type { ResearchScope } from "./scope";

const FILINGS = [{ accessionNo: "0000320193-26-000001" }];

function setup() {
  const now = {
    scope: { userId: "u1", workspaceId: "w1", assetType: "STOCK", symbol: "AAPL" } as ResearchScope,
    mounted: true,
    session: true,
  };
  const feed = createObservationFeed({
    currentScope: () => ({ ...now.scope }),
    captureSession: () => {
      const at = now.session;
      return () => at && now.session;
    },
    mounted: () => now.mounted,
  });
  const situation = (shown: unknown = FILINGS): Omit<FeedSituation, "latestRead"> => ({
    shown: { filings: shown, earnings: null },
    keysOfShown: (dataset) => observationKeysFor(dataset, dataset === "filings" ? shown : null),
    documentVisible: true,
    tabActive: true,
    tabVisible: true,
    onScreen: new Set(["filings"]),
  });
  return { now, feed, situation };
}

describe("observation feed of a view", () => {
  it("keeps a sample of the latest read and offers it for the answer shown", () => {
    const { feed, situation, now } = setup();
    const token = feed.begin("filings");
    feed.settle("filings", token, FILINGS);
    const [sample] = feed.pending();
    expect(sample).toMatchObject({ dataset: "filings", keys: ["sec:0000320193-26-000001"], consumed: false });
    expect(feed.offered(situation())).toEqual([sample]);
    expect(feed.isLive(sample!, now.scope, situation())).toBe(true);
    feed.consume(sample!);
    expect(feed.offered(situation())).toEqual([]);
  });

  it("an older read's answer replaces the sample by none", () => {
    const { feed } = setup();
    const older = feed.begin("filings");
    const newer = feed.begin("filings");
    feed.settle("filings", newer, FILINGS);
    feed.settle("filings", older, FILINGS);
    expect(feed.pending()).toEqual([]);
  });

  it.each([
    [
      "the workspace changes",
      (n: ReturnType<typeof setup>["now"]) => Object.assign(n.scope, { workspaceId: "w2" }),
    ],
    ["the user signs out", (n: ReturnType<typeof setup>["now"]) => Object.assign(n.scope, { userId: null })],
    ["the session changes", (n: ReturnType<typeof setup>["now"]) => Object.assign(n, { session: false })],
    ["the view unmounts", (n: ReturnType<typeof setup>["now"]) => Object.assign(n, { mounted: false })],
  ])("an answer that arrives after %s leaves no sample", (_name, change) => {
    const { feed, now } = setup();
    const token = feed.begin("filings");
    change(now);
    feed.settle("filings", token, FILINGS);
    expect(feed.pending()).toEqual([]);
  });

  it("a new generation drops pending samples and aborts the reads begun before it", () => {
    const { feed } = setup();
    const token = feed.begin("filings");
    feed.settle("filings", token, FILINGS);
    const check = feed.scopeCheck(token);
    expect(check).not.toThrow();
    feed.newGeneration();
    expect(feed.pending()).toEqual([]);
    expect(check).toThrow(SCOPE_CHANGED_MESSAGE);
  });

  it("a failed read drops only a sample of that same read, and a guest never gets one", () => {
    const { feed, now } = setup();
    const first = feed.begin("filings");
    feed.settle("filings", first, FILINGS);
    feed.fail("filings", { ...first, read: first.read + 1 });
    expect(feed.pending()).toHaveLength(1);
    feed.fail("filings", first);
    expect(feed.pending()).toEqual([]);
    now.scope.userId = null;
    const guest = feed.begin("filings");
    feed.settle("filings", guest, FILINGS);
    expect(feed.pending()).toEqual([]);
  });

  it("tells its subscribers of each settle, failure and drop, until they unsubscribe", () => {
    const { feed } = setup();
    let calls = 0;
    const off = feed.subscribe(() => {
      calls += 1;
    });
    const first = feed.begin("filings");
    expect(calls).toBe(0);
    feed.settle("filings", first, FILINGS);
    feed.fail("filings", feed.begin("filings"));
    feed.newGeneration();
    feed.dropAll();
    expect(calls).toBe(4);
    off();
    feed.settle("filings", feed.begin("filings"), FILINGS);
    expect(calls).toBe(4);
  });
});
