// "Open as widget" on a tool step: pins its output to the dashboard, or unpins it again.
import { useSyncExternalStore } from "react";
import { publicToolName } from "../../foundation/errors";
import { emitAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { useChartPinsStore } from "../charts/pins";
import type { ToolStep } from "../types";
import { stepPinOf } from "./stepPin";
import { shortLabel } from "./steps";

const never = () => () => {};

export function StepPinButton({ step }: { step: ToolStep }) {
  const t = useT();
  const pins = useChartPinsStore((s) => s.pins);
  const messageId = step.toolCallId ?? "";
  const pinned = useSyncExternalStore(pins ? pins.subscribe : never, () =>
    pins !== null && messageId !== "" ? pins.match(messageId, step.tool) : false,
  );
  if (!pins) return null;
  const pin = stepPinOf(step.output_preview);
  const title = shortLabel(step) || publicToolName(step.tool);
  if (pinned) {
    return (
      <button
        type="button"
        className="text-sky-300 hover:underline"
        title={t("chat.steps.pin.unpinTitle")}
        onClick={() => {
          pins.remove(messageId, step.tool);
          emitAppEvent("zuvo:toast", { kind: "info", message: t("chat.steps.pin.unpinned", { title }) });
        }}
      >
        {t("chat.steps.pin.unpin")}
      </button>
    );
  }
  return (
    <button
      type="button"
      className="text-sky-300 hover:underline disabled:cursor-not-allowed disabled:text-stone-500 disabled:no-underline"
      disabled={pin === null}
      title={t(pin === null ? "chat.steps.pin.generic" : "chat.steps.pin.openTitle")}
      onClick={() => {
        if (pin === null) return;
        const added = pins.add({ title, ...pin, sourceMessageId: messageId, sourceToolName: step.tool });
        emitAppEvent("zuvo:toast", {
          kind: added ? "success" : "info",
          message: t(added ? "chat.steps.pin.pinned" : "chat.steps.pin.already", { title }),
        });
      }}
    >
      {t("chat.steps.pin.open")}
    </button>
  );
}
