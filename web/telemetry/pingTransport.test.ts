// The ping as wired: inside the shell it goes over the native HTTP commands even when it starts
// while another request is still loading the native module; in a browser it uses the page's fetch.
import { afterEach, expect, it, vi } from "vitest";
import { API_BASE_URL, getHttpFetch } from "../session/api";
import { installFakeShell, removeFakeShell } from "../shell/testing";
import { pingSession } from ".";

afterEach(() => {
  removeFakeShell();
  vi.unstubAllGlobals();
});

const dec = new TextDecoder();

it("inside the shell, a ping begun while the native module loads waits for it and goes natively", async () => {
  const pageFetch = vi.fn(async () => new Response("{}"));
  vi.stubGlobal("fetch", pageFetch);
  const { calls } = installFakeShell((cmd) => {
    if (cmd === "plugin:http|fetch") return 7;
    if (cmd === "plugin:http|fetch_send")
      return { status: 204, statusText: "", url: "", headers: [], rid: 8 };
    return null;
  });

  // The first request of the page starts the load; the ping arrives before it has finished.
  const first = getHttpFetch();
  await pingSession();
  await first;

  expect(pageFetch).not.toHaveBeenCalled();
  const sent = calls.find((call) => call.cmd === "plugin:http|fetch");
  const config = sent?.args.clientConfig as { method: string; url: string; data: number[] | null };
  expect(config.method).toBe("POST");
  expect(config.url).toBe(`${API_BASE_URL}/sessions/ping`);
  expect(JSON.parse(dec.decode(new Uint8Array(config.data ?? [])))).toMatchObject({
    app: "zuvo_terminal",
    deviceId: expect.any(String),
  });
});
