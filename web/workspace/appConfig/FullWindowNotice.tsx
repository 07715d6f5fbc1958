// The full-window notice: a forced update or a hero announcement over the whole window. One that
// is not dismissible cannot be left: Escape and backdrop clicks are swallowed.
import { Download, Globe, Loader2, Rocket, Sparkles, Wrench } from "lucide-react";
import { useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { MAKER_SITE_URL } from "../../session/auth/fields";
import type { ForceUpdateNotice } from "./types";
import type { UpdateActionResult } from "./updateAction";

/** What the notice shows: a forced update's fields, or an announcement's with its body as plain text. */
export interface FullWindowContent
  extends Pick<
    ForceUpdateNotice,
    "title" | "illustration" | "ctaLabel" | "ctaUrl" | "secondaryLabel" | "dismissible"
  > {
  subtitle?: string;
  /** Shown as plain text with its line breaks. */
  body?: string;
}

export interface FullWindowNoticeProps {
  content: FullWindowContent;
  onClose: () => void;
  runUpdate: (ctaUrl: string | undefined) => Promise<UpdateActionResult>;
  onCtaResult?: (result: UpdateActionResult) => void;
}

const ILLUSTRATIONS = { rocket: Rocket, wrench: Wrench, globe: Globe, sparkles: Sparkles } as const;

const SITE_LABEL = MAKER_SITE_URL.replace(/^https?:\/\//, "");

export function FullWindowNotice({ content, onClose, runUpdate, onCtaResult }: FullWindowNoticeProps) {
  const t = useT();
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);
  // The state update lands after the click; a second press in the same tick must see busy too.
  const busyRef = useRef(false);
  const close = () => {
    if (content.dismissible) onClose();
  };
  const Art = ILLUSTRATIONS[content.illustration];
  const showFallback = failed || content.ctaUrl === undefined;

  const onCta = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    const result = await runUpdate(content.ctaUrl);
    onCtaResult?.(result);
    busyRef.current = false;
    setBusy(false);
    if (result === "failed") setFailed(true);
    else if (content.dismissible) onClose();
  };

  return (
    <Modal
      open
      onClose={close}
      title={content.title}
      header={null}
      size="custom"
      zIndexClassName="z-[90]"
      testId="full-window-notice"
      panelClassName="h-full w-full rounded-none border-0"
    >
      <div className="flex h-full flex-col items-center justify-center gap-4 px-6 py-10 text-center">
        <Art size={56} className="text-amber-400" aria-hidden="true" />
        <p aria-hidden="true" className="text-2xl font-semibold">
          {content.title}
        </p>
        {content.subtitle ? <p className="max-w-md text-sm text-stone-300">{content.subtitle}</p> : null}
        {content.body ? (
          <p className="max-w-md whitespace-pre-line text-sm text-stone-400">{content.body}</p>
        ) : null}
        {showFallback ? (
          <p data-testid="manual-update" className="flex items-center gap-2 text-sm text-stone-300">
            <Download size={16} aria-hidden="true" />
            <span>
              {t("system.update.manualBefore")} <strong>{SITE_LABEL}</strong> {t("system.update.manualAfter")}
            </span>
          </p>
        ) : (
          <button
            type="button"
            onClick={() => void onCta()}
            aria-busy={busy}
            className="flex items-center gap-2 rounded-md bg-amber-500 px-5 py-2 text-sm font-semibold text-black hover:bg-amber-400"
          >
            {busy ? <Loader2 size={14} className="animate-spin" aria-hidden="true" /> : null}
            {busy ? t("system.update.checking") : (content.ctaLabel ?? t("system.update.cta"))}
          </button>
        )}
        {content.dismissible && content.secondaryLabel ? (
          <button type="button" onClick={onClose} className="text-sm text-stone-400 hover:text-stone-200">
            {content.secondaryLabel}
          </button>
        ) : null}
      </div>
    </Modal>
  );
}
