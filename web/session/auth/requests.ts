// The raw authentication requests. They run before a session exists, so they bypass ApiClient
// (no refresh-and-replay) and keep their own time-outs, but use the same transport: inside the
// shell the native HTTP commands, in a browser the page's own fetch.
import { IS_WEB_BUILD } from "../../foundation/platform";
import { isNativeShell } from "../../shell/invoke";
import { API_BASE_URL } from "../api/config";
import { X_CLIENT } from "../api/transport";
import { type AuthResponse, isAuthResponse, isUser, type User } from "../types";

export const REFRESH_TIMEOUT_MS = 15_000;
export const GET_ME_TIMEOUT_MS = 10_000;
export const ATTRIBUTION_TIMEOUT_MS = 10_000;

type FetchFn = (input: string, init?: RequestInit) => Promise<Response>;

let resolvedFetch: FetchFn | null = null;

/** The transport, decided once: only a finished resolution is cached. */
export async function getAuthFetch(): Promise<FetchFn> {
  if (resolvedFetch) return resolvedFetch;
  let chosen: FetchFn = (input, init) => fetch(input, init);
  if (!IS_WEB_BUILD && isNativeShell()) {
    try {
      const http = await import("../../shell/http");
      chosen = http.fetch;
    } catch {
      // The page's own fetch stays in place.
    }
  }
  resolvedFetch = chosen;
  return chosen;
}

/** A non-success answer of an auth request. */
export class AuthRequestError extends Error {
  override name = "AuthRequestError";
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
  }
}

function bodyText(value: unknown): string | null {
  if (typeof value === "string" && value.trim() !== "") return value;
  if (Array.isArray(value)) {
    const parts = value.filter((v): v is string => typeof v === "string" && v !== "");
    if (parts.length > 0) return parts.join(", ");
  }
  return null;
}

/** The error of a failed answer: the body's `message`, else its `error`, else the status. */
export async function readAuthError(response: Response): Promise<AuthRequestError> {
  let message: string | null = null;
  try {
    const body: unknown = await response.json();
    if (typeof body === "object" && body !== null) {
      const b = body as Record<string, unknown>;
      message = bodyText(b.message) ?? bodyText(b.error);
    }
  } catch {
    // Not JSON: the status text below.
  }
  return new AuthRequestError(message ?? `Request failed: ${response.status}`, response.status);
}

interface SendOptions {
  method: "GET" | "POST" | "DELETE";
  body?: unknown;
  accessToken?: string | null;
  withCookies?: boolean;
  timeoutMs?: number;
  keepalive?: boolean;
}

async function send(path: string, options: SendOptions): Promise<Response> {
  const doFetch = await getAuthFetch();
  const headers: Record<string, string> = {};
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.accessToken) headers.Authorization = `Bearer ${options.accessToken}`;
  headers["X-Client"] = X_CLIENT;
  const init: RequestInit = { method: options.method, headers };
  if (options.body !== undefined) init.body = JSON.stringify(options.body);
  if (options.withCookies && IS_WEB_BUILD) init.credentials = "include";
  if (options.keepalive) init.keepalive = true;
  if (options.timeoutMs === undefined) return doFetch(`${API_BASE_URL}${path}`, init);
  const controller = new AbortController();
  const timer = setTimeout(
    () => controller.abort(new DOMException(`${path} timeout`, "TimeoutError")),
    options.timeoutMs,
  );
  init.signal = controller.signal;
  try {
    return await doFetch(`${API_BASE_URL}${path}`, init);
  } finally {
    clearTimeout(timer);
  }
}

async function expectOk(response: Response): Promise<void> {
  if (!response.ok) throw await readAuthError(response);
}

async function authResponse(response: Response): Promise<AuthResponse> {
  await expectOk(response);
  const body: unknown = await response.json();
  // A success without a usable session is no sign-in (shown as the generic error).
  if (!isAuthResponse(body)) throw new Error();
  return { accessToken: body.accessToken, refreshToken: body.refreshToken, user: body.user };
}

export async function loginRequest(email: string, password: string): Promise<AuthResponse> {
  return authResponse(
    await send("/auth/login", { method: "POST", body: { email, password }, withCookies: true }),
  );
}

export async function registerRequest(email: string, password: string, name?: string): Promise<AuthResponse> {
  const body: Record<string, string> = { email, password };
  if (name) body.name = name;
  return authResponse(await send("/auth/register", { method: "POST", body, withCookies: true }));
}

export async function refreshRequest(refreshToken: string | null): Promise<AuthResponse> {
  const body = refreshToken ? { refreshToken } : {};
  return authResponse(
    await send("/auth/refresh", { method: "POST", body, withCookies: true, timeoutMs: REFRESH_TIMEOUT_MS }),
  );
}

/** The answer is ignored; the request may outlive the page. */
export async function logoutRequest(accessToken: string, refreshToken: string): Promise<void> {
  await send("/auth/logout", {
    method: "POST",
    body: { refreshToken },
    accessToken,
    withCookies: true,
    keepalive: true,
  });
}

export async function forgotPasswordRequest(email: string): Promise<void> {
  const response = await send("/auth/forgot-password", { method: "POST", body: { email } });
  await expectOk(response);
  await response.json().catch(() => undefined);
}

/** User fields to merge into the signed-in user. */
export async function addEmailRequest(accessToken: string, email: string): Promise<Partial<User>> {
  const response = await send("/auth/email", { method: "POST", body: { email }, accessToken });
  await expectOk(response);
  const body: unknown = await response.json();
  return typeof body === "object" && body !== null ? (body as Partial<User>) : {};
}

export async function deleteAccountRequest(accessToken: string): Promise<void> {
  await expectOk(await send("/users/me", { method: "DELETE", accessToken }));
}

export async function getMeRequest(accessToken: string): Promise<User> {
  const response = await send("/auth/me", { method: "GET", accessToken, timeoutMs: GET_ME_TIMEOUT_MS });
  await expectOk(response);
  const body: unknown = await response.json();
  if (!isUser(body)) throw new Error();
  return body;
}

/** The sign-up attribution report; true when the service took it. */
export async function signupAttributionRequest(accessToken: string, record: unknown): Promise<boolean> {
  const response = await send("/attribution/signup", {
    method: "POST",
    body: record,
    accessToken,
    timeoutMs: ATTRIBUTION_TIMEOUT_MS,
  });
  return response.ok;
}

/** Any request with the sign-in cookies, for the sign-in completion polls; the raw response. */
export async function fetchWithCookies(path: string, init: RequestInit = {}): Promise<Response> {
  const doFetch = await getAuthFetch();
  const headers = new Headers(init.headers);
  if (!headers.has("X-Client")) headers.set("X-Client", X_CLIENT);
  const withClient: RequestInit = { ...init, headers };
  return doFetch(
    `${API_BASE_URL}${path}`,
    IS_WEB_BUILD ? { ...withClient, credentials: "include" } : withClient,
  );
}

/** Forgets the transport decision (tests). */
export function resetAuthTransportForTests(): void {
  resolvedFetch = null;
}
