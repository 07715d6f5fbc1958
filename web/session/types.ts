/** The signed-in user as the service sends it; further fields are carried through unchanged. */
export interface User {
  id: string;
  /** May be empty, or a placeholder for accounts created through Apple. */
  email: string;
  name?: string;
  /** "ADMIN", "GUEST", or any other value the service sends. */
  role: string;
  /** ISO 8601 date-time. */
  createdAt: string;
  [field: string]: unknown;
}

/** Answer of every sign-in, registration, refresh and sign-in completion request. */
export interface AuthResponse {
  accessToken: string;
  refreshToken: string;
  user: User;
}

export function isUser(value: unknown): value is User {
  if (typeof value !== "object" || value === null) return false;
  const v = value as Record<string, unknown>;
  return typeof v.id === "string" && (v.email === undefined || typeof v.email === "string");
}

export function isAuthResponse(value: unknown): value is AuthResponse {
  if (typeof value !== "object" || value === null) return false;
  const v = value as Record<string, unknown>;
  return typeof v.accessToken === "string" && typeof v.refreshToken === "string" && isUser(v.user);
}
