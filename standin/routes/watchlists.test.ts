// @vitest-environment node
// The stand-in's watchlist, search and movers routes over TLS: per-user lists that survive a restart.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type Standin, startStandin } from "../server";
import { type CallOptions, jsonCall } from "../testing";
import * as auth from "./auth";
import * as market from "./market";
import * as watchlists from "./watchlists";

let dir: string;
let ca: Buffer;
let standin: Standin;

const start = () =>
  startStandin({
    port: 0,
    caDir: join(dir, "ca"),
    dataDir: join(dir, "data"),
    routes: [auth, market, watchlists],
  });

const call = (path: string, options?: CallOptions) => jsonCall(standin.url, ca, path, options);

async function signUp(email: string): Promise<string> {
  const { json } = await call("/auth/register", { method: "POST", body: { email, password: "password-1" } });
  return (json as { accessToken: string }).accessToken;
}

beforeAll(async () => {
  dir = mkdtempSync(join(tmpdir(), "standin-watchlists-"));
  execFileSync("bash", [join(import.meta.dirname, "..", "make-ca.sh"), join(dir, "ca")], { stdio: "ignore" });
  ca = readFileSync(join(dir, "ca", "ca.pem"));
  standin = await start();
});

afterAll(async () => {
  await standin.close();
  rmSync(dir, { recursive: true, force: true });
});

describe("watchlists stand-in", () => {
  it("refuses a request without a signed-in user", async () => {
    expect((await call("/watchlists/all")).status).toBe(401);
  });

  it("keeps each user's groups, items and folders apart and across a restart", async () => {
    const alice = await signUp("alice@example.com");
    const bob = await signUp("bob@example.com");
    expect((await call("/watchlists/all", { token: alice })).json).toEqual([]);
    expect((await call("/watchlists/default", { token: alice })).status).toBe(404);

    const created = await call("/watchlists", { method: "POST", body: { name: " Tech " }, token: alice });
    expect(created.status).toBe(201);
    const id = (created.json as { id: string }).id;
    const added = await call(`/watchlists/${id}/items`, {
      method: "POST",
      body: { symbol: "EURUSD", type: "FOREX" },
      token: alice,
    });
    expect(added.json).toMatchObject({ symbol: "EURUSD=X", assetType: "FOREX", currentPrice: 1.0842 });
    const again = await call(`/watchlists/${id}/items`, {
      method: "POST",
      body: { symbol: "EURUSD=X", type: "FOREX" },
      token: alice,
    });
    expect(again.status).toBe(409);
    const folders = [{ id: "folder-9", name: "FX", parentId: null, expanded: false, symbols: ["EURUSD"] }];
    expect(
      (await call("/watchlists/folders", { method: "PUT", body: { folders }, token: alice })).json,
    ).toEqual(folders);
    expect((await call("/watchlists/all", { token: bob })).json).toEqual([]);

    await standin.close();
    standin = await start();
    const alice2 = (
      (
        await call("/auth/login", {
          method: "POST",
          body: { email: "alice@example.com", password: "password-1" },
        })
      ).json as { accessToken: string }
    ).accessToken;
    const all = (await call("/watchlists/all", { token: alice2 })).json as {
      name: string;
      items: { id: string; symbol: string }[];
    }[];
    expect(all.map((w) => [w.name, w.items.map((i) => i.symbol)])).toEqual([["Tech", ["EURUSD=X"]]]);
    expect((await call("/watchlists/folders", { token: alice2 })).json).toEqual(folders);

    const itemId = all[0]!.items[0]!.id;
    expect(
      (await call(`/watchlists/${id}/items/${itemId}`, { method: "DELETE", token: alice2 })).status,
    ).toBe(204);
    expect(
      (await call(`/watchlists/${id}/items/${itemId}`, { method: "DELETE", token: alice2 })).status,
    ).toBe(404);
    expect(
      (await call(`/watchlists/${id}`, { method: "PATCH", body: { name: "" }, token: alice2 })).status,
    ).toBe(400);
    expect(
      (await call(`/watchlists/${id}`, { method: "PATCH", body: { name: "Fx" }, token: alice2 })).json,
    ).toMatchObject({ name: "Fx" });
    expect((await call("/watchlists/local-main", { method: "DELETE", token: alice2 })).status).toBe(404);
    expect((await call(`/watchlists/${id}`, { method: "DELETE", token: alice2 })).status).toBe(204);
  });

  it.each([
    [{ folders: "x" }],
    [{ folders: [{ id: "", name: "a" }] }],
    [{ folders: [{ id: "f", name: "a", symbols: [1] }] }],
    [{}],
  ])("refuses the folder body %j and keeps the stored folders", async (body) => {
    const token = await signUp(`f${Math.random()}@example.com`);
    expect((await call("/watchlists/folders", { method: "PUT", body, token })).status).toBe(400);
    expect((await call("/watchlists/folders", { token })).json).toEqual([]);
  });
});

describe("search and movers stand-in", () => {
  it.each([
    ["/assets/search?q=btc&limit=20&type=crypto", ["BTC-USD"]],
    ["/assets/search?q=a&limit=2", 2],
    ["/assets/search?q=gold&limit=20&type=COMMODITY", ["GC=F"]],
    ["/assets/search?q=eur&limit=20&type=forex", ["EURUSD=X"]],
  ])("%s", async (path, expected: string[] | number) => {
    const { json } = await call(path);
    const results = (json as { results: { symbol: string; type: string }[] }).results;
    if (typeof expected === "number") expect(results).toHaveLength(expected);
    else expect(results.map((r) => r.symbol)).toEqual(expected);
  });

  it("refuses an unknown kind filter", async () => {
    expect((await call("/assets/search?q=a&type=bond")).status).toBe(400);
  });

  it("answers movers by exchange and by tier, gainers rising and losers falling", async () => {
    const us = (await call("/movers/stocks?top=3")).json as {
      gainers: { symbol: string; percent_change: number }[];
      losers: { percent_change: number }[];
      exchange: string;
    };
    expect(us.exchange).toBe("US");
    expect(us.gainers.map((g) => g.symbol)).toEqual(["AMD", "NVDA", "META"]);
    expect(us.losers.map((l) => l.percent_change)).toEqual([-3.4, -2.71, -1.08]);
    const xetra = (await call("/movers/stocks?top=10&exchange=XETRA")).json as {
      gainers: unknown[];
      exchange: string;
    };
    expect(xetra).toMatchObject({ exchange: "XETRA" });
    expect(xetra.gainers).toHaveLength(1);
    const thin = (await call("/movers/crypto?top=15&tier=speculative")).json as {
      gainers: { symbol: string }[];
      losers: { symbol: string }[];
    };
    expect([...thin.gainers, ...thin.losers].map((r) => r.symbol)).toEqual(["PEPE-USD", "BONK-USD"]);
    expect((await call("/movers/bonds")).status).toBe(404);
  });
});
