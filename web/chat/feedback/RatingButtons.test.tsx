import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AnswerBlock } from "../panel/AnswerBlock";
import { feedbackTest, message, useChatFeedbackStore } from "../panel/testing";
import type { ChatMessage } from "../types";
import { COMMENT_FOCUS_DELAY_MS } from "./FeedbackDialog";

vi.mock("../index", () => import("../panel/testing"));

beforeEach(() => {
  feedbackTest.sent.length = 0;
  feedbackTest.pending.length = 0;
  useChatFeedbackStore.getState().reset();
});
afterEach(() => vi.useRealTimers());

function renderAnswer(patch: Partial<ChatMessage> = {}, conversationId: string | null = "conv-1") {
  const msg = message({ role: "assistant", id: "srv-7", content: "NVDA is up.", ...patch });
  render(
    <AnswerBlock
      message={msg}
      conversationId={conversationId}
      live={false}
      streamStartedAt={0}
      lastEventAt={0}
      onStop={() => {}}
      onRetry={() => {}}
      onSend={() => {}}
    />,
  );
}

const good = () => screen.getByRole("button", { name: "Good response" }) as HTMLButtonElement;
const bad = () => screen.getByRole("button", { name: "Bad response" }) as HTMLButtonElement;
const submit = () => screen.getByRole("button", { name: /^Submit/ }) as HTMLButtonElement;
const comment = () => screen.getByRole("textbox") as HTMLTextAreaElement;

describe("rating buttons", () => {
  it("are disabled without a conversation and absent on an error answer", () => {
    renderAnswer({}, null);
    expect(good().disabled).toBe(true);
    expect(bad().disabled).toBe(true);
  });

  it.each([
    ["an error text", { content: "Error: upstream timeout" }],
    ["a streaming answer", { isStreaming: true }],
  ])("are absent on %s", (_name, patch) => {
    renderAnswer(patch);
    expect(screen.queryByRole("button", { name: "Good response" })).toBeNull();
  });

  it("are offered on a stopped answer too", () => {
    renderAnswer({ content: "" });
    expect(good().disabled).toBe(false);
  });
});

describe("feedback dialog", () => {
  it("a bad rating needs an issue, sends the trimmed comment and marks the answer", async () => {
    renderAnswer();
    fireEvent.click(bad());
    expect(screen.getByText("What went wrong?")).toBeTruthy();
    expect(submit().disabled).toBe(true);
    expect(useChatFeedbackStore.getState().feedbackByMessageId).toEqual({});
    fireEvent.change(screen.getByRole("combobox"), { target: { value: "wrong_symbol" } });
    fireEvent.change(comment(), { target: { value: "  It talked about AMD.  " } });
    expect(submit().disabled).toBe(false);
    fireEvent.click(submit());
    expect(feedbackTest.sent).toEqual([
      {
        conversationId: "conv-1",
        messageId: "srv-7",
        rating: "negative",
        category: "wrong_symbol",
        comment: "It talked about AMD.",
      },
    ]);
    await act(async () => feedbackTest.pending[0]!.resolve());
    expect(screen.queryByTestId("feedback-dialog")).toBeNull();
    expect(bad().title).toBe("You disliked this");
    expect(bad().getAttribute("aria-pressed")).toBe("true");
    expect(good().className).toContain("opacity-40");
  });

  it("a good rating goes without issue or comment", async () => {
    renderAnswer();
    fireEvent.click(good());
    expect(screen.queryByRole("combobox")).toBeNull();
    fireEvent.change(comment(), { target: { value: "   " } });
    fireEvent.click(submit());
    expect(feedbackTest.sent).toEqual([{ conversationId: "conv-1", messageId: "srv-7", rating: "positive" }]);
    await act(async () => feedbackTest.pending[0]!.resolve());
    expect(good().title).toBe("You liked this");
  });

  it("cuts a long paste at the limit and focuses the comment once open", () => {
    vi.useFakeTimers();
    renderAnswer();
    fireEvent.click(good());
    expect(screen.getByTestId("feedback-left").textContent).toBe("1000 characters left");
    act(() => vi.advanceTimersByTime(COMMENT_FOCUS_DELAY_MS));
    expect(document.activeElement).toBe(comment());
    fireEvent.change(comment(), { target: { value: `${"a".repeat(999)}b${"c".repeat(200)}` } });
    expect(comment().value).toBe(`${"a".repeat(999)}b`);
    expect(screen.getByTestId("feedback-left").textContent).toBe("0 characters left");
  });

  it("sends once, stays open while sending, and shows a refusal without a mark", async () => {
    renderAnswer();
    fireEvent.click(good());
    fireEvent.click(submit());
    fireEvent.click(submit());
    expect(feedbackTest.sent).toHaveLength(1);
    expect(submit().textContent).toBe("Submitting…");
    expect(good().getAttribute("aria-pressed")).toBe("true");
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.getByTestId("feedback-dialog")).toBeTruthy();
    await act(async () => feedbackTest.pending[0]!.reject(new Error("500")));
    expect(screen.getByRole("alert").textContent).toBe("Couldn't send feedback. Try again.");
    expect(good().getAttribute("aria-pressed")).toBe("false");
    expect(useChatFeedbackStore.getState().feedbackByMessageId).toEqual({});
    // Another try is allowed, and Escape closes once nothing is sending.
    fireEvent.click(submit());
    expect(feedbackTest.sent).toHaveLength(2);
    await act(async () => feedbackTest.pending[1]!.reject(new Error("500")));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByTestId("feedback-dialog")).toBeNull();
  });
});
