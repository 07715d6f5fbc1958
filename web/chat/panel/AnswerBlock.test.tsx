import { act, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DEFAULT_MARKET_CONFIG, useMarketConfigStore } from "../../dashboard/marketConfig";
import type { ChatMessage } from "../types";
import { AnswerBlock, type AnswerBlockProps } from "./AnswerBlock";
import { message } from "./testing";

vi.mock("../index", () => import("./testing"));
const openUrl = vi.hoisted(() => vi.fn(async (_url: string) => {}));
vi.mock("../../shell/opener", async (importOriginal) => ({
  ...(await importOriginal<typeof import("../../shell/opener")>()),
  openUrl,
}));
const reportMessage = vi.hoisted(() => vi.fn(async (_id: string) => {}));
vi.mock("./report", () => ({ reportMessage }));

afterEach(() => {
  vi.useRealTimers();
});

function renderAnswer(msg: ChatMessage, props: Partial<AnswerBlockProps> = {}) {
  const handlers = { onStop: vi.fn(), onRetry: vi.fn(), onSend: vi.fn() };
  render(
    <AnswerBlock
      message={msg}
      live={msg.isStreaming === true}
      streamStartedAt={Date.now()}
      lastEventAt={Date.now()}
      retryText="What about NVDA?"
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

const answer = (patch: Partial<ChatMessage>) => message({ role: "assistant", ...patch });
const twoSources = [
  { url: "https://markets.example.test/quote/nvda", title: "NVDA quote and history" },
  { url: "https://www.news.example.test/nvda" },
];

describe("answer shapes", () => {
  it.each<[string, ChatMessage, { shows: (string | RegExp)[]; hides: (string | RegExp)[] }]>([
    [
      "streaming, nothing yet",
      answer({ isStreaming: true, toolSteps: [] }),
      { shows: ["Analyzing your query"], hides: ["Copy", "Report", /Informational purposes/] },
    ],
    [
      "streaming with a running step and a synthetic one",
      answer({
        isStreaming: true,
        toolSteps: [
          { tool: "get_realtime_quote", status: "running", args: { symbol: "NVDA" } },
          { tool: "plan", status: "completed", synthetic: true, displayName: "Planning" },
        ],
      }),
      { shows: [/get_realtime_quote \(NVDA\) → …/, "Pulling live quote"], hides: ["plan →", "Planning"] },
    ],
    [
      "streaming text",
      answer({ isStreaming: true, content: "", toolSteps: [{ tool: "get_news", status: "completed" }] }),
      { shows: [/get_news → ok/], hides: ["Copy"] },
    ],
    [
      "finished with sources and steps",
      answer({
        content: "NVDA is **up**.",
        sources: twoSources,
        toolSteps: [{ tool: "get_news", status: "completed" }],
      }),
      {
        shows: ["Analyzed 2 sources", "up", "Copy", "Report", /Informational purposes only/],
        hides: [/get_news/],
      },
    ],
    [
      "finished with steps only",
      answer({
        content: "Done.",
        toolSteps: [
          { tool: "get_news", status: "completed", output_preview: "[1,2]" },
          { tool: "get_insider_trades", status: "failed" },
        ],
      }),
      {
        shows: [/get_news → 2 items/, /get_insider_trades → failed/, "Analyzed 2 sources · 1 failed"],
        hides: [],
      },
    ],
    [
      "an error text",
      answer({ content: "Error: the service is unavailable" }),
      {
        shows: ["Error: the service is unavailable", "Retry"],
        hides: ["Copy", "Report", /Informational purposes/],
      },
    ],
    [
      "interrupted after part of its text",
      answer({ content: "NVDA rose **3%** before", interrupted: "The connection was lost." }),
      {
        shows: ["NVDA rose 3% before", "Answer interrupted", "The connection was lost.", "Retry"],
        hides: ["Copy", "Report", /Informational purposes/],
      },
    ],
    [
      "an empty finished answer",
      answer({ content: "" }),
      { shows: ["Couldn't get a response", "Retry"], hides: ["Copy", "Report"] },
    ],
    [
      "numeric confidence 0.5 and follow-ups",
      answer({ content: "Ok.", metadata: { confidence: 0.5, followUpSuggestions: ["And AMD?"] } }),
      { shows: ["Medium", "(50%)", "And AMD?"], hides: [] },
    ],
    [
      "numeric confidence 0.8",
      answer({ content: "Ok.", metadata: { confidence: 0.8 } }),
      { shows: ["High", "(80%)"], hides: ["Medium"] },
    ],
    [
      "a tier word",
      answer({ content: "Ok.", metadata: { confidence: "LOW" } }),
      { shows: ["Low"], hides: ["%)"] },
    ],
    [
      "its own disclaimer and a call to action",
      answer({
        content: "Ok.",
        disclaimer: "Past performance is no guarantee.",
        cta: { action: "open_portfolio", label: "Open portfolio" },
      }),
      { shows: ["Past performance is no guarantee.", "Open portfolio"], hides: [/Informational purposes/] },
    ],
  ])("%s", (_label, msg, { shows, hides }) => {
    renderAnswer(msg);
    const seen = (screen.getByTestId("answer").textContent ?? "").replace(/\s+/g, " ");
    const has = (m: string | RegExp) => (typeof m === "string" ? seen.includes(m) : m.test(seen));
    for (const text of shows) expect(has(text), `shows ${text} in: ${seen}`).toBe(true);
    for (const text of hides) expect(has(text), `hides ${text} in: ${seen}`).toBe(false);
  });
});

describe("answer actions", () => {
  it("opens a source through the opener", () => {
    renderAnswer(answer({ content: "Ok.", sources: twoSources }));
    fireEvent.click(screen.getByRole("button", { name: "Analyzed 2 sources" }));
    const items = screen.getAllByRole("listitem");
    expect(within(items[0]!).getByText("NVDA quote and history")).toBeInTheDocument();
    expect(within(items[0]!).getByText("[1]")).toBeInTheDocument();
    // Without a title a source shows its host without "www.".
    expect(within(items[1]!).getByText("news.example.test")).toBeInTheDocument();
    fireEvent.click(within(items[1]!).getByRole("button"));
    expect(openUrl).toHaveBeenCalledWith("https://www.news.example.test/nvda");
  });

  it("lists a source that is not a web address as plain text", () => {
    renderAnswer(
      answer({
        content: "Ok.",
        sources: [
          { url: "javascript:alert(1)", title: "Looks harmless" },
          { url: "file:///etc/passwd" },
          twoSources[0]!,
        ],
      }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Analyzed 3 sources" }));
    const plain = screen.getAllByTestId("source-text");
    expect(plain.map((li) => li.textContent)).toEqual([
      "Looks harmlessjavascript:alert(1)[1]",
      "file:///etc/passwd[2]",
    ]);
    for (const li of plain) {
      expect(within(li).queryByRole("button")).toBeNull();
      expect(li.querySelector("img, a")).toBeNull();
    }
    openUrl.mockClear();
    fireEvent.click(screen.getByRole("button", { name: /NVDA quote and history/ }));
    expect(openUrl).toHaveBeenCalledTimes(1);
    expect(openUrl).toHaveBeenCalledWith("https://markets.example.test/quote/nvda");
  });

  it.each([
    ["an error text", answer({ content: "Error: boom" })],
    ["an interrupted answer", answer({ content: "Half", interrupted: "Lost." })],
  ])("retries %s with the question before the answer", (_label, msg) => {
    const { onRetry } = renderAnswer(msg);
    fireEvent.click(screen.getByRole("button", { name: "Retry" }));
    expect(onRetry).toHaveBeenCalledTimes(1);
    expect(onRetry).toHaveBeenCalledWith("What about NVDA?");
  });

  it("sends a follow-up", () => {
    const { onSend } = renderAnswer(
      answer({ content: "Ok.", metadata: { followUpSuggestions: ["And AMD?"] } }),
    );
    fireEvent.click(screen.getByRole("button", { name: "And AMD?" }));
    expect(onSend).toHaveBeenCalledWith("And AMD?");
  });

  it("reports once and says so for 3 s", () => {
    vi.useFakeTimers();
    renderAnswer(answer({ id: "srv-7", content: "Ok." }));
    const button = screen.getByTitle("Report inappropriate AI content");
    fireEvent.click(button);
    fireEvent.click(button);
    expect(reportMessage).toHaveBeenCalledTimes(1);
    expect(reportMessage).toHaveBeenCalledWith("srv-7");
    expect(button).toHaveTextContent("Reported");
    act(() => vi.advanceTimersByTime(3000));
    expect(button).toHaveTextContent("Report");
  });

  it("unfolds step details with source, status and query", () => {
    renderAnswer(
      answer({
        content: "Ok.",
        toolSteps: [
          {
            tool: "get_options_flow",
            displayName: "Fetching options flow",
            status: "completed",
            args: { symbol: "TSLA", days: 5, apiKey: "k" },
            output_preview: '{"rows":[1]}',
          },
        ],
      }),
    );
    fireEvent.click(screen.getByRole("button", { name: "Analyzed 1 source" }));
    fireEvent.click(screen.getByRole("button", { name: "options flow" }));
    expect(screen.getByText("Options-flow data")).toHaveClass("text-rose-300");
    expect(screen.getByText("TSLA · 5d")).toBeInTheDocument();
    expect(screen.getByTitle("Copy raw response to clipboard")).toBeInTheDocument();
  });
});

describe("regional listing codes", () => {
  afterEach(() => useMarketConfigStore.setState({ config: DEFAULT_MARKET_CONFIG }));

  it("names a configured code once in full, then by name, and follows a later configuration", () => {
    renderAnswer(answer({ content: "0700.HK beat; 0700.HK and 9988.HK rose." }));
    const seen = () => screen.getByTestId("answer").textContent ?? "";
    expect(seen()).toContain("0700.HK beat; 0700.HK and 9988.HK rose.");
    act(() =>
      useMarketConfigStore.setState({
        config: {
          ...DEFAULT_MARKET_CONFIG,
          regionalStocks: {
            ASIA: [
              { symbol: "0700.HK", name: "Tencent Holdings", shortName: "Tencent" },
              { symbol: "9988.HK", name: "Alibaba Group" },
            ],
          },
        },
      }),
    );
    expect(seen()).toContain("Tencent (0700.HK) beat; Tencent and Alibaba Group (9988.HK) rose.");
  });
});

describe("progress line", () => {
  it("turns to the stall texts after 45 s without an event, and back when one comes", () => {
    vi.useFakeTimers();
    const start = Date.now();
    const msg = answer({ isStreaming: true, toolSteps: [] });
    const props = {
      live: true,
      onStop: vi.fn(),
      onRetry: vi.fn(),
      onSend: vi.fn(),
      streamStartedAt: start,
    };
    const view = render(<AnswerBlock message={msg} lastEventAt={start} {...props} />);
    act(() => vi.advanceTimersByTime(44_000));
    expect(screen.queryByText("Taking longer than usual")).toBeNull();
    expect(screen.getByText("44s")).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(1_200));
    expect(screen.getByText("Taking longer than usual")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Stop generating" }));
    expect(props.onStop).toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(45_000));
    expect(screen.getByText("Connection may be slow")).toBeInTheDocument();
    view.rerender(<AnswerBlock message={msg} lastEventAt={Date.now()} {...props} />);
    act(() => vi.advanceTimersByTime(200));
    expect(screen.queryByText("Connection may be slow")).toBeNull();
    expect(screen.getByTestId("progress-line")).toBeInTheDocument();
  });
});
