// The stand-in's authentication endpoints as plain functions of (request) → answer, over AuthData,
// so they can be tested without a server. `auth.ts` mounts them on the router; scripted refusals
// (429, 500, stalls) come from the stand-in's control endpoints, which answer before any route.
import { type AuthData, publicUser, verifyPassword } from "./authData";

export interface AuthRequest {
  body: unknown;
  /** The `Authorization` header, if any. */
  authorization?: string | undefined;
}

export interface AuthAnswer {
  status: number;
  body?: unknown;
}

const MIN_PASSWORD = 8;

function field(body: unknown, name: string): string | undefined {
  if (typeof body !== "object" || body === null) return undefined;
  const value = (body as Record<string, unknown>)[name];
  return typeof value === "string" ? value : undefined;
}

const fail = (status: number, message: string): AuthAnswer => ({
  status,
  body: { message, statusCode: status },
});

function bearer(authorization: string | undefined): string | undefined {
  const match = /^Bearer (.+)$/.exec(authorization ?? "");
  return match?.[1];
}

export class AuthService {
  constructor(readonly data: AuthData) {}

  handle(path: string, request: AuthRequest): AuthAnswer {
    switch (path) {
      case "/auth/login":
        return this.login(request);
      case "/auth/register":
        return this.register(request);
      case "/auth/refresh":
        return this.refresh(request);
      case "/auth/logout":
        return this.logout(request);
      case "/auth/forgot-password":
        return this.forgotPassword(request);
      case "/auth/email":
        return this.addEmail(request);
      case "/auth/me":
        return this.me(request);
      default:
        return fail(404, "Not found");
    }
  }

  private login({ body }: AuthRequest): AuthAnswer {
    const email = field(body, "email");
    const password = field(body, "password");
    if (!email || !password) return fail(400, "Email and password are required");
    const user = this.data.findByEmail(email);
    if (!user || !verifyPassword(password, user.passwordHash)) return fail(401, "Invalid credentials");
    return { status: 200, body: this.data.issueSession(user) };
  }

  private register({ body }: AuthRequest): AuthAnswer {
    const email = field(body, "email")?.trim();
    const password = field(body, "password");
    const name = field(body, "name")?.trim();
    if (!email?.includes("@")) return fail(400, "A valid email is required");
    if (!password || password.length < MIN_PASSWORD)
      return fail(400, "Password must be at least 8 characters");
    if (this.data.findByEmail(email)) return fail(409, "Email already registered");
    const user = this.data.createUser(email, password, name || undefined);
    return { status: 201, body: this.data.issueSession(user) };
  }

  private refresh({ body }: AuthRequest): AuthAnswer {
    const token = field(body, "refreshToken");
    if (!token) return fail(401, "Refresh token required");
    const session = this.data.rotate(token);
    if (!session) return fail(401, "Invalid refresh token");
    return { status: 200, body: session };
  }

  private logout({ body, authorization }: AuthRequest): AuthAnswer {
    this.data.revoke(field(body, "refreshToken"), bearer(authorization));
    return { status: 204 };
  }

  private forgotPassword({ body }: AuthRequest): AuthAnswer {
    const email = field(body, "email");
    if (!email?.includes("@")) return fail(400, "A valid email is required");
    // The same answer whether or not the address has an account.
    return { status: 200, body: { ok: true } };
  }

  private addEmail({ body, authorization }: AuthRequest): AuthAnswer {
    const token = bearer(authorization);
    const user = token ? this.data.userForAccessToken(token) : undefined;
    if (!user) return fail(401, "Unauthorized");
    const email = field(body, "email")?.trim();
    if (!email?.includes("@")) return fail(400, "A valid email is required");
    const owner = this.data.findByEmail(email);
    if (owner && owner.id !== user.id) return fail(409, "Email already in use");
    const updated = this.data.setEmail(user.id, email);
    return { status: 200, body: updated ? publicUser(updated) : {} };
  }

  private me({ authorization }: AuthRequest): AuthAnswer {
    const token = bearer(authorization);
    const user = token ? this.data.userForAccessToken(token) : undefined;
    if (!user) return fail(401, "Unauthorized");
    return { status: 200, body: publicUser(user) };
  }
}
