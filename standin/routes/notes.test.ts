// The stand-in's asset notes over TLS: per-user, ordered pinned then newest, kept across a restart.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type Standin, startStandin } from "../server";
import { type CallOptions, jsonCall } from "../testing";
import * as auth from "./auth";
import * as notes from "./notes";

let dir: string;
let ca: Buffer;
let standin: Standin;

const start = () =>
  startStandin({ port: 0, caDir: join(dir, "ca"), dataDir: join(dir, "data"), routes: [auth, notes] });

const call = (path: string, options?: CallOptions) => jsonCall(standin.url, ca, path, options);

async function signUp(email: string): Promise<string> {
  const { json } = await call("/auth/register", { method: "POST", body: { email, password: "password-1" } });
  return (json as { accessToken: string }).accessToken;
}

type Note = { id: string; symbol: string; content: string; pinned: boolean };
const items = async (token: string, query = "?symbol=aapl") =>
  ((await call(`/asset-notes${query}`, { token })).json as { items: Note[] }).items;

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "standin-notes-"));
  execFileSync("bash", [join(import.meta.dirname, "..", "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  ca = readFileSync(join(dir, "ca", "ca.pem"));
  standin = await start();
});

afterAll(async () => {
  await standin.close();
  rmSync(dir, { recursive: true, force: true });
});

describe("asset notes stand-in", () => {
  it("refuses every route without a signed-in user", async () => {
    for (const [path, method] of [
      ["/asset-notes", "GET"],
      ["/asset-notes", "POST"],
      ["/asset-notes/x", "PATCH"],
      ["/asset-notes/x", "DELETE"],
      ["/asset-notes/x/pin", "POST"],
    ] as const) {
      expect((await call(path, { method, body: {} })).status, `${method} ${path}`).toBe(401);
    }
  });

  it.each([
    ["blank", "   "],
    ["over the limit", "x".repeat(16_385)],
    ["not text", 7],
  ])("refuses content that is %s with 400", async (name, content) => {
    const token = await signUp(`${name.replace(/\W/g, "")}@example.com`);
    const answer = await call("/asset-notes", { method: "POST", token, body: { symbol: "AAPL", content } });
    expect(answer.status).toBe(400);
    expect(await items(token)).toEqual([]);
  });

  it("orders pinned first, then newest, keeps users apart and survives a restart", async () => {
    const alice = await signUp("alice@example.com");
    const bob = await signUp("bob@example.com");
    const create = async (content: string) => {
      const answer = await call("/asset-notes", {
        method: "POST",
        token: alice,
        body: { symbol: "aapl", content },
      });
      expect(answer.status).toBe(201);
      return answer.json as Note;
    };
    const first = await create("first");
    const second = await create("x".repeat(16_384));
    expect((await call(`/asset-notes/${first.id}/pin`, { method: "POST", token: alice })).json).toMatchObject(
      {
        pinned: true,
      },
    );
    const edited = await call(`/asset-notes/${second.id}`, {
      method: "PATCH",
      token: alice,
      body: { content: "b" },
    });
    expect(edited.json).toMatchObject({ id: second.id, content: "b", symbol: "AAPL" });
    expect((await items(alice)).map((n) => n.content)).toEqual(["first", "b"]);
    expect(await items(bob)).toEqual([]);
    expect((await call(`/asset-notes/${first.id}`, { method: "DELETE", token: bob })).status).toBe(404);

    await standin.close();
    standin = await start();
    expect((await items(alice)).map((n) => n.id)).toEqual([first.id, second.id]);
    expect((await call(`/asset-notes/${first.id}`, { method: "DELETE", token: alice })).status).toBe(204);
    expect((await items(alice)).map((n) => n.id)).toEqual([second.id]);
    expect(await items(alice, "?symbol=MSFT")).toEqual([]);
  });
});
