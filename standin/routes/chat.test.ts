// @vitest-environment node
// The chat routes of the stand-in, served over TLS, read with the page's own event-stream framing.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { request as httpsRequest } from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { payloadEvents, SSEReader, type StreamEvent } from "../../web/session/api/sse";
import { type Standin, startStandin } from "../server";
import * as auth from "./auth";
import { authServiceFor } from "./auth";
import { DEMO_EMAIL } from "./authData";
import { chatRoutes } from "./chat";
import { answerFrames, answerText, ConversationStore, plainQuestion } from "./chatData";

let dir: string;
let ca: Buffer;
let standin: Standin;
let token: string;

const start = () =>
  startStandin({
    port: 0,
    caDir: join(dir, "ca"),
    dataDir: join(dir, "data"),
    routes: [auth, chatRoutes({ frameGapMs: 0 })],
  });

/** A fresh account on the running stand-in and an access token of it. */
function signIn(email: string): string {
  const data = authServiceFor(standin.router)!.data;
  const user = data.findByEmail(email) ?? data.createUser(email, "long-password");
  return data.issueSession(user).accessToken;
}

function call(
  path: string,
  method = "GET",
  body?: unknown,
  as: string | null = token,
): Promise<{ status: number; body: string }> {
  return new Promise((resolve, reject) => {
    const headers: Record<string, string> = body === undefined ? {} : { "content-type": "application/json" };
    if (as) headers.authorization = `Bearer ${as}`;
    const req = httpsRequest(`${standin.url}${path}`, { method, ca, headers }, (res) => {
      const chunks: Buffer[] = [];
      res.on("data", (c: Buffer) => chunks.push(c));
      res.on("end", () =>
        resolve({ status: res.statusCode ?? 0, body: Buffer.concat(chunks).toString("utf8") }),
      );
      res.on("error", reject);
    });
    req.on("error", reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

function eventsOf(body: string): StreamEvent[] {
  const events: StreamEvent[] = [];
  new SSEReader().push(new TextEncoder().encode(body), (payload, plain) =>
    payloadEvents(payload, plain, (event) => events.push(event)),
  );
  return events;
}

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "standin-chat-"));
  execFileSync("bash", [join(import.meta.dirname, "..", "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  ca = readFileSync(join(dir, "ca", "ca.pem"));
  standin = await start();
  token = signIn("chat-one@example.com");
});

afterAll(async () => {
  await standin.close();
  rmSync(dir, { recursive: true, force: true });
});

beforeEach(() => standin.reset());

describe("chat stand-in", () => {
  it("answers any question with a streamed answer: tool step, text with a table, two sources, suggestions, done", async () => {
    const created = await call("/conversations", "POST", {});
    expect(created.status).toBe(201);
    const { id } = JSON.parse(created.body);
    const reply = await call("/chat/stream", "POST", {
      messages: [{ role: "user", content: "[Context: NVDA (STOCK)]\n\nHow is NVDA doing?" }],
      conversationId: id,
      useTools: true,
      useRAG: true,
      mode: "fast",
      platform: "zuvo",
      locale: "en",
    });
    expect(reply.status).toBe(200);
    const events = eventsOf(reply.body);
    const types = events.map((e) => e.type);
    expect(types.filter((t) => t === "tool_step")).toHaveLength(2);
    expect(types.filter((t) => t === "sources")).toHaveLength(1);
    expect(types).toContain("suggestions");
    expect(types.slice(-2)).toEqual(["done", "done"]);
    const text = events
      .filter((e) => e.type === "text")
      .map((e) => e.data)
      .join("");
    expect(text).toContain("NVDA");
    expect(text).toContain("| Metric | Value |");
    expect(JSON.parse(events.find((e) => e.type === "sources")!.data).items).toHaveLength(2);

    const list = JSON.parse((await call("/conversations?page=1&limit=30")).body);
    expect(list.conversations).toHaveLength(1);
    expect(list.conversations[0]).toMatchObject({ id, title: "How is NVDA doing?" });
    const full = JSON.parse((await call(`/conversations/${encodeURIComponent(id)}`)).body);
    expect(full.messages.map((m: { role: string }) => m.role)).toEqual(["USER", "ASSISTANT"]);
    expect(full.messages[1].content).toBe(text);
    expect(full.messages[1].id).toBe(JSON.parse(events.at(-2)!.data).messageId);
  });

  it("an answer held at a phrase stops after the frame that completes it until released", async () => {
    let release = () => {};
    const until = new Promise<void>((resolve) => {
      release = resolve;
    });
    const held = await startStandin({
      port: 0,
      caDir: join(dir, "ca"),
      dataDir: join(dir, "held"),
      routes: [auth, chatRoutes({ frameGapMs: 0, holdAt: { text: "Here is a quick read", until } })],
    });
    try {
      const data = authServiceFor(held.router)!.data;
      const bearer = data.issueSession(data.createUser("held@example.com", "long-password")).accessToken;
      let received = "";
      let ended = false;
      let onChunk = () => {};
      const finished = new Promise<void>((resolve, reject) => {
        const req = httpsRequest(
          `${held.url}/chat/stream`,
          {
            method: "POST",
            ca,
            headers: { authorization: `Bearer ${bearer}`, "content-type": "application/json" },
          },
          (res) => {
            res.setEncoding("utf8");
            res.on("data", (chunk: string) => {
              received += chunk;
              onChunk();
            });
            res.on("end", () => {
              ended = true;
              resolve();
            });
            res.on("error", reject);
          },
        );
        req.on("error", reject);
        req.end(JSON.stringify({ messages: [{ role: "user", content: "How is NVDA doing today?" }] }));
      });
      const shownText = () =>
        eventsOf(received)
          .filter((e) => e.type === "text")
          .map((e) => e.data)
          .join("");
      await new Promise<void>((resolve) => {
        onChunk = () => {
          if (shownText().includes("Here is a quick read")) resolve();
        };
      });
      // A whole other exchange later nothing more has come: the answer waits for its release.
      const heldAt = received;
      await call("/conversations", "GET");
      expect(received).toBe(heldAt);
      expect(ended).toBe(false);
      release();
      await finished;
      expect(shownText()).toBe(answerText("How is NVDA doing today?", [], false));
    } finally {
      release();
      await held.close();
    }
  });

  it("the same question gets the same answer", async () => {
    const ask = () =>
      call("/chat/stream", "POST", { messages: [{ role: "user", content: "Outlook for rates?" }] });
    const strip = (b: string) => b.replace(/msg-[a-z0-9]+-\d+/g, "ID");
    expect(strip((await ask()).body)).toBe(strip((await ask()).body));
  });

  it("answers a widget prompt in its six sections and names the forced agent in the done frame", async () => {
    const reply = await call("/chat/stream", "POST", {
      messages: [
        { role: "user", content: "[Widget Context: Dark-Pool Prints | dark-pool-prints]\nAnalyze." },
      ],
      forceAgent: "market_overview",
      mode: "fast",
    });
    const events = eventsOf(reply.body);
    const text = events
      .filter((e) => e.type === "text")
      .map((e) => e.data)
      .join("");
    const headings = text.split("\n").filter((line) => line.startsWith("## "));
    expect(headings.map((line) => line.slice(3, 5))).toEqual(["1)", "2)", "3)", "4)", "5)", "6)"]);
    expect(text).toContain("Dark-Pool Prints");
    expect(JSON.parse(events.at(-2)!.data)).toMatchObject({ agentUsed: "market_overview" });

    const plain = eventsOf(
      (await call("/chat/stream", "POST", { messages: [{ role: "user", content: "Hi" }] })).body,
    );
    expect(JSON.parse(plain.at(-2)!.data).agentUsed).toBeUndefined();
  });

  it("deep research answers a query and refuses one that is too long or too short", async () => {
    const ok = await call("/chat/deep-research", "POST", {
      query: "Latest on chip export rules",
      locale: "en",
    });
    expect(eventsOf(ok.body).some((e) => e.type === "tool_step" && e.data.includes("web_search"))).toBe(true);
    const long = await call("/chat/deep-research", "POST", { query: "x".repeat(2001), locale: "en" });
    expect(long.status).toBe(400);
    expect(JSON.parse(long.body).message).toContain("shorter than or equal to 2000 characters");
    expect((await call("/chat/deep-research", "POST", { query: "hi", locale: "en" })).status).toBe(400);
  });

  it("refuses a chat body without a user message", async () => {
    expect((await call("/chat/stream", "POST", { messages: [] })).status).toBe(400);
  });

  it("deletes conversations and answers 404 for unknown ones", async () => {
    const { id } = JSON.parse((await call("/conversations", "POST", {})).body);
    expect((await call(`/conversations/${id}`, "DELETE")).status).toBe(204);
    expect((await call(`/conversations/${id}`, "DELETE")).status).toBe(404);
    expect((await call(`/conversations/${id}`)).status).toBe(404);
  });

  it("answers a request without a signed-in caller 401, and a stream naming an unknown conversation 404", async () => {
    const ask = { messages: [{ role: "user", content: "Q" }] };
    expect((await call("/conversations", "GET", undefined, null)).status).toBe(401);
    expect((await call("/chat/stream", "POST", ask, "at_not-a-token")).status).toBe(401);
    const unknown = await call("/chat/stream", "POST", { ...ask, conversationId: "conv-gone" });
    expect(unknown.status).toBe(404);
    expect(JSON.parse(unknown.body)).toEqual({ message: "Conversation not found", statusCode: 404 });
  });

  it("keeps each user's conversations apart, and keeps them across a restart", async () => {
    const other = signIn("chat-two@example.com");
    const { id } = JSON.parse((await call("/conversations", "POST", { title: "Mine" })).body);
    await call("/chat/stream", "POST", {
      messages: [{ role: "user", content: "Kept?" }],
      conversationId: id,
    });
    expect(JSON.parse((await call("/conversations", "GET", undefined, other)).body).total).toBe(0);
    expect((await call(`/conversations/${id}`, "GET", undefined, other)).status).toBe(404);
    expect((await call(`/conversations/${id}`, "DELETE", undefined, other)).status).toBe(404);

    await standin.close();
    standin = await start();
    // Tokens survive a restart too: the same caller sees the same conversation.
    const again = JSON.parse((await call(`/conversations/${id}`)).body);
    expect(again.title).toBe("Mine");
    expect(again.messages.map((m: { content: string }) => m.content.slice(0, 5))).toEqual(["Kept?", "Here "]);
  });

  it("scripted streams take precedence and the request bodies are logged", async () => {
    standin.script({
      method: "POST",
      path: "/chat/stream",
      stream: { frames: ['data: {"content":"Scripted"}\n\n', "data: [DONE]\n\n"] },
    });
    const body = { messages: [{ role: "user", content: "Q" }], useTools: true };
    const reply = await call("/chat/stream", "POST", body);
    expect(eventsOf(reply.body)).toEqual([
      { type: "text", data: "Scripted" },
      { type: "done", data: "{}" },
    ]);
    const logged = standin.log().filter((r) => r.path === "/chat/stream");
    expect(JSON.parse(logged[0]!.body)).toEqual(body);
  });
});

describe("chat data", () => {
  it("takes the question out of the model text", () => {
    expect(
      plainQuestion(
        "[Compare assets: AAPL (STOCK) and BTC-USD (CRYPTO)]\n\nWhich?\n\n[Persona: trader — entry/exit/stop levels, momentum, no thesis essays]",
      ),
    ).toEqual({ question: "Which?", symbols: ["AAPL", "BTC-USD"] });
    expect(plainQuestion("Plain")).toEqual({ question: "Plain", symbols: [] });
  });

  it("frames end with a done frame that carries the message id", () => {
    const { frames } = answerFrames({ modelText: "Q", deep: false, messageId: "m1" });
    expect(frames.at(-2)!.data).toEqual({ done: true, messageId: "m1" });
    expect(frames.at(-1)!.data).toBe("[DONE]");
  });

  it("lists conversations by latest activity and pages them", () => {
    let t = 0;
    const store = new ConversationStore(() => ++t * 1000);
    const a = store.create(undefined);
    const b = store.create("B");
    store.addExchange(a.id, "first question", { id: "x", content: "answer" });
    expect(store.list(1, 30).conversations.map((c) => (c as { id: string }).id)).toEqual([a.id, b.id]);
    expect(store.list(2, 1).conversations).toHaveLength(1);
    expect(store.get(a.id)!.title).toBe("first question");
  });
});

describe("chart answers and ratings", () => {
  async function askIn(id: string, content: string) {
    const reply = await call("/chat/stream", "POST", {
      messages: [{ role: "user", content }],
      conversationId: id,
    });
    const events = eventsOf(reply.body);
    const chart = events.find((e) => e.type === "chart_data");
    const done = JSON.parse(events.at(-2)!.data) as { messageId: string };
    return { chartData: chart ? JSON.parse(chart.data) : undefined, messageId: done.messageId };
  }
  const newConversation = async () =>
    JSON.parse((await call("/conversations", "POST", {})).body).id as string;

  it("draws by keyword and keeps the chart data with the conversation", async () => {
    const id = await newConversation();
    const price = await askIn(id, "NVDA chart please");
    expect(price.chartData.symbol).toBe("NVDA");
    expect(price.chartData.bars).toHaveLength(250);
    expect(price.chartData.bars.every((b: { volume?: number }) => typeof b.volume === "number")).toBe(true);
    const times = price.chartData.bars.map((b: { time: number }) => b.time);
    expect(times[1] - times[0]).toBe(86_400);
    expect(price.chartData.indicators.map((i: { type: string }) => i.type)).toEqual(["sma", "bbands"]);
    const matrix = await askIn(id, "Correlation of NVDA, AMD and TSLA?");
    expect(matrix.chartData).toMatchObject({ type: "correlation_matrix", symbols: ["NVDA", "AMD", "TSLA"] });
    expect(matrix.chartData.matrix.map((r: number[]) => r.length)).toEqual([3, 3, 3]);
    const compared = await askIn(id, "compare AAPL and MSFT");
    expect(compared.chartData.charts.map((c: { type: string }) => c.type)).toEqual([
      "asset_comparison",
      "comparison",
    ]);
    expect((await askIn(id, "How is NVDA doing?")).chartData).toBeUndefined();
    const full = JSON.parse((await call(`/conversations/${id}`)).body);
    const stored = full.messages
      .filter((m: { role: string }) => m.role === "ASSISTANT")
      .map((m: { chartData: unknown }) => m.chartData);
    expect(stored).toEqual([price.chartData, matrix.chartData, compared.chartData, null]);
  });

  it("takes a rating of an answer, refuses bad ones, and lists them", async () => {
    const id = await newConversation();
    const { messageId } = await askIn(id, "NVDA chart");
    const rate = (body: Record<string, unknown>) =>
      call("/chat/feedback", "POST", { conversationId: id, messageId, ...body });
    expect((await rate({ rating: "negative", category: "ui_bug", comment: "axis" })).status).toBe(201);
    expect((await rate({ rating: "great" })).status).toBe(400);
    expect((await rate({ rating: "negative", category: "typo" })).status).toBe(400);
    expect((await rate({ rating: "positive", comment: "x".repeat(1001) })).status).toBe(400);
    expect((await rate({ rating: "positive", messageId: "msg-stopped" })).status).toBe(404);
    expect((await rate({ rating: "positive", conversationId: "conv-none" })).status).toBe(404);
    expect(
      (await call("/chat/feedback", "POST", { conversationId: id, messageId, rating: "positive" }, null))
        .status,
    ).toBe(401);
    expect(JSON.parse((await call(`/chat/conversations/${id}/feedback`)).body)).toEqual({
      feedback: [{ messageId, rating: "negative", category: "ui_bug", comment: "axis" }],
    });
    await rate({ rating: "positive" });
    expect(JSON.parse((await call(`/chat/conversations/${id}/feedback`)).body).feedback).toEqual([
      { messageId, rating: "positive", category: null, comment: null },
    ]);
    expect((await call("/chat/conversations/conv-none/feedback")).status).toBe(404);
  });

  it("seeds a long conversation of chart answers, and the demo one rated earlier", async () => {
    const seeded = await call("/__standin/chat/seed-chart-conversation", "POST", {
      email: "chat-one@example.com",
    });
    expect(seeded.status).toBe(200);
    const { id } = JSON.parse(seeded.body);
    const full = JSON.parse((await call(`/conversations/${id}`)).body);
    const answers = full.messages.filter((m: { role: string }) => m.role === "ASSISTANT");
    expect(answers).toHaveLength(40);
    expect(answers.every((m: { chartData: { bars?: unknown[] } }) => m.chartData.bars?.length === 250)).toBe(
      true,
    );
    const plain = await call("/__standin/chat/seed-chart-conversation", "POST", {
      email: "chat-one@example.com",
      count: 3,
      plain: true,
    });
    const plainFull = JSON.parse((await call(`/conversations/${JSON.parse(plain.body).id}`)).body);
    expect(plainFull.messages.map((m: { chartData: unknown }) => m.chartData)).toEqual(Array(6).fill(null));

    const data = authServiceFor(standin.router)!.data;
    const demo = data.issueSession(data.findByEmail(DEMO_EMAIL)!).accessToken;
    const list = JSON.parse((await call("/conversations", "GET", undefined, demo)).body);
    expect(list.conversations).toHaveLength(1);
    const demoId = list.conversations[0].id;
    const conversation = JSON.parse((await call(`/conversations/${demoId}`, "GET", undefined, demo)).body);
    const rated = JSON.parse(
      (await call(`/chat/conversations/${demoId}/feedback`, "GET", undefined, demo)).body,
    );
    expect(rated.feedback).toEqual([
      { messageId: conversation.messages[1].id, rating: "positive", category: null, comment: "Clear chart." },
    ]);
  });
});

describe("answer numbers", () => {
  it("stay in their ranges for any question", () => {
    for (const q of [
      "How is NVDA doing today?",
      "a",
      "Outlook for rates?",
      "¿Qué pasa con el oro?",
      "x".repeat(500),
    ]) {
      const text = answerText(q, [], false);
      const pe = Number(/\| P\/E \(ttm\) \| ([-\d.]+) \|/.exec(text)![1]);
      const change = Number(/\| Change \| ([-+\d.]+)% \|/.exec(text)![1]);
      expect(pe).toBeGreaterThanOrEqual(12);
      expect(Math.abs(change)).toBeLessThanOrEqual(3);
    }
  });
});
