// Tells the user, once per reason, that the session is kept in memory only and why.
import { useEffect, useRef } from "react";
import { type AppEventMap, emitAppEvent } from "../foundation/events";
import { translate } from "../foundation/i18n";
import type { TranslationKey } from "../foundation/i18n/dictionaries";
import { type SessionKeepReason, selectSessionKeepReason, useSessionKeepingStore } from "./sessionKeeping";

export const SESSION_KEEPING_TTL_MS = 10_000;

const TEXT: Record<SessionKeepReason, TranslationKey> = {
  keyringSilent: "sessionKeeping.keyringSilent",
  noKeyring: "sessionKeeping.noKeyring",
  keyringRefused: "sessionKeeping.keyringRefused",
  noDataFolder: "sessionKeeping.noDataFolder",
};

export function SessionKeepingNotices() {
  const reason = useSessionKeepingStore(selectSessionKeepReason);
  const announced = useRef<SessionKeepReason | null>(null);

  useEffect(() => {
    if (reason === null || reason === announced.current) return;
    announced.current = reason;
    const toast: AppEventMap["zuvo:toast"] = {
      kind: "warn",
      ttl: SESSION_KEEPING_TTL_MS,
      message: translate(TEXT[reason]),
    };
    emitAppEvent("zuvo:toast", toast);
  }, [reason]);

  return null;
}
