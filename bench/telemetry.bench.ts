// The usage tracker's cost per event: `track` (common fields, scrubbing, the size cut, buffering)
// against serialising the same metadata once with JSON.stringify, 400 events (a full buffer) a run.
import { afterAll, bench, describe } from "vitest";
import { NO_MIRRORS } from "../web/telemetry/mirrors";
import { createAnalyticsTracker } from "../web/telemetry/tracker";
import { createTimings, reportMeasure } from "./report";

const EVENTS = 400;

const BASE = {
  app: "zuvo",
  platform: "linux",
  app_version: "1.1.23",
  channel: "direct",
  sessionId: "5f0c1e9a-3b7d-4c2e-9a41-0d6f7b8e2c13",
  deviceId: "0e6b1a52-9c4f-4d7e-8b3a-6f2d1c0e9a87",
};

// A chat send as the chat store reports it, with two fields the scrub removes.
const META = {
  surface: "chat",
  action: "message_sent",
  locale: "en",
  messageIndex: 3,
  isFirstMessage: false,
  chatMode: "deep",
  useSearch: true,
  persona: "analyst",
  contextTypes: ["STOCK", "CRYPTO"],
  contextSymbolCount: 2,
  contentLengthBucket: "50-200",
  conversationId: "conv-7c1d2e",
  symbol: "NVDA",
  source: "asset:STOCK",
};

const newTracker = () =>
  createAnalyticsTracker({
    transport: async () => async () => new Response(null, { status: 204 }),
    baseUrl: "https://api.bench.invalid",
    accessToken: () => null,
    storage: () => null,
    connectivity: { isOnline: () => true, onOnline: () => () => {} },
    baseMetadata: () => BASE,
    envelope: (surface, action, meta) => ({ surface, action, ...meta }),
    mirrors: NO_MIRRORS,
    newId: () => "0b5e2f1c-8d3a-4e6f-9c7b-1a2d3e4f5a6b",
    scheduleIdle: () => {},
  });

const { timed, perRun } = createTimings();
const perEventUs = (name: string) => (perRun(name) * 1_000) / EVENTS;

const OPTIONS = { warmupIterations: 50, warmupTime: 300, time: 1_500 };
let sink = 0;

describe("usage event", () => {
  bench(
    "baseline: JSON.stringify of the metadata",
    async () => {
      await timed("stringify", () => {
        for (let i = 0; i < EVENTS; i++) sink += JSON.stringify(META).length;
      });
    },
    OPTIONS,
  );

  bench(
    "track",
    async () => {
      const tracker = newTracker();
      await timed("track", () => {
        for (let i = 0; i < EVENTS; i++) tracker.track("chat.message_sent", META);
      });
      tracker.dispose();
    },
    OPTIONS,
  );
});

afterAll(() => {
  if (sink === 0) throw new Error("nothing serialised");
  reportMeasure({
    name: "usage event track",
    ours: perEventUs("track"),
    baseline: perEventUs("stringify"),
    unit: "µs/event",
    baselineName: "JSON.stringify of the same metadata",
    goal: "≤ 5×",
    note: `${EVENTS} events a run, envelope, scrub and size cut included`,
    digits: 3,
  });
});
