// The page of the chat-render benchmark: a long conversation in the message list, and a scripted
// answer that streams in at a given token rate, as the chat store hands its updates to the list;
// and answers of 1 MB (one paragraph, many paragraphs, a 3,000-row table) streamed or restored.
import { useState } from "react";
import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import Markdown from "react-markdown";
import remarkGfm from "remark-gfm";
import { MessageList } from "../web/chat/panel/MessageList";
import type { ChatMessage } from "../web/chat/types";
import { productConfig } from "../web/telemetry/product";

const WORDS =
  "revenue margin guidance quarter growth valuation multiple momentum support resistance volume breadth sector rotation yield spread inflation earnings outlook".split(
    " ",
  );

/** Deterministic tokens of Markdown: paragraphs, a list and now and then a table. */
export function scriptedTokens(count: number): string[] {
  const out: string[] = [];
  let seed = 11;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed;
  };
  for (let i = 0; i < count; i++) {
    if (i > 0 && i % 400 === 0)
      out.push("\n\n| Metric | Value |\n|---|---|\n| Price | 12.5 |\n| P/E | 31.2 |\n\n");
    else if (i > 0 && i % 120 === 0) out.push("\n\n- **Point** ");
    else if (i > 0 && i % 60 === 0) out.push(".\n\n");
    else out.push(`${WORDS[next() % WORDS.length]} `);
  }
  return out;
}

function earlierMessages(pairs: number): ChatMessage[] {
  const out: ChatMessage[] = [];
  const text = scriptedTokens(400).join("");
  for (let i = 0; i < pairs; i++) {
    out.push({ id: `u${i}`, role: "user", content: `Question ${i}`, timestamp: 0 });
    out.push({ id: `a${i}`, role: "assistant", content: `Answer ${i}. ${text}`, timestamp: 0 });
  }
  return out;
}

type Setter = (messages: ChatMessage[], streaming: boolean) => void;
let setView: Setter = () => {};

function View({ initial }: { initial: ChatMessage[] }) {
  const [state, setState] = useState({ messages: initial, streaming: false });
  setView = (messages, streaming) => setState({ messages, streaming });
  return (
    <div style={{ height: "100vh", width: 420, display: "flex", flexDirection: "column" }}>
      <MessageList
        messages={state.messages}
        isStreaming={state.streaming}
        streamStartedAt={performance.timeOrigin}
        lastEventAt={Date.now()}
        suggestions={[]}
        onSuggestion={() => {}}
        onStop={() => {}}
        onRetry={() => {}}
        onChipSelect={() => {}}
        onSend={() => {}}
        composerFocused={false}
      />
    </div>
  );
}

export interface StreamResult {
  tokens: number;
  chars: number;
  frames: number;
  longestFrameMs: number;
  medianFrameMs: number;
  longTasks: number;
  longestTaskMs: number;
}

function observeLongTasks(): { stop: () => { count: number; longest: number } } {
  let count = 0;
  let longest = 0;
  const observer = new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      count += 1;
      longest = Math.max(longest, entry.duration);
    }
  });
  observer.observe({ type: "longtask" });
  return {
    stop: () => {
      for (const entry of observer.takeRecords()) {
        count += 1;
        longest = Math.max(longest, entry.duration);
      }
      observer.disconnect();
      return { count, longest };
    },
  };
}

/** Streams `seconds` of tokens at `rate` per second into the last answer, in 20 ms network chunks. */
function stream(rate: number, seconds: number, pairs: number): Promise<StreamResult> {
  const earlier = earlierMessages(pairs);
  const question: ChatMessage = { id: "q", role: "user", content: "Stream it", timestamp: 0 };
  const tokens = scriptedTokens(rate * seconds);
  // The conversation is on screen before the answer starts: only the streaming is measured.
  flushSync(() => setView([...earlier, question], true));
  return new Promise<void>((settled) =>
    requestAnimationFrame(() => requestAnimationFrame(() => settled())),
  ).then(() => measureStream(rate, tokens, earlier, question));
}

function measureStream(
  rate: number,
  tokens: string[],
  earlier: ChatMessage[],
  question: ChatMessage,
): Promise<StreamResult> {
  return new Promise((resolve) => {
    const frames: number[] = [];
    const at: number[] = [];
    let last = performance.now();
    let running = true;
    const onFrame = (now: number) => {
      frames.push(now - last);
      at.push(now - started);
      last = now;
      if (running) requestAnimationFrame(onFrame);
    };
    const started = performance.now();
    requestAnimationFrame(onFrame);
    const tasks = observeLongTasks();
    let sent = 0;
    let content = "";
    const timer = setInterval(() => {
      const due = Math.min(tokens.length, Math.floor(((performance.now() - started) / 1000) * rate));
      if (due > sent) {
        content += tokens.slice(sent, due).join("");
        sent = due;
        const answer: ChatMessage = {
          id: "live",
          role: "assistant",
          content,
          timestamp: 0,
          isStreaming: true,
        };
        setView([...earlier, question, answer], true);
      }
      if (sent >= tokens.length) {
        clearInterval(timer);
        // Let the reveal catch up before the answer is done, as the service's done frame comes last.
        setTimeout(() => {
          running = false;
          const { count, longest } = tasks.stop();
          const sorted = frames.slice(1).sort((a, b) => a - b);
          const worst = frames
            .map((ms, i) => [ms, at[i]!] as const)
            .sort((a, b) => b[0] - a[0])
            .slice(0, 5)
            .map(([ms, t]) => `${ms.toFixed(0)}@${t.toFixed(0)}`);
          console.info(`[chat-bench] worst frames (ms@offset): ${worst.join(" ")}`);
          resolve({
            tokens: sent,
            chars: content.length,
            frames: sorted.length,
            longestFrameMs: sorted[sorted.length - 1] ?? 0,
            medianFrameMs: sorted[Math.floor(sorted.length / 2)] ?? 0,
            longTasks: count,
            longestTaskMs: longest,
          });
        }, 500);
      }
    }, 20);
  });
}

/** The sizes of answer the chat must take without holding the page. */
export type LargeAnswer = "paragraph" | "paragraphs" | "table";

const MEGABYTE = 1_000_000;

/** A 1 MB answer of that shape. */
function largeAnswer(kind: LargeAnswer): string {
  if (kind === "table") {
    const rows = ["| Symbol | Name | Price | Change | Volume |", "|---|---|---:|---:|---:|"];
    for (let i = 0; i < 3000; i++)
      rows.push(`| S${i} | Company ${i} | ${(i * 1.37).toFixed(2)} | ${(i % 7) - 3}.1% | ${i * 1000} |`);
    return rows.join("\n");
  }
  let text = "";
  for (let i = 0; text.length < MEGABYTE; i++) {
    const token = WORDS[(i * 7) % WORDS.length]!;
    text +=
      kind === "paragraphs" && i % 90 === 89 ? `${token}.\n\n` : i % 13 === 12 ? `${token}. ` : `${token} `;
  }
  return text;
}

export interface LargeResult {
  chars: number;
  longestTaskMs: number;
  longTasks: number;
  longestFrameMs: number;
  /** From the first update until every block shows parsed. */
  settledMs: number;
}

/** Resolves once no block of the answers waits to be parsed, checked every frame. */
function whenParsed(): Promise<void> {
  return new Promise((resolve) => {
    const check = () => {
      if (document.querySelector(".zuvo-md-pending") === null) resolve();
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
}

/**
 * A 1 MB answer after a short conversation: streamed in 100 frames 20 ms apart and then finished
 * (as its done frame finishes it), or shown finished at once (as when it is restored from storage).
 */
async function large(kind: LargeAnswer, mode: "streamed" | "restored"): Promise<LargeResult> {
  const earlier = earlierMessages(4);
  const question: ChatMessage = { id: "q", role: "user", content: "A long one", timestamp: 0 };
  const content = largeAnswer(kind);
  flushSync(() => setView([...earlier, question], mode === "streamed"));
  await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const tasks = observeLongTasks();
  const frames: number[] = [];
  let running = true;
  let last = performance.now();
  const onFrame = (now: number) => {
    frames.push(now - last);
    last = now;
    if (running) requestAnimationFrame(onFrame);
  };
  requestAnimationFrame(onFrame);
  const started = performance.now();
  const answer = (text: string, streaming: boolean): ChatMessage => ({
    id: "big",
    role: "assistant",
    content: text,
    timestamp: 0,
    ...(streaming ? { isStreaming: true } : {}),
  });
  if (mode === "streamed") {
    const step = Math.ceil(content.length / 100);
    for (let sent = step; sent < content.length + step; sent += step) {
      setView([...earlier, question, answer(content.slice(0, sent), true)], true);
      await new Promise((r) => setTimeout(r, 20));
    }
  }
  setView([...earlier, question, answer(content, false)], false);
  await whenParsed();
  const settledMs = performance.now() - started;
  await new Promise((r) => setTimeout(r, 300));
  running = false;
  const { count, longest } = tasks.stop();
  return {
    chars: content.length,
    longestTaskMs: longest,
    longTasks: count,
    longestFrameMs: Math.max(0, ...frames.slice(1)),
    settledMs,
  };
}

/**
 * The baseline: the whole final text parsed and rendered once, in one go, by the Markdown renderer
 * the answers use, with its layout; in ms.
 */
function renderTextOnce(content: string): number {
  flushSync(() => setView([], false));
  const host = document.createElement("div");
  host.style.width = "420px";
  document.body.append(host);
  const once = createRoot(host);
  const started = performance.now();
  flushSync(() => once.render(<Markdown remarkPlugins={[remarkGfm]}>{content}</Markdown>));
  // Reading a size lays it out now, as the frame after a render would.
  void host.offsetHeight;
  const ms = performance.now() - started;
  once.unmount();
  host.remove();
  return ms;
}

/** The final text of the streamed answer, rendered once. */
const renderFinalOnce = (rate: number, seconds: number) =>
  renderTextOnce(scriptedTokens(rate * seconds).join(""));
/** A 1 MB answer rendered once. */
const renderLargeOnce = (kind: LargeAnswer) => renderTextOnce(largeAnswer(kind));

/**
 * Starts the product library's session recording with the page's own configuration (masking
 * included), sending to `apiHost`; resolves once it records. The full bundle, so nothing loads.
 */
async function startRecording(apiHost: string): Promise<void> {
  const posthog = (await import("posthog-js/full/no-external")).default;
  posthog.init(
    "phc_ChatRenderBench",
    productConfig(
      {
        apiHost,
        uiHost: apiHost,
        isNativeShell: true,
        isPlayStore: false,
        hostName: () => location.hostname,
      },
      false,
    ),
  );
  for (let tries = 0; !posthog.sessionRecordingStarted(); tries++) {
    if (tries > 200) throw new Error("session recording did not start");
    await new Promise((r) => setTimeout(r, 50));
  }
}

const root = createRoot(document.getElementById("root") as HTMLElement);
root.render(<View initial={[]} />);

declare global {
  interface Window {
    chatRenderBench: {
      stream: typeof stream;
      renderFinalOnce: typeof renderFinalOnce;
      large: typeof large;
      renderLargeOnce: typeof renderLargeOnce;
      startRecording: typeof startRecording;
      reset: () => void;
    };
  }
}

window.chatRenderBench = {
  stream,
  renderFinalOnce,
  large,
  renderLargeOnce,
  startRecording,
  reset: () => flushSync(() => setView([], false)),
};
