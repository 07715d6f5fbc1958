// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  addEmailRequest,
  fetchWithCookies,
  GET_ME_TIMEOUT_MS,
  getMeRequest,
  loginRequest,
  logoutRequest,
  readAuthError,
  refreshRequest,
  registerRequest,
  resetAuthTransportForTests,
} from "./requests";

vi.mock("../api/config", () => ({ API_BASE_URL: "https://api.test" }));

const user = { id: "u-1", email: "a@b.c", role: "USER", createdAt: "2026-01-01T00:00:00Z" };
const session = { accessToken: "a", refreshToken: "r", user, extra: "ignored" };

const json = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });

let fetchMock: ReturnType<typeof vi.fn<(input: string, init?: RequestInit) => Promise<Response>>>;

beforeEach(() => {
  resetAuthTransportForTests();
  fetchMock = vi.fn();
  vi.stubGlobal("fetch", fetchMock);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

function sent(index = 0) {
  const [url, init] = fetchMock.mock.calls[index] ?? [];
  return { url, init, body: init?.body ? JSON.parse(String(init.body)) : undefined };
}

describe("auth requests", () => {
  it("logs in with a JSON body and gives the session without extra fields", async () => {
    fetchMock.mockResolvedValue(json(200, session));
    await expect(loginRequest("a@b.c", "pw")).resolves.toEqual({ accessToken: "a", refreshToken: "r", user });
    const { url, init, body } = sent();
    expect(url).toBe("https://api.test/auth/login");
    expect(init?.method).toBe("POST");
    expect(init?.headers).toEqual({ "Content-Type": "application/json", "X-Client": "zuvo-desktop" });
    expect(init?.credentials).toBeUndefined(); // desktop: no cookies
    expect(body).toEqual({ email: "a@b.c", password: "pw" });
  });

  it("sends the name with a registration only when given", async () => {
    fetchMock.mockImplementation(async () => json(201, session));
    await registerRequest("a@b.c", "long-password");
    await registerRequest("a@b.c", "long-password", "Ann");
    expect(sent(0).body).toEqual({ email: "a@b.c", password: "long-password" });
    expect(sent(1).body).toEqual({ email: "a@b.c", password: "long-password", name: "Ann" });
  });

  it("sends the refresh token, or an empty body without one", async () => {
    fetchMock.mockImplementation(async () => json(200, session));
    await refreshRequest("r-1");
    await refreshRequest(null);
    expect(sent(0).body).toEqual({ refreshToken: "r-1" });
    expect(sent(1).body).toEqual({});
    expect(sent(0).init?.signal).toBeInstanceOf(AbortSignal);
  });

  it("rejects with the service's message and the status", async () => {
    fetchMock.mockResolvedValue(json(401, { message: "Invalid credentials" }));
    await expect(loginRequest("a@b.c", "bad")).rejects.toMatchObject({
      message: "Invalid credentials",
      status: 401,
    });
  });

  it("treats a success without tokens as a failure", async () => {
    fetchMock.mockResolvedValue(json(200, { ok: true }));
    await expect(loginRequest("a@b.c", "pw")).rejects.toBeInstanceOf(Error);
  });

  it("signs out with the access token and keep-alive", async () => {
    fetchMock.mockResolvedValue(new Response(null, { status: 204 }));
    await logoutRequest("a-1", "r-1");
    const { url, init, body } = sent();
    expect(url).toBe("https://api.test/auth/logout");
    expect(init?.keepalive).toBe(true);
    expect((init?.headers as Record<string, string>).Authorization).toBe("Bearer a-1");
    expect(body).toEqual({ refreshToken: "r-1" });
  });

  it("reads the current user with a 10 s time-out", async () => {
    vi.useFakeTimers();
    fetchMock.mockImplementation(
      (_url, init) =>
        new Promise((_resolve, reject) => {
          init?.signal?.addEventListener("abort", () => reject(init.signal?.reason));
        }),
    );
    const reading = getMeRequest("a-1");
    const outcome = expect(reading).rejects.toMatchObject({ name: "TimeoutError" });
    await vi.advanceTimersByTimeAsync(GET_ME_TIMEOUT_MS);
    await outcome;
    expect(sent().init?.method).toBe("GET");
    expect((sent().init?.headers as Record<string, string>).Authorization).toBe("Bearer a-1");
  });

  it.each([
    ["sign-in", () => loginRequest("a@b.c", "pw")],
    ["registration", () => registerRequest("a@b.c", "long-password")],
    ["refresh", () => refreshRequest("r-1")],
    ["sign-out", () => logoutRequest("a-1", "r-1")],
    ["current user", () => getMeRequest("a-1")],
    ["added e-mail", () => addEmailRequest("a-1", "new@b.c")],
    [
      "sign-in completion poll",
      () => fetchWithCookies("/auth/poll", { headers: { Accept: "application/json" } }),
    ],
  ])("the %s request names the desktop client", async (_label, request) => {
    fetchMock.mockImplementation(async () => json(200, session));
    await request().catch(() => undefined);
    const headers = new Headers(sent().init?.headers);
    expect(headers.get("X-Client")).toBe("zuvo-desktop");
  });

  it("gives the fields of an added e-mail", async () => {
    fetchMock.mockResolvedValue(json(200, { email: "new@b.c" }));
    await expect(addEmailRequest("a-1", "new@b.c")).resolves.toEqual({ email: "new@b.c" });
    expect(sent().url).toBe("https://api.test/auth/email");
  });
});

describe("readAuthError", () => {
  it.each([
    [json(400, { message: "Email is required" }), "Email is required"],
    [
      json(400, { message: ["email must be an email", "password too short"] }),
      "email must be an email, password too short",
    ],
    [json(403, { error: "Forbidden" }), "Forbidden"],
    [json(404, { other: 1 }), "Request failed: 404"],
    [new Response("<html>Internal Server Error</html>", { status: 500 }), "Request failed: 500"],
  ])("%#: %s", async (response, message) => {
    const error = await readAuthError(response);
    expect(error.message).toBe(message);
    expect(error.status).toBe(response.status);
  });
});
