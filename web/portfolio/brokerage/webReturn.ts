// The web build's return from the broker's page: the address fragment carries the outcome, which
// is kept for the store, handed to the window that opened this one (same origin only) and
// announced here; a message of that kind from the same origin is announced the same way.
import { parseBrokerageCallback } from "../brokerageCallback";
import { CALLBACK_EVENT, JUST_CONNECTED_KEY, outcomeOf } from "./store";

export const RETURN_MESSAGE_TYPE = "brokerage-connected";

/** Handles a return address; true when the address was one. */
export function completeBrokerageReturn(win: Window): boolean {
  if (!win.location.hash.includes("brokerage-callback")) return false;
  const outcome = parseBrokerageCallback(win.location.href);
  try {
    win.sessionStorage.setItem(JUST_CONNECTED_KEY, outcome.status);
  } catch {
    // Storage may be refused; the event below still carries the outcome.
  }
  const origin = win.location.origin;
  const opener = win.opener as Window | null;
  if (opener && opener !== win) {
    try {
      // The target origin keeps the outcome from reaching a page of any other origin.
      opener.postMessage({ type: RETURN_MESSAGE_TYPE, outcome }, origin);
      win.close();
    } catch {
      // A closed or foreign opener: this window simply stays.
    }
  }
  win.dispatchEvent(new CustomEvent(CALLBACK_EVENT, { detail: outcome }));
  win.history.replaceState(null, "", "/");
  return true;
}

/** Turns same-origin return messages into the callback event; returns the remover. */
export function listenBrokerageMessages(win: Window): () => void {
  const onMessage = (event: MessageEvent) => {
    if (event.origin !== win.location.origin) return;
    const data = event.data as { type?: unknown; outcome?: unknown } | null;
    if (!data || data.type !== RETURN_MESSAGE_TYPE) return;
    win.dispatchEvent(new CustomEvent(CALLBACK_EVENT, { detail: outcomeOf(data.outcome) }));
  };
  win.addEventListener("message", onMessage);
  return () => win.removeEventListener("message", onMessage);
}
