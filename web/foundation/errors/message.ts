/**
 * The text a failure carries: an error's own message or a thrown string, else the fallback
 * (by default whatever the value prints as), so an empty message never reaches the user.
 */
export function errorMessage(error: unknown, fallback: string = String(error)): string {
  if (error instanceof Error && error.message) return error.message;
  if (typeof error === "string" && error) return error;
  return fallback;
}
