// Long conversations: a streaming answer must not render the earlier messages again, nor keep its
// earlier versions alive.
import { act, render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { liveHeapBytes } from "../../test/heap";
import type { ChatMessage } from "../types";
import { MessageList } from "./MessageList";
import { message } from "./testing";

vi.mock("../index", () => import("./testing"));
const renders = vi.hoisted(() => new Map<string, number>());
vi.mock("./markdown", () => ({
  AnswerMarkdown: ({ text }: { text: string }) => {
    const key = text.slice(0, 11);
    renders.set(key, (renders.get(key) ?? 0) + 1);
    return <p>{text}</p>;
  },
}));

describe("MessageList while an answer streams", () => {
  const props = {
    isStreaming: true,
    streamStartedAt: Date.now(),
    suggestions: [],
    composerFocused: false,
    onSuggestion: () => {},
    onStop: () => {},
    onRetry: () => {},
    onChipSelect: () => {},
    onSend: () => {},
  };
  const question = message({ role: "user", content: "latest" });
  /** The messages while the answer after `earlier` and the question streams, its text so far `content`. */
  const streamingAfter = (earlier: readonly ChatMessage[], content: string): ChatMessage[] => [
    ...earlier,
    question,
    { ...message({ role: "assistant", content }), id: "live", isStreaming: true },
  ];

  it("renders only the streaming answer on each of its updates", () => {
    const earlier: ChatMessage[] = [];
    for (let i = 0; i < 20; i++) {
      earlier.push(message({ role: "user", content: `question ${i}` }));
      earlier.push(message({ role: "assistant", content: `answer-${String(i).padStart(4, "0")} text` }));
    }
    const streaming = (content: string) => streamingAfter(earlier, content);
    const view = render(<MessageList messages={streaming("")} lastEventAt={Date.now()} {...props} />);
    const first = new Map(renders);
    for (let frame = 1; frame <= 30; frame++) {
      // Each update is a fresh list and a fresh handler, as the panel gives them.
      view.rerender(
        <MessageList
          messages={streaming(`live-stream ${"x".repeat(frame)}`)}
          lastEventAt={Date.now()}
          {...props}
          onStop={() => {}}
        />,
      );
    }
    for (let i = 0; i < 20; i++) {
      const key = `answer-${String(i).padStart(4, "0")}`;
      expect(renders.get(key), key).toBe(first.get(key));
      expect(renders.get(key)).toBe(1);
    }
  });

  it("keeps no earlier version of the answer in its frame callbacks", () => {
    // The browser keeps a frame callback reachable for a while after it ran; these are kept for good.
    const kept: FrameRequestCallback[] = [];
    let due: FrameRequestCallback[] = [];
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => {
      kept.push(callback);
      due.push(callback);
      return kept.length;
    });
    vi.spyOn(window, "cancelAnimationFrame").mockImplementation(() => {});
    const frame = () => {
      const now = due;
      due = [];
      act(() => {
        for (const callback of now) callback(performance.now());
      });
    };
    const streaming = (content: string) => streamingAfter([], content);
    const base = "live-stream ".repeat(16_000);
    const lastEventAt = Date.now();
    const view = render(<MessageList messages={streaming(base)} lastEventAt={lastEventAt} {...props} />);
    frame();
    const before = liveHeapBytes();
    // Each update is a new string of about 200 kB, as a growing answer's text is.
    for (let update = 0; update < 150; update++) {
      view.rerender(
        <MessageList messages={streaming(`${base}${update} `)} lastEventAt={lastEventAt} {...props} />,
      );
      frame();
    }
    const grown = liveHeapBytes() - before;
    expect(kept.length).toBeGreaterThan(150);
    expect(grown).toBeLessThan(20 * base.length);
  });
});
