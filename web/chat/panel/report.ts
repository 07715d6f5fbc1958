// The report button's call: the event goes straight to the service's analytics path, without the
// session header, and its failures are ignored.
import { IS_NATIVE_SHELL } from "../../foundation/platform";
import { API_BASE_URL, X_CLIENT } from "../../session/api";
import { fetch as shellFetch } from "../../shell/http";

export const REPORT_PATH = "/analytics/event";

export async function reportMessage(messageId: string): Promise<void> {
  const send = IS_NATIVE_SHELL ? shellFetch : globalThis.fetch.bind(globalThis);
  try {
    await send(`${API_BASE_URL}${REPORT_PATH}`, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Client": X_CLIENT },
      body: JSON.stringify({ event: "ai_content_reported", metadata: { messageId } }),
    });
  } catch {
    // A lost report is not worth bothering the user about.
  }
}
