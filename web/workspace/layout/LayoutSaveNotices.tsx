// Tells the user, once per change, that the tab layout could not be restored or saved.
import { useEffect, useRef } from "react";
import { emitAppEvent } from "../../foundation/events";
import { translate } from "../../foundation/i18n";
import type { ToastEvent } from "../toasts/ToastHost";
import { type LayoutSaveIssue, useLayoutStore } from "./useLayoutStore";

export const LAYOUT_NOTICE_TTL_MS = 10_000;

export function LayoutSaveNotices() {
  const issue = useLayoutStore((state) => state.layoutSaveIssue);
  const announced = useRef<LayoutSaveIssue>(null);

  useEffect(() => {
    if (issue === null || issue === announced.current) return;
    announced.current = issue;
    const toast: ToastEvent = {
      kind: "warn",
      ttl: LAYOUT_NOTICE_TTL_MS,
      message: translate(issue === "kept" ? "layoutSave.kept" : "layoutSave.partial"),
    };
    emitAppEvent("zuvo:toast", toast);
  }, [issue]);

  return null;
}
