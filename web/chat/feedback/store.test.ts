import { describe, expect, it } from "vitest";
import { createChatFeedbackStore, type FeedbackEntry, type FeedbackRecord } from "./store";

function setup(fetchAnswer: () => Promise<unknown> = async () => ({ feedback: [] })) {
  const sends: { record: FeedbackRecord; resolve: () => void; reject: (e: unknown) => void }[] = [];
  const store = createChatFeedbackStore({
    send: (record) => new Promise((resolve, reject) => sends.push({ record, resolve, reject })),
    fetch: fetchAnswer,
  });
  return { store, sends, map: () => store.getState().feedbackByMessageId };
}

const good: FeedbackEntry = { rating: "positive" };
const bad: FeedbackEntry = { rating: "negative", category: "outdated_data", comment: "old" };

describe("submitFeedback", () => {
  it.each<[string, FeedbackEntry | undefined, FeedbackEntry, boolean, Record<string, FeedbackEntry>]>([
    ["accepted, none before", undefined, good, true, { m1: good }],
    ["refused, none before: removed", undefined, good, false, {}],
    ["refused, one before: put back", bad, good, false, { m1: bad }],
    ["accepted over one before", good, bad, true, { m1: bad }],
  ])("%s", async (_name, before, next, accepted, after) => {
    const { store, sends, map } = setup();
    if (before) store.setState({ feedbackByMessageId: { m1: before, other: good } });
    const done = store.getState().submitFeedback({ conversationId: "c1", messageId: "m1", ...next });
    expect(map().m1).toEqual(next);
    expect(sends[0]!.record).toEqual({ conversationId: "c1", messageId: "m1", ...next });
    const refusal = new Error("409");
    if (accepted) sends[0]!.resolve();
    else sends[0]!.reject(refusal);
    if (accepted) await done;
    else await expect(done).rejects.toBe(refusal);
    const { other: _other, ...rest } = map();
    expect(rest).toEqual(after);
  });

  it("a refusal that lands after sign-out brings nothing back", async () => {
    const { store, sends, map } = setup();
    store.setState({ feedbackByMessageId: { m1: bad } });
    const done = store
      .getState()
      .submitFeedback({ conversationId: "c1", messageId: "m1", rating: "positive" });
    store.getState().reset();
    sends[0]!.reject(new Error("offline"));
    await expect(done).rejects.toThrow("offline");
    expect(map()).toEqual({});
  });
});

describe("hydrateFromConversation", () => {
  it("merges the service's entries over the stored ones, leaving out malformed ones", async () => {
    const { store, map } = setup(async () => ({
      feedback: [
        { messageId: "m1", rating: "negative", category: "ui_bug", comment: "" },
        { messageId: "m2", rating: "positive", category: "nonsense", comment: "nice" },
        { messageId: "m3", rating: "meh" },
        { rating: "positive" },
        null,
      ],
    }));
    store.setState({ feedbackByMessageId: { m1: good, m9: bad } });
    await store.getState().hydrateFromConversation("c1");
    expect(map()).toEqual({
      m1: { rating: "negative", category: "ui_bug" },
      m2: { rating: "positive", comment: "nice" },
      m9: bad,
    });
  });

  it.each([
    ["an empty answer", async () => ({ feedback: [] })],
    ["a malformed answer", async () => "oops"],
    ["a failure", async () => Promise.reject(new Error("500"))],
  ])("%s changes nothing", async (_name, fetchAnswer) => {
    const { store, map } = setup(fetchAnswer);
    const before = { m1: good };
    store.setState({ feedbackByMessageId: before });
    await store.getState().hydrateFromConversation("c1");
    expect(map()).toBe(before);
  });

  it("an answer that lands after sign-out is dropped", async () => {
    let answer!: (v: unknown) => void;
    const { store, map } = setup(
      () =>
        new Promise((resolve) => {
          answer = resolve;
        }),
    );
    const loading = store.getState().hydrateFromConversation("c1");
    store.getState().reset();
    answer({ feedback: [{ messageId: "m1", rating: "positive" }] });
    await loading;
    expect(map()).toEqual({});
  });
});
