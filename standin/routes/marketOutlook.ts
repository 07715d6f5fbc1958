// The daily market outlook as an event stream: the indicator block, the summary in chunks 700 ms
// apart (one block carries two "data:" lines, of which the last counts), "[DONE]", then the end
// frame. "POST /__standin/market-outlook" {ending?: "no-done" | "error", summarySource?, gapMs?}
// picks a variant until the next reset; "GET /__standin/market-outlook/streams" tells for each
// stream so far whether it finished or the page closed it first.
import type { Router } from "../router";

export const OUTLOOK_GAP_MS = 700;

export const OUTLOOK_CHUNKS: readonly string[] = [
  "## Market Overview\n",
  "Stocks **rally** as tech leads; breadth is *improving* across sectors.\n\n",
  "| Sector | Move |\n|---|---|\n| Technology | +1.8% |\n| Energy | -0.6% |\n\n",
  "- Yields steady near recent levels\n",
  "- The dollar eases\n\n",
  "1. Watch the 2*3*4 rule of thumb for risk\n",
];

const DATA_ONLY_CHUNKS: readonly string[] = ["## Data snapshot\n", "- VIX 14.2, DXY 104.1\n"];

const INDICATORS = {
  vix: { level: 14.2, changePercent: -3.1 },
  dxy: { level: 104.12, changePercent: 0.2 },
  treasuryYields: { spread2Y10Y: -0.18, isInverted: true },
  breadth: {
    advancers: 312,
    decliners: 188,
    advanceDeclineRatio: 1.66,
    signal: "BULLISH",
    percentAbove50dma: 61.4,
    percentAbove200dma: 55.2,
  },
  sectorPerformance: [
    { sector: "Technology", avgChange: 1.8 },
    { sector: "Energy", avgChange: -0.6 },
    { sector: "Healthcare", avgChange: 0.4 },
    { sector: "Utilities", avgChange: -1.1 },
    { sector: "Financials", avgChange: 0.9 },
    { sector: "Industrials", avgChange: 0.1 },
  ],
};

interface Variant {
  ending: "done" | "no-done" | "error";
  summarySource: string;
  gapMs: number;
}

const DEFAULT_VARIANT: Variant = { ending: "done", summarySource: "ai", gapMs: OUTLOOK_GAP_MS };

function variantFrom(body: unknown): Variant | string {
  if (typeof body !== "object" || body === null) return "expected an object";
  const b = body as Record<string, unknown>;
  const ending = b.ending ?? "done";
  if (ending !== "done" && ending !== "no-done" && ending !== "error") return "unknown ending";
  const gapMs = b.gapMs ?? OUTLOOK_GAP_MS;
  if (typeof gapMs !== "number" || gapMs < 0) return "gapMs must be a number of 0 or more";
  const summarySource = b.summarySource ?? "ai";
  if (typeof summarySource !== "string") return "summarySource must be text";
  return { ending, summarySource, gapMs };
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
const frame = (value: object) => `data: ${JSON.stringify(value)}\n\n`;

export function register(router: Router): void {
  let variant = DEFAULT_VARIANT;
  let streams: { seq: number; outcome: "open" | "finished" | "closed" }[] = [];
  router.onReset(() => {
    variant = DEFAULT_VARIANT;
    streams = [];
  });

  router.get("/market-outlook/daily/stream", async (context) => {
    const current = variant;
    const record = { seq: streams.length + 1, outcome: "open" as "open" | "finished" | "closed" };
    streams.push(record);
    const writer = context.sse();
    context.res.on("close", () => {
      if (record.outcome === "open") record.outcome = "closed";
    });
    const chunks = current.summarySource === "data_only" ? DATA_ONLY_CHUNKS : OUTLOOK_CHUNKS;
    await writer.write(frame({ type: "data", section: "macro_indicators", data: INDICATORS }));
    for (const [i, content] of chunks.entries()) {
      await pause(current.gapMs);
      if (writer.isClosed) return;
      if (current.ending === "error" && i === 2) {
        await writer.write(frame({ type: "error", message: "outlook generation failed" }));
        break;
      }
      const chunk = { type: "summary_chunk", content };
      // The second chunk's block starts with a line the reader must pass over.
      await writer.write(i === 1 ? `data: {"type":"heartbeat"}\n${frame(chunk)}` : frame(chunk));
    }
    if (current.ending === "done") {
      await writer.write("data: [DONE]\n\n");
      await writer.write(
        frame({ type: "done", generatedAt: new Date().toISOString(), summarySource: current.summarySource }),
      );
    }
    if (record.outcome === "open") record.outcome = "finished";
    writer.end();
  });

  router.onControl("POST", "market-outlook", (body) => {
    const next = variantFrom(body);
    if (typeof next === "string") return { status: 400, value: { message: next } };
    variant = next;
    return { status: 204 };
  });
  router.onControl("GET", "market-outlook/streams", () => ({ status: 200, value: streams }));
}
