// Long conversations: a streaming answer must not render the earlier messages again.
import { render } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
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
  it("renders only the streaming answer on each of its updates", () => {
    const earlier: ChatMessage[] = [];
    for (let i = 0; i < 20; i++) {
      earlier.push(message({ role: "user", content: `question ${i}` }));
      earlier.push(message({ role: "assistant", content: `answer-${String(i).padStart(4, "0")} text` }));
    }
    const question = message({ role: "user", content: "latest" });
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
    const streaming = (content: string): ChatMessage[] => [
      ...earlier,
      question,
      { ...message({ role: "assistant", content }), id: "live", isStreaming: true },
    ];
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
});
