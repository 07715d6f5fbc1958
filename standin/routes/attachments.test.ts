// @vitest-environment node
// The stand-in's chat documents over TLS: multipart uploads, processing reads, the demo's recent
// documents, the log's file metadata and the chat stream's check of attachment ids.
import { request } from "node:https";
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { startTestStandin, type TestStandin } from "../testing";
import * as attachments from "./attachments";
import * as auth from "./auth";
import { chatRoutes } from "./chat";

let t: TestStandin;
let token: string;

beforeAll(async () => {
  t = await startTestStandin([auth, chatRoutes({ frameGapMs: 0 }), attachments]);
});
afterAll(async () => {
  await t.close();
});
beforeEach(async () => {
  t.standin.reset();
  token = await t.signUp(`u${Math.random().toString(36).slice(2)}@example.com`);
});

type Doc = { id: string; status: string; pageCount: number | null; filename: string; expiresAt: string };

/** POSTs a body as is; the status and the text of the answer. */
function raw(path: string, body: Buffer, contentType: string): Promise<{ status: number; text: string }> {
  return new Promise((resolve, reject) => {
    const req = request(
      `${t.standin.url}${path}`,
      {
        method: "POST",
        ca: t.ca,
        // A fresh connection each time: building the next 20 MiB body on a busy machine can
        // outlast the server's keep-alive, and a reused socket closed meanwhile reads as a reset.
        agent: false,
        headers: {
          authorization: `Bearer ${token}`,
          "content-type": contentType,
          "content-length": body.length,
        },
      },
      (res) => {
        const chunks: Buffer[] = [];
        res.on("data", (c: Buffer) => chunks.push(c));
        res.on("end", () =>
          resolve({ status: res.statusCode ?? 0, text: Buffer.concat(chunks).toString("utf8") }),
        );
        res.on("error", reject);
      },
    );
    req.on("error", reject);
    req.end(body);
  });
}

async function upload(name: string, type: string, size: number): Promise<{ status: number; doc: Doc }> {
  const form = new FormData();
  form.append("file", new File([new Uint8Array(size)], name, { type }));
  form.append("platform", "zuvo");
  const encoded = new Response(form);
  const body = Buffer.from(await encoded.arrayBuffer());
  const answer = await raw("/attachments/upload", body, encoded.headers.get("content-type")!);
  return { status: answer.status, doc: answer.text ? (JSON.parse(answer.text) as Doc) : ({} as Doc) };
}

const read = async (id: string) => (await t.call(`/attachments/${id}`, { token })).json as Doc;

describe("attachments stand-in", () => {
  it("keeps a PDF processing for two reads, then ready with pages; an image is ready at once", async () => {
    const { status, doc } = await upload("10-K.pdf", "application/pdf", 40_960);
    expect([status, doc.status]).toEqual([201, "PROCESSING"]);
    expect([(await read(doc.id)).status, (await read(doc.id)).status]).toEqual(["PROCESSING", "PROCESSING"]);
    expect(await read(doc.id)).toMatchObject({ status: "READY", pageCount: 10 });
    expect((await upload("chart.png", "image/png", 100)).doc.status).toBe("READY");
    const logged = t.standin.log().find((r) => r.path === "/attachments/upload")!;
    expect(JSON.parse(logged.body)).toEqual({
      fields: { platform: "zuvo" },
      files: [{ field: "file", name: "10-K.pdf", type: "application/pdf", size: 40_960 }],
    });
  });

  it("takes a 20 MiB file past the usual body cap, and refuses a larger file or another type", async () => {
    expect((await upload("big.pdf", "application/pdf", 20 * 1024 * 1024)).status).toBe(201);
    expect((await upload("bigger.pdf", "application/pdf", 20 * 1024 * 1024 + 1)).status).toBe(413);
    expect((await upload("a.gif", "image/gif", 10)).status).toBe(400);
  });

  it("lists, deletes, and answers 404 for an unknown id", async () => {
    const { doc } = await upload("a.png", "image/png", 10);
    expect(((await t.call("/attachments?limit=5", { token })).json as Doc[]).map((d) => d.id)).toEqual([
      doc.id,
    ]);
    expect((await t.call(`/attachments/${doc.id}`, { method: "DELETE", token })).status).toBe(204);
    expect((await t.call(`/attachments/${doc.id}`, { token })).status).toBe(404);
  });

  it("gives the demo account four recent documents, one processing and one expired", async () => {
    token = await t.signInDemo();
    const docs = (await t.call("/attachments?limit=20", { token })).json as Doc[];
    expect(docs).toHaveLength(4);
    expect(docs.filter((d) => d.status === "PROCESSING")).toHaveLength(1);
    expect(docs.filter((d) => Date.parse(d.expiresAt) < Date.now())).toHaveLength(1);
  });

  it.each([
    ["stuck", "PROCESSING"],
    ["fail", "FAILED"],
  ])("with mode %s new PDFs stay %s", async (mode, status) => {
    await t.call("/__standin/attachments/mode", { method: "POST", body: { mode } });
    const { doc } = await upload("x.pdf", "application/pdf", 10);
    for (let i = 0; i < 3; i++) await read(doc.id);
    expect((await read(doc.id)).status).toBe(status);
  });

  it("writes times without milliseconds when told", async () => {
    await t.call("/__standin/attachments/mode", { method: "POST", body: { mode: "no-millis" } });
    expect((await upload("x.png", "image/png", 10)).doc.expiresAt).toMatch(/:\d\dZ$/);
  });

  it("refuses a stream with an unready id, and names ready documents in its answer", async () => {
    const { doc: pdf } = await upload("q.pdf", "application/pdf", 10);
    const { doc: png } = await upload("chart.png", "image/png", 10);
    const ask = (ids: string[]) =>
      raw(
        "/chat/stream",
        Buffer.from(
          JSON.stringify({ messages: [{ role: "user", content: "What is in it?" }], attachmentIds: ids }),
        ),
        "application/json",
      );
    expect((await ask([pdf.id])).status).toBe(400);
    expect((await ask(["att-nope"])).status).toBe(400);
    const answer = await ask([png.id]);
    expect(answer.status).toBe(200);
    expect(answer.text).toContain("chart.png");
  });
});
