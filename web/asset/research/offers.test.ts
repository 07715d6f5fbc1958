// @vitest-environment node
// The offers a stock view makes to the research section: announced changes run the listeners once
// per frame, and what is offered is the feed's answer for the situation read at asking time.
import { describe, expect, it, vi } from "vitest";
import type { FeedSituation } from "./feed";
import { createObservationFeed } from "./feedStore";
import { createObservationOffers } from "./offers";

const scope = { userId: "u1", workspaceId: null, assetType: "STOCK" as const, symbol: "AAPL" };
const answer = [{ accessionNo: "0000320193-26-000001" }];

describe("observation offers", () => {
  it("coalesces announced changes into one run and offers by the situation of the moment", () => {
    const feed = createObservationFeed({
      currentScope: () => scope,
      captureSession: () => () => true,
      mounted: () => true,
    });
    const token = feed.begin("filings");
    feed.settle("filings", token, answer);
    let onScreen = new Set<"filings" | "earnings">();
    const situation = (): Omit<FeedSituation, "latestRead"> => ({
      shown: { filings: answer, earnings: null },
      keysOfShown: (dataset) => (dataset === "filings" ? ["sec:0000320193-26-000001"] : null),
      documentVisible: true,
      tabActive: true,
      tabVisible: true,
      onScreen,
    });
    const frames: (() => void)[] = [];
    const offers = createObservationOffers(feed, situation, (run) => {
      frames.push(run);
      return () => frames.splice(frames.indexOf(run), 1);
    });
    const listener = vi.fn(() => offers.offered().length);
    offers.subscribe(listener);

    offers.changed();
    offers.changed();
    expect(frames).toHaveLength(1);
    frames.shift()?.();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(listener).toHaveLastReturnedWith(0);

    onScreen = new Set(["filings"]);
    offers.changed();
    frames.shift()?.();
    expect(listener).toHaveLastReturnedWith(1);
    const [sample] = offers.offered();
    expect(offers.isLive(sample!, scope)).toBe(true);
    offers.consume(sample!);
    expect(offers.offered()).toEqual([]);

    offers.changed();
    offers.dispose();
    expect(frames).toHaveLength(0);
    expect(listener).toHaveBeenCalledTimes(2);
  });
});
