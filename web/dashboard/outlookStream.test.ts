// @vitest-environment node
// The outlook stream over a body cut into chunks anywhere, even inside a character: frames arrive
// whole, only a block's last data line counts, "[DONE]" is skipped, and an abort calls nothing.
import { beforeAll, describe, expect, it, vi } from "vitest";
import { ApiError } from "../session/api";
import { loadAllDictionaries } from "../test/dictionaries";
import { createOutlookStream, OUTLOOK_STREAM_PATH, outlookFrameOf } from "./outlookStream";

// The texts these results are made of.
beforeAll(loadAllDictionaries);

function chunkedBody(text: string, cuts: number[]): ReadableStream<Uint8Array> {
  const bytes = new TextEncoder().encode(text);
  const bounds = [0, ...cuts, bytes.length];
  let index = 0;
  return new ReadableStream({
    pull(controller) {
      if (index >= bounds.length - 1) {
        controller.close();
        return;
      }
      controller.enqueue(bytes.slice(bounds[index], bounds[index + 1]));
      index += 1;
    },
  });
}

function run(fetchFn: (url: string, init?: RequestInit) => Promise<Response>) {
  const onFrame = vi.fn();
  const onError = vi.fn();
  const onEnd = vi.fn();
  const stream = createOutlookStream({ resolveFetch: async () => fetchFn, apiOrigin: "https://api.test" });
  const controller = stream({ onFrame, onError, onEnd });
  const settled = () => vi.waitFor(() => expect(onEnd.mock.calls.length + onError.mock.calls.length).toBe(1));
  return { controller, onFrame, onError, onEnd, settled };
}

describe("outlookFrameOf", () => {
  it.each([
    ['{"a":2}', { a: 2 }],
    [' {"type":"done"} ', { type: "done" }],
    ["[DONE]", null],
    ["", null],
    ['"text"', null],
    ["{broken", null],
  ])("%j gives %j", (payload, frame) => {
    expect(outlookFrameOf(payload)).toEqual(frame);
  });
});

describe("streamMarketOutlook", () => {
  const TEXT =
    'data: {"type":"summary_chunk","content":"Märkte €"}\n\n' +
    'data: {"type":"ignored"}\ndata: {"type":"data","section":"macro_indicators"}\n\n' +
    "data: [DONE]\n\n";

  it("asks for the event stream and delivers whole frames across chunks cut inside characters", async () => {
    const bytes = new TextEncoder().encode(TEXT);
    const umlaut = bytes.indexOf(0xc3) + 1;
    const euro = bytes.indexOf(0xe2) + 2;
    const fetchFn = vi.fn(
      async () => new Response(chunkedBody(TEXT, [3, umlaut, euro, 60, bytes.length - 4])),
    );
    const { onFrame, onEnd, onError, settled } = run(fetchFn);
    await settled();
    expect(fetchFn).toHaveBeenCalledWith(
      `https://api.test${OUTLOOK_STREAM_PATH}`,
      expect.objectContaining({
        method: "GET",
        headers: { Accept: "text/event-stream", "X-Client": "zuvo-desktop" },
      }),
    );
    expect(onFrame.mock.calls.map(([frame]) => frame)).toEqual([
      { type: "summary_chunk", content: "Märkte €" },
      { type: "data", section: "macro_indicators" },
    ]);
    expect(onEnd).toHaveBeenCalledTimes(1);
    expect(onError).not.toHaveBeenCalled();
  });

  it("turns a status that is not OK into a service error and a network failure into the network text", async () => {
    const failed = run(async () => new Response("no", { status: 503 }));
    await failed.settled();
    const apiError = failed.onError.mock.calls[0]?.[0];
    expect(apiError).toBeInstanceOf(ApiError);
    expect(apiError).toMatchObject({ status: 503, path: OUTLOOK_STREAM_PATH, method: "GET" });

    const cause = new TypeError("Failed to fetch");
    const offline = run(async () => Promise.reject(cause));
    await offline.settled();
    const networkError = offline.onError.mock.calls[0]?.[0] as Error;
    expect(networkError.message).toBe("Network or server error. Try again.");
    expect(networkError.cause).toBe(cause);
  });

  it("calls neither the error nor the end handler after an abort", async () => {
    const fetchFn = vi.fn(
      (_url: string, init?: RequestInit) =>
        new Promise<Response>((_resolve, reject) => {
          init?.signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
        }),
    );
    const { controller, onFrame, onError, onEnd } = run(fetchFn);
    await vi.waitFor(() => expect(fetchFn).toHaveBeenCalled());
    controller.abort();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect([onFrame, onError, onEnd].map((fn) => fn.mock.calls.length)).toEqual([0, 0, 0]);
  });
});
