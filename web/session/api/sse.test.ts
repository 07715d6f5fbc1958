// @vitest-environment node
import { describe, expect, it, vi } from "vitest";
import { framePayload, payloadEvents, SSEReader, type StreamEvent } from "./sse";

const enc = new TextEncoder();

/** Feeds the bytes, cut at the given points, through one reader: the payloads and their plain flags. */
function payloadsOf(bytes: Uint8Array, cuts: number[] = []): [string, boolean][] {
  const reader = new SSEReader();
  const payloads: [string, boolean][] = [];
  let from = 0;
  for (const to of [...cuts, bytes.byteLength]) {
    reader.push(bytes.slice(from, to), (payload, plain) => payloads.push([payload, plain]));
    from = to;
  }
  return payloads;
}

function eventsOf(bytes: Uint8Array, cuts: number[] = []): StreamEvent[] {
  const events: StreamEvent[] = [];
  for (const [payload, plain] of payloadsOf(bytes, cuts))
    payloadEvents(payload, plain, (e) => events.push(e));
  // A content sink takes the plain content frames straight; the events must not change.
  const reader = new SSEReader();
  const direct: StreamEvent[] = [];
  let from = 0;
  for (const to of [...cuts, bytes.byteLength]) {
    reader.push(
      bytes.slice(from, to),
      (payload, plain) => payloadEvents(payload, plain, (e) => direct.push(e)),
      (data) => direct.push({ type: "text", data }),
    );
    from = to;
  }
  expect(direct).toEqual(events);
  return events;
}

describe("frame reading", () => {
  const body = 'data: {"content":"Hél"}\n\ndata: {"content":"lo €"}\n\ndata: [DONE]\n\n';
  const bytes = enc.encode(body);
  const expected = [
    { type: "text", data: "Hél" },
    { type: "text", data: "lo €" },
    { type: "done", data: "{}" },
  ];

  it("yields the same events wherever the chunks split, even inside a character", () => {
    for (let cut = 1; cut < bytes.byteLength; cut += 1) {
      expect(eventsOf(bytes, [cut])).toEqual(expected);
    }
    for (let a = 1; a < bytes.byteLength; a += 3) {
      for (let b = a + 1; b < bytes.byteLength; b += 5) {
        expect(eventsOf(bytes, [a, b])).toEqual(expected);
      }
    }
    expect(
      eventsOf(
        bytes,
        Array.from({ length: bytes.byteLength - 1 }, (_, i) => i + 1),
      ),
    ).toEqual(expected);
  });

  it("frames lines ended by CR LF like LF lines, wherever the CR and LF fall", () => {
    const crlf = enc.encode(body.replaceAll("\n", "\r\n"));
    for (let cut = 1; cut < crlf.byteLength; cut += 1) {
      expect(eventsOf(crlf, [cut])).toEqual(expected);
    }
    expect(
      eventsOf(
        crlf,
        Array.from({ length: crlf.byteLength - 1 }, (_, i) => i + 1),
      ),
    ).toEqual(expected);
  });

  it.each<[string, string, [string, boolean][]]>([
    ["a lone CR is content", "data: a\rb\n\n", [["a\rb", false]]],
    ["a CR before a CR LF stays", "data: a\r\r\n\r\n", [["a\r", false]]],
    ["blank lines in a row frame nothing", "\n\n\n\ndata: a\n\n\n\r\n", [["a", true]]],
    [
      "comments and other fields are skipped",
      ": keep-alive\n\nevent: x\nid: 4\ndata: a\n: tail\n\n",
      [["a", true]],
    ],
    ["the last data line wins", "data: a\ndata: b\n\n", [["b", true]]],
    ["a leading byte-order mark is dropped", "\ufeffdata: a\n\n", [["a", true]]],
    ["a later one is content", "data: \ufeffa\n\n", [["\ufeffa", true]]],
    [
      "a backslash or control character is not plain",
      'data: {"content":"a\\"b"}\n\ndata: \t\n\n',
      [
        ['{"content":"a\\"b"}', false],
        ["\t", false],
      ],
    ],
    ["a frame without data", "id: 1\n\n", []],
  ])("%s", (_label, text, payloads) => {
    const bytes = enc.encode(text);
    expect(payloadsOf(bytes)).toEqual(payloads);
    for (let cut = 1; cut < bytes.byteLength; cut += 1) {
      expect(payloadsOf(bytes, [cut]).map(([payload]) => payload)).toEqual(
        payloads.map(([payload]) => payload),
      );
    }
  });

  it("keeps an unfinished last frame back until its blank line", () => {
    const reader = new SSEReader();
    const out: string[] = [];
    const sink = (payload: string) => out.push(payload);
    reader.push(enc.encode('data: {"content":"a"}\n\ndata: {"content"'), sink);
    expect(out).toEqual(['{"content":"a"}']);
    reader.push(enc.encode(':"b"}\n'), sink);
    expect(out).toHaveLength(1);
    reader.push(enc.encode("\n"), sink);
    expect(out).toEqual(['{"content":"a"}', '{"content":"b"}']);
  });

  it("joins a 1 MB field that arrives in 4 KiB chunks once, whole", () => {
    const content = "x".repeat(1024 * 1024);
    const big = enc.encode(`data: ${JSON.stringify({ content })}\n\ndata: [DONE]\n\n`);
    const cuts = Array.from({ length: Math.floor(big.byteLength / 4096) }, (_, i) => (i + 1) * 4096);
    for (const at of [cuts, []]) {
      expect(eventsOf(big, at)).toEqual([
        { type: "text", data: content },
        { type: "done", data: "{}" },
      ]);
    }
  });
});

describe("frame payload", () => {
  it.each([
    ['data: {"a":1}', '{"a":1}'],
    ['data: {"a":1}\ndata: {"a":2}', '{"a":2}'],
    [': keep-alive\ndata: {"a":1}', '{"a":1}'],
    ['event: message\nid: 4\nretry: 10\ndata: {"a":1}', '{"a":1}'],
    [": comment only", null],
    ["\nretry: 1\n\nid: 2", null],
    ['data: {"a":1}\n: trailing comment', '{"a":1}'],
    ["data: ", ""],
    ['data:{"a":1}', null],
  ])("%j gives %j", (frame, payload) => {
    expect(framePayload(frame)).toBe(payload);
  });
});

describe("frame to events", () => {
  const frame = (value: unknown) => `data: ${JSON.stringify(value)}`;
  const step = { name: "quote", status: "done" };
  const chart = { kind: "line", points: [1, 2] };

  it.each<[string, string, StreamEvent[]]>([
    ["[DONE]", "data: [DONE]", [{ type: "done", data: "{}" }]],
    ["not JSON", "data: {oops", []],
    [
      "two data lines",
      'data: {"content":"first"}\ndata: {"content":"second"}',
      [{ type: "text", data: "second" }],
    ],
    [
      "tool step, content and done in order",
      frame({ toolStep: step, content: "x", done: true }),
      [
        { type: "tool_step", data: JSON.stringify(step) },
        { type: "text", data: "x" },
        { type: "done", data: JSON.stringify({ toolStep: step, content: "x", done: true }) },
      ],
    ],
    [
      "structured metadata and chart data",
      frame({ structuredMetadata: { a: 1 }, chartData: chart }),
      [
        { type: "metadata", data: '{"a":1}' },
        { type: "chart_data", data: JSON.stringify(chart) },
      ],
    ],
    [
      "suggestions go on to content",
      frame({ type: "suggestions", items: ["a"], content: "t" }),
      [
        { type: "suggestions", data: JSON.stringify({ type: "suggestions", items: ["a"], content: "t" }) },
        { type: "text", data: "t" },
      ],
    ],
    [
      "cta stops",
      frame({ type: "cta", content: "t" }),
      [{ type: "cta", data: '{"type":"cta","content":"t"}' }],
    ],
    [
      "sources go on",
      frame({ type: "sources", done: true }),
      [
        { type: "sources", data: '{"type":"sources","done":true}' },
        { type: "done", data: '{"type":"sources","done":true}' },
      ],
    ],
    [
      "disclaimer stops",
      frame({ type: "disclaimer", done: true }),
      [{ type: "disclaimer", data: '{"type":"disclaimer","done":true}' }],
    ],
    ["processing", frame({ type: "processing", stage: 2 }), [{ type: "processing", data: "{}" }]],
    [
      "metadata type",
      frame({ type: "metadata", x: 1 }),
      [{ type: "metadata", data: '{"type":"metadata","x":1}' }],
    ],
    [
      "metadata type with structured metadata",
      frame({ type: "metadata", structuredMetadata: { s: 1 }, content: "c" }),
      [
        { type: "metadata", data: '{"s":1}' },
        { type: "text", data: "c" },
      ],
    ],
    ["empty content", frame({ content: "", error: "x" }), []],
    ["only an error", frame({ error: "rate limited" }), []],
    ["done must be exactly true", frame({ done: "yes", error: 1 }), []],
    ["empty frame", "   \n ", []],
    ["plain content", 'data: {"content":"Hél lo €"}', [{ type: "text", data: "Hél lo €" }]],
    ["escaped quote", 'data: {"content":"a\\"b"}', [{ type: "text", data: 'a"b' }]],
    ["escaped line feed and unicode", 'data: {"content":"x\\n\\u00fc"}', [{ type: "text", data: "x\nü" }]],
    ["raw control character is not JSON", 'data: {"content":"a\tb"}', []],
    ["two objects are not JSON", 'data: {"content":"a"}{"content":"b"}', []],
    ["a raw CR is not JSON", 'data: {"content":"a\rb"}', []],
    [
      "a quote ends the content",
      'data: {"content":"a","type":"cta"}',
      [{ type: "cta", data: '{"content":"a","type":"cta"}' }],
    ],
    ["space around the object", 'data:  {"content":"a"} ', [{ type: "text", data: "a" }]],
    ["a raw line separator is JSON", 'data: {"content":"a\u2028b"}', [{ type: "text", data: "a\u2028b" }]],
    [
      "content then done",
      'data: {"content":"x","done":true}',
      [
        { type: "text", data: "x" },
        { type: "done", data: '{"content":"x","done":true}' },
      ],
    ],
  ])("%s", (_label, raw, events) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(eventsOf(enc.encode(`${raw}\n\n`))).toEqual(events);
    expect(warn).not.toHaveBeenCalled();
  });

  it.each([
    [frame({ type: "heartbeat" }), "heartbeat"],
    [frame({ foo: 1 }), "(none)"],
    [frame({ content: "" }), "(none)"],
  ])("warns about a frame that yields nothing: %s", (raw, type) => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    expect(eventsOf(enc.encode(`${raw}\n\n`))).toEqual([]);
    expect(warn).toHaveBeenCalledWith("[chat-sse] unhandled frame dropped — type:", type);
  });
});
