import { afterEach, describe, expect, it } from "vitest";
import { fetch as nativeFetch, REQUEST_CANCELLED_MESSAGE } from "./http";
import { ShellError } from "./invoke";
import { installFakeShell, removeFakeShell, shellFailure } from "./testing";

type Reply = unknown | ((args: Record<string, unknown>) => unknown | Promise<unknown>);

const enc = new TextEncoder();

/** Body chunks as the shell sends them: data bytes then a flag byte; the last reply ends the body. */
function chunk(text: string): ArrayBuffer {
  const bytes = enc.encode(text);
  const out = new Uint8Array(bytes.byteLength + 1);
  out.set(bytes);
  out[bytes.byteLength] = 0;
  return out.buffer;
}
const END = new Uint8Array([7, 7, 1]).buffer; // bytes before the end flag are ignored

/** A fake shell: each command answers from its queue of replies; a thrown failure is the native error. */
function installShell(replies: Record<string, Reply[]>) {
  return installFakeShell((cmd, args) => {
    const queue = replies[cmd];
    if (!queue || queue.length === 0) throw shellFailure("notFound", `unexpected ${cmd}`);
    const reply = queue.length > 1 ? queue.shift() : queue[0];
    return typeof reply === "function" ? reply(args) : reply;
  }).calls;
}

function sendReply(status: number, headers: [string, string][] = [["content-type", "application/json"]]) {
  return { status, statusText: "X", url: "https://localhost:47443/x", headers, rid: 22 };
}

afterEach(removeFakeShell);

describe("native fetch", () => {
  it("sends the request record and streams the body until the end flag", async () => {
    const calls = installShell({
      "plugin:http|fetch": [11],
      "plugin:http|fetch_send": [sendReply(200)],
      "plugin:http|fetch_read_body": [chunk('{"a":'), chunk("1}"), END],
    });
    const response = await nativeFetch("https://localhost:47443/x?q=1", {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Client": "zuvo-desktop" },
      body: '{"b":2}',
    });
    expect(response.status).toBe(200);
    expect(response.ok).toBe(true);
    expect(response.url).toBe("https://localhost:47443/x");
    expect(response.headers.get("content-type")).toBe("application/json");
    expect(await response.json()).toEqual({ a: 1 });

    const fetchCall = calls[0]!;
    expect(fetchCall.cmd).toBe("plugin:http|fetch");
    const config = fetchCall.args.clientConfig as Record<string, unknown>;
    expect(config.method).toBe("POST");
    expect(config.url).toBe("https://localhost:47443/x?q=1");
    expect(config.data).toEqual(Array.from(enc.encode('{"b":2}')));
    // The given Content-Type wins over the one the text body implies.
    expect(config.headers).toContainEqual(["content-type", "application/json"]);
    expect(config.headers).toContainEqual(["x-client", "zuvo-desktop"]);
    expect(Object.keys(config).sort()).toEqual(["data", "headers", "method", "url"]);
    expect(calls.map((c) => c.cmd)).toEqual([
      "plugin:http|fetch",
      "plugin:http|fetch_send",
      "plugin:http|fetch_read_body",
      "plugin:http|fetch_read_body",
      "plugin:http|fetch_read_body",
    ]);
    expect(calls[1]!.args).toEqual({ rid: 11 });
    expect(calls[2]!.args).toEqual({ rid: 22 });
  });

  it("sends null data for an empty body and keeps the request's own headers", async () => {
    const calls = installShell({
      "plugin:http|fetch": [1],
      "plugin:http|fetch_send": [sendReply(200)],
      "plugin:http|fetch_read_body": [END],
    });
    const form = new FormData();
    form.append("f", "v");
    await nativeFetch("https://localhost:47443/get");
    await nativeFetch("https://localhost:47443/up", { method: "POST", body: form });
    const first = calls[0]!.args.clientConfig as ClientConfigShape;
    expect(first.data).toBeNull();
    expect(first.method).toBe("GET");
    const upload = calls.find((c, i) => i > 0 && c.cmd === "plugin:http|fetch")!.args
      .clientConfig as ClientConfigShape;
    const type = upload.headers.find(([name]) => name === "content-type")?.[1] ?? "";
    expect(type.startsWith("multipart/form-data; boundary=")).toBe(true);
    expect(upload.data?.length).toBeGreaterThan(0);
  });

  it.each([101, 103, 204, 205, 304])("gives no body for status %i and never reads one", async (status) => {
    const calls = installShell({
      "plugin:http|fetch": [1],
      "plugin:http|fetch_send": [sendReply(status, [])],
    });
    const response = await nativeFetch("https://localhost:47443/x");
    expect(response.status).toBe(status);
    expect(response.body).toBeNull();
    expect(calls.some((c) => c.cmd === "plugin:http|fetch_read_body")).toBe(false);
  });

  it("keeps the status of a failed answer", async () => {
    installShell({
      "plugin:http|fetch": [1],
      "plugin:http|fetch_send": [sendReply(503)],
      "plugin:http|fetch_read_body": [chunk("down"), END],
    });
    const response = await nativeFetch("https://localhost:47443/x");
    expect(response.ok).toBe(false);
    expect(response.status).toBe(503);
    expect(await response.text()).toBe("down");
  });

  it.each([
    ["plugin:http|fetch", "error sending request for url (https://localhost:47443/x)"],
    ["plugin:http|fetch_send", "error sending request for url (https://localhost:47443/x)"],
    ["plugin:http|fetch", "url not allowed on the configured scope: https://evil.example/"],
  ])("rejects with the native error text of %s, not a TypeError", async (failing, text) => {
    installShell({
      "plugin:http|fetch": [
        failing === "plugin:http|fetch" ? () => Promise.reject(shellFailure("unavailable", text)) : 1,
      ],
      "plugin:http|fetch_send": [() => Promise.reject(shellFailure("unavailable", text))],
    });
    const error = await nativeFetch("https://localhost:47443/x").catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ShellError);
    expect((error as ShellError).message).toBe(text);
  });

  it("rejects at once, sending nothing, when aborted before the call", async () => {
    const calls = installShell({});
    const controller = new AbortController();
    controller.abort();
    const error = await nativeFetch("https://localhost:47443/x", { signal: controller.signal }).catch(
      (e: unknown) => e,
    );
    expect((error as Error).message).toBe(REQUEST_CANCELLED_MESSAGE);
    expect((error as Error).name).toBe("AbortError");
    expect(calls).toEqual([]);
  });

  it("cancels the request once when aborted while waiting for the answer", async () => {
    let release: (value: unknown) => void = () => {};
    const calls = installShell({
      "plugin:http|fetch": [5],
      "plugin:http|fetch_send": [
        () =>
          new Promise((resolve) => {
            release = resolve;
          }),
      ],
      "plugin:http|fetch_cancel": [() => Promise.reject(shellFailure("notFound", "already gone"))],
    });
    const controller = new AbortController();
    const pending = nativeFetch("https://localhost:47443/x", { signal: controller.signal });
    await vi.waitFor(() => expect(calls.map((c) => c.cmd)).toContain("plugin:http|fetch_send"));
    controller.abort();
    controller.abort();
    const error = await pending.catch((e: unknown) => e);
    expect((error as Error).message).toBe(REQUEST_CANCELLED_MESSAGE);
    release(sendReply(200));
    const cancels = calls.filter((c) => c.cmd === "plugin:http|fetch_cancel");
    expect(cancels).toEqual([{ cmd: "plugin:http|fetch_cancel", args: { rid: 5 } }]);
  });

  it("cancels the body once when the reader cancels or an abort comes while reading", async () => {
    const calls = installShell({
      "plugin:http|fetch": [5],
      "plugin:http|fetch_send": [sendReply(200)],
      "plugin:http|fetch_read_body": [chunk("a")],
      "plugin:http|fetch_cancel_body": [null],
    });
    const response = await nativeFetch("https://localhost:47443/x");
    const reader = response.body!.getReader();
    expect(Array.from((await reader.read()).value ?? [])).toEqual([97]);
    await reader.cancel();
    await reader.cancel();

    const controller = new AbortController();
    const second = await nativeFetch("https://localhost:47443/x", { signal: controller.signal });
    const secondReader = second.body!.getReader();
    await secondReader.read();
    controller.abort();
    const error = await secondReader.read().catch((e: unknown) => e);
    expect((error as Error).message).toBe(REQUEST_CANCELLED_MESSAGE);
    expect(calls.filter((c) => c.cmd === "plugin:http|fetch_cancel_body")).toHaveLength(2);
    expect(calls.filter((c) => c.cmd === "plugin:http|fetch_cancel")).toHaveLength(0);
  });

  it("fails the body stream and cancels it when a read fails", async () => {
    const calls = installShell({
      "plugin:http|fetch": [5],
      "plugin:http|fetch_send": [sendReply(200)],
      "plugin:http|fetch_read_body": [
        chunk("a"),
        () => Promise.reject(shellFailure("unavailable", "connection reset")),
      ],
      "plugin:http|fetch_cancel_body": [null],
    });
    const response = await nativeFetch("https://localhost:47443/x");
    await expect(response.text()).rejects.toThrow("connection reset");
    expect(calls.filter((c) => c.cmd === "plugin:http|fetch_cancel_body")).toEqual([
      { cmd: "plugin:http|fetch_cancel_body", args: { rid: 22 } },
    ]);
  });

  it("accepts a reply given as a list of byte values", async () => {
    installShell({
      "plugin:http|fetch": [5],
      "plugin:http|fetch_send": [sendReply(200)],
      "plugin:http|fetch_read_body": [[104, 105, 0], [1]],
    });
    expect(await (await nativeFetch("https://localhost:47443/x")).text()).toBe("hi");
  });
});

interface ClientConfigShape {
  method: string;
  headers: [string, string][];
  data: number[] | null;
}
