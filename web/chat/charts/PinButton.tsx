// Pins a chart of an answer to the dashboard, or unpins it.
import { Pin, PinOff } from "lucide-react";
import { useEffect, useState, useSyncExternalStore } from "react";
import { emitAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { type ChartPins, useChartPinsStore } from "./pins";
import { type PinKind, pinKindOf } from "./transforms";

/** How long the button shows that a pin was just made. */
export const PINNED_FLASH_MS = 1800;

export interface PinButtonProps {
  sourceMessageId: string;
  sourceToolName?: string;
  payload: unknown;
  title: string;
  messageRole: "user" | "assistant";
  kind?: PinKind;
}

const never = () => () => {};

function useMatched(pins: ChartPins | null, messageId: string, toolName: string | null): boolean {
  return useSyncExternalStore(pins ? pins.subscribe : never, () =>
    pins ? pins.match(messageId, toolName) : false,
  );
}

export function PinButton({
  sourceMessageId,
  sourceToolName,
  payload,
  title,
  messageRole,
  kind,
}: PinButtonProps) {
  const t = useT();
  const pins = useChartPinsStore((s) => s.pins);
  const toolName = sourceToolName ?? null;
  const matched = useMatched(pins, sourceMessageId, toolName);
  const [flash, setFlash] = useState(false);
  useEffect(() => {
    if (!flash) return;
    const timer = setTimeout(() => setFlash(false), PINNED_FLASH_MS);
    return () => clearTimeout(timer);
  }, [flash]);
  if (!pins || messageRole !== "assistant") return null;

  const onClick = () => {
    if (matched) {
      pins.remove(sourceMessageId, toolName);
      setFlash(false);
      emitAppEvent("zuvo:toast", { kind: "info", message: t("chatCharts.pin.unpinned", { title }) });
      return;
    }
    const accepted = pins.add({
      title,
      kind: kind ?? pinKindOf(payload),
      payload,
      sourceMessageId,
      sourceToolName: toolName,
    });
    if (!accepted) return;
    setFlash(true);
    emitAppEvent("zuvo:toast", { kind: "success", message: t("chatCharts.pin.pinned", { title }) });
  };

  return (
    <button
      type="button"
      data-testid="pin-button"
      data-pinned={flash ? "true" : "false"}
      title={t(matched ? "chatCharts.pin.unpinTitle" : "chatCharts.pin.pinTitle")}
      className={`flex items-center gap-1 rounded px-1.5 py-0.5 text-[10.5px] hover:bg-white/5 ${flash ? "text-amber-300" : "text-stone-400"}`}
      onClick={onClick}
    >
      {matched ? <PinOff size={11} aria-hidden="true" /> : <Pin size={11} aria-hidden="true" />}
      {t(matched ? "chatCharts.pin.unpin" : "chatCharts.pin.pin")}
    </button>
  );
}
