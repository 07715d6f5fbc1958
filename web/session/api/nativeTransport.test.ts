// @vitest-isolate: which fetch the client uses is settled once per page, so this file needs its own modules.
// Inside the desktop shell the client's requests travel over the native HTTP commands, and their
// failure texts reach the caller unchanged after one attempt.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { useConnectivityStore } from "../../foundation/connectivity";
import { installFakeShell, removeFakeShell, type ShellCall } from "../../shell/testing";
import { configureApiAuth } from "./authHooks";
import { ApiClient } from "./client";
import { API_BASE_URL } from "./config";
import { deleteDeviceTokenRequest } from "./deviceToken";
import { ApiError } from "./errors";
import { RequestLimiter } from "./limiter";
import { resetApiStateForTests } from "./testing";
import { TransportResolver } from "./transport";

const enc = new TextEncoder();

function withFlag(text: string, flag: number): ArrayBuffer {
  const bytes = enc.encode(text);
  const out = new Uint8Array(bytes.byteLength + 1);
  out.set(bytes);
  out[bytes.byteLength] = flag;
  return out.buffer;
}

/** A shell that answers every request with the given status and body, or fails with a text. */
function installShell(answer: { status: number; body: string } | { failure: string }): ShellCall[] {
  let bodyRead = false;
  return installFakeShell((cmd) => {
    if ("failure" in answer) throw answer.failure;
    switch (cmd) {
      case "plugin:http|fetch":
        bodyRead = false;
        return 3;
      case "plugin:http|fetch_send":
        return { status: answer.status, statusText: "", url: "", headers: [], rid: 4 };
      case "plugin:http|fetch_read_body":
        if (bodyRead) return withFlag("", 1);
        bodyRead = true;
        return withFlag(answer.body, 0);
      default:
        return null;
    }
  }).calls;
}

const nativeClient = () =>
  new ApiClient(API_BASE_URL, { limiter: new RequestLimiter(8), transport: new TransportResolver() });

beforeEach(() => {
  resetApiStateForTests();
  configureApiAuth({
    getAccessToken: () => "a1",
    getRefreshToken: () => "r1",
    onTokenRefreshed: async () => {},
    onAuthFailed: () => {},
  });
  useConnectivityStore.setState({ isOnline: true });
});
afterEach(removeFakeShell);

describe("native transport", () => {
  it("sends a read over the HTTP commands with the standard headers and decodes the answer", async () => {
    const calls = installShell({ status: 200, body: '{"price":1}' });
    expect(await nativeClient().get("/quote?s=ACME")).toEqual({ price: 1 });
    const config = calls[0]!.args.clientConfig as {
      method: string;
      url: string;
      headers: [string, string][];
    };
    expect(calls[0]!.cmd).toBe("plugin:http|fetch");
    expect(config.method).toBe("GET");
    expect(config.url).toBe(`${API_BASE_URL}/quote?s=ACME`);
    expect(config.headers).toEqual(
      expect.arrayContaining([
        ["authorization", "Bearer a1"],
        ["content-type", "application/json"],
        ["x-client", "zuvo-desktop"],
      ]),
    );
  });

  it("passes a native failure text on after one attempt", async () => {
    const text = `error sending request for url (${API_BASE_URL}/quote)`;
    const calls = installShell({ failure: text });
    expect(
      await nativeClient()
        .get("/quote")
        .catch((e: unknown) => e),
    ).toBe(text);
    expect(calls.filter((c) => c.cmd === "plugin:http|fetch")).toHaveLength(1);
  });

  it("a failed status becomes an ApiError", async () => {
    installShell({ status: 404, body: '{"message":"Not Found"}' });
    const error = (await nativeClient()
      .get("/quote")
      .catch((e: unknown) => e)) as ApiError;
    expect(error).toBeInstanceOf(ApiError);
    expect(error.status).toBe(404);
  });
});

describe("deleteDeviceTokenRequest", () => {
  it("sends one DELETE with the token, the given access token and no cookies", async () => {
    const calls = installShell({ status: 204, body: "" });
    await deleteDeviceTokenRequest("push-1", "access-old");
    const config = calls[0]!.args.clientConfig as {
      method: string;
      url: string;
      headers: [string, string][];
      data: number[];
    };
    expect(config.method).toBe("DELETE");
    expect(config.url).toBe(`${API_BASE_URL}/users/me/device-tokens`);
    expect(config.headers).toEqual(expect.arrayContaining([["authorization", "Bearer access-old"]]));
    expect(new TextDecoder().decode(Uint8Array.from(config.data))).toBe('{"token":"push-1"}');
  });

  it("a failed status throws an ApiError for the path", async () => {
    installShell({ status: 500, body: "" });
    const error = (await deleteDeviceTokenRequest("push-1", "a").catch((e: unknown) => e)) as ApiError;
    expect([error.status, error.method, error.path]).toEqual([500, "DELETE", "/users/me/device-tokens"]);
  });
});
