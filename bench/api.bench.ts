// API client benchmarks, each against a baseline measured in the same run:
// - the client's overhead per `get` (headers, guards, limiter, sharing, cache, decode) against a
//   bare fetch + JSON decode of the same answer from the same in-memory transport;
// - event-stream parsing throughput (MB/s) of `processSSEResponse` on a chat-shaped stream, against
//   decoding the same bytes only.
import { afterAll, bench, describe } from "vitest";
import { ApiClient } from "../web/session/api";
import { RequestLimiter } from "../web/session/api/limiter";
import { type FetchFn, TransportResolver } from "../web/session/api/transport";
import { reportMeasure } from "./report";

const ANSWER = JSON.stringify({
  indices: Array.from({ length: 40 }, (_, i) => ({
    symbol: `IDX${i}`,
    price: 4_000 + i * 13.37,
    change: (i % 7) - 3.5,
    changePercent: ((i % 7) - 3.5) / 10,
    updatedAt: "2026-12-15T20:00:00Z",
  })),
});

const memoryFetch: FetchFn = async () =>
  new Response(ANSWER, { status: 200, headers: { "content-type": "application/json" } });

const client = new ApiClient("https://api.bench.invalid", {
  limiter: new RequestLimiter(8),
  transport: new TransportResolver(
    () => true,
    async () => memoryFetch,
  ),
});

/** A chat-shaped event stream: tool steps, many small text deltas, sources and the end marker. */
function chatStream(targetBytes: number): Uint8Array {
  const frames: string[] = [];
  let size = 0;
  let n = 0;
  const add = (payload: string) => {
    const frame = `data: ${payload}\n\n`;
    frames.push(frame);
    size += frame.length;
  };
  while (size < targetBytes) {
    n += 1;
    if (n % 50 === 1)
      add(JSON.stringify({ toolStep: { name: "get_quote", status: "done", args: { symbol: "ACME" } } }));
    else if (n % 97 === 0) frames.push(": keep-alive\n\n");
    else
      add(JSON.stringify({ content: `Revenue grew ${n % 19}% — margins ${n % 7}.${n % 10}% über plan; ` }));
  }
  add(JSON.stringify({ type: "sources", sources: [{ title: "Filing", url: "https://example.invalid/f" }] }));
  add("[DONE]");
  return new TextEncoder().encode(frames.join(""));
}

const STREAM = chatStream(1024 * 1024);
const CHUNK = 4096;

function streamResponse(): Response {
  let offset = 0;
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      if (offset >= STREAM.byteLength) {
        controller.close();
        return;
      }
      controller.enqueue(STREAM.subarray(offset, offset + CHUNK));
      offset += CHUNK;
    },
  });
  return new Response(body, { status: 200, headers: { "content-type": "text/event-stream" } });
}

/** Our own totals beside the bench table, so the ratio and the throughput are printed plainly. */
const totals = new Map<string, { ms: number; runs: number }>();
async function timed(name: string, run: () => Promise<unknown>): Promise<void> {
  const start = performance.now();
  await run();
  const entry = totals.get(name) ?? { ms: 0, runs: 0 };
  entry.ms += performance.now() - start;
  entry.runs += 1;
  totals.set(name, entry);
}
// Both sides of each pair get the same warm-up, so neither pays for the other's JIT start.
const OPTIONS = { warmupIterations: 200, warmupTime: 300, time: 1_500 };

const perRun = (name: string) => {
  const entry = totals.get(name);
  return entry && entry.runs > 0 ? entry.ms / entry.runs : Number.NaN;
};

describe("get overhead", () => {
  bench(
    "baseline: bare fetch + json",
    async () => {
      await timed("bare", async () => (await memoryFetch("https://api.bench.invalid/dashboard")).json());
    },
    OPTIONS,
  );

  bench(
    "apiClient.get",
    async () => {
      await timed("client", () => client.get("/dashboard"));
    },
    OPTIONS,
  );
});

describe("event-stream parsing", () => {
  bench(
    "baseline: decode the stream only",
    async () => {
      await timed("decode", async () => {
        const reader = streamResponse().body!.getReader();
        const decoder = new TextDecoder();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          decoder.decode(value, { stream: true });
        }
      });
    },
    OPTIONS,
  );

  bench(
    "processSSEResponse",
    async () => {
      let events = 0;
      await timed("sse", () =>
        client.processSSEResponse(streamResponse(), "/chat/stream", () => {
          events += 1;
        }),
      );
      if (events === 0) throw new Error("no events parsed");
    },
    OPTIONS,
  );
});

afterAll(() => {
  const mb = STREAM.byteLength / 1e6;
  console.log(
    `[api-bench] get overhead: ${(perRun("client") / perRun("bare")).toFixed(2)}x a bare fetch + json ` +
      `(${(perRun("client") * 1000).toFixed(1)} µs vs ${(perRun("bare") * 1000).toFixed(1)} µs per call)`,
  );
  reportMeasure({
    name: "event-stream parsing",
    ours: perRun("sse") / mb,
    baseline: perRun("decode") / mb,
    unit: "ms per MB",
    baselineName: "decoding the same bytes only",
    goal: "≤ 3×",
    note: `${(mb / (perRun("sse") / 1000)).toFixed(1)} MB/s vs ${(mb / (perRun("decode") / 1000)).toFixed(1)} MB/s`,
  });
});
