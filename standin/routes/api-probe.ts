// Probe routes for the API client's tests: slow reads that count how many are on the wire at once,
// an echo of the headers a request carried, and a sample event stream cut at awkward bytes.
// "POST /__standin/api-probe/stream-next" is a reader's word that it took a piece of a paced stream.
// Statuses, 401/429 sequences and broken streams per path come from the scripted answers of the
// control endpoints, which take precedence over these routes.
import type { Router } from "../router";

const DEFAULT_DELAY_MS = 150;
const MAX_DELAY_MS = 10_000;

/** The sample stream: two text deltas (one with a multi-byte character) and the end marker. */
export const SAMPLE_STREAM =
  'data: {"content":"Hél"}\n\n: keep-alive\n\ndata: {"content":"lo €"}\n\ndata: [DONE]\n\n';

export interface ProbeStats {
  /** Slow reads being answered right now. */
  inFlight: number;
  /** The most slow reads that were ever on the wire at once since the last reset. */
  peak: number;
  /** Slow reads answered or being answered since the last reset. */
  count: number;
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** `?until=N`: the read is held until N slow reads are on the wire, so a test of concurrency does not
 * depend on how fast a loaded machine opens connections; `ms` still bounds the wait. */
function untilFrom(query: URLSearchParams): number | undefined {
  const raw = query.get("until");
  return raw !== null && /^\d+$/.test(raw) ? Number(raw) : undefined;
}

function delayFrom(query: URLSearchParams): number {
  const raw = query.get("ms");
  if (raw === null || !/^\d+$/.test(raw)) return DEFAULT_DELAY_MS;
  return Math.min(Number(raw), MAX_DELAY_MS);
}

function echoedHeaders(
  headers: Record<string, string | string[] | undefined>,
): Record<string, string | null> {
  const pick = (name: string) => {
    const value = headers[name];
    return typeof value === "string" ? value : null;
  };
  return {
    authorization: pick("authorization"),
    contentType: pick("content-type"),
    xClient: pick("x-client"),
    idempotencyKey: pick("idempotency-key"),
  };
}

export function register(router: Router): void {
  const stats: ProbeStats = { inFlight: 0, peak: 0, count: 0 };
  // A paced stream writes its next piece once the reader took the one before, however slow the
  // reader is. A word that comes before the stream waits for it is kept for it.
  let words = 0;
  let waiting: (() => void)[] = [];
  const readerTookPiece = () =>
    new Promise<void>((resolve) => {
      if (words > 0) {
        words -= 1;
        return resolve();
      }
      const go = () => {
        clearTimeout(timer);
        resolve();
      };
      // A reader that never says so still gets the rest.
      const timer = setTimeout(() => {
        waiting = waiting.filter((w) => w !== go);
        resolve();
      }, MAX_DELAY_MS);
      waiting.push(go);
    });
  router.onControl("POST", "api-probe/stream-next", () => {
    const next = waiting.shift();
    if (next) next();
    else words += 1;
    return { status: 204 };
  });
  let held: { until: number; release: () => void }[] = [];
  const releaseReached = () => {
    const reached = held.filter((h) => stats.inFlight >= h.until);
    held = held.filter((h) => stats.inFlight < h.until);
    for (const h of reached) h.release();
  };
  router.onReset(() => {
    for (const h of held) h.release();
    held = [];
    for (const go of waiting) go();
    waiting = [];
    words = 0;
    stats.inFlight = 0;
    stats.peak = 0;
    stats.count = 0;
  });

  router.get("/api-probe/slow/:id", async (context) => {
    stats.inFlight += 1;
    stats.count += 1;
    stats.peak = Math.max(stats.peak, stats.inFlight);
    try {
      const until = untilFrom(context.query);
      if (until === undefined) {
        await pause(delayFrom(context.query));
      } else {
        const reached = new Promise<void>((release) => held.push({ until, release }));
        releaseReached();
        await Promise.race([
          reached,
          pause(context.query.has("ms") ? delayFrom(context.query) : MAX_DELAY_MS),
        ]);
      }
    } finally {
      stats.inFlight -= 1;
    }
    context.sendJson(200, { id: context.params.id });
  });

  router.get("/api-probe/stats", (context) => {
    context.sendJson(200, { ...stats });
  });

  const echo = (context: Parameters<Parameters<Router["get"]>[1]>[0]) => {
    context.sendJson(200, {
      method: context.method,
      headers: echoedHeaders(context.headers),
      body: context.json() ?? null,
    });
  };
  router.get("/api-probe/echo", echo);
  router.post("/api-probe/echo", echo);

  router.post("/api-probe/stream", async (context) => {
    const writer = context.sse();
    const bytes = Buffer.from(SAMPLE_STREAM, "utf8");
    // Cut inside a line, inside the two-byte "é", inside the three-byte "€" and inside "[DONE]".
    const eAcute = bytes.indexOf(Buffer.from("é")) + 1;
    const euro = bytes.indexOf(Buffer.from("€")) + 2;
    const done = bytes.indexOf(Buffer.from("[DONE]")) + 3;
    const splitAt = [7, eAcute, euro, done];
    // `?paced`: each piece waits for the reader's word; otherwise gaps long enough that a quiet
    // machine hands the pieces on one by one.
    if (context.query.has("paced")) {
      words = 0;
      await writer.write(bytes, { splitAt, pace: readerTookPiece });
    } else {
      await writer.write(bytes, { splitAt, gapMs: 120 });
    }
    writer.end();
  });
}
