// The announcement dialog. Its Markdown comes from the service and is not trusted: raw HTML is
// dropped, only a few text elements render, and links open outside only when they are http(s).
import { X } from "lucide-react";
import type { MouseEvent, ReactNode } from "react";
import Markdown, { type Components } from "react-markdown";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { httpUrl } from "../../shell/opener";
import type { Announcement, AnnouncementType } from "./types";

export const ANNOUNCEMENT_ELEMENTS = ["p", "ul", "ol", "li", "strong", "em", "code", "a"];

const ACCENTS: Record<AnnouncementType, { colour: string; badge: string }> = {
  announcement: { colour: "#f5b942", badge: "bg-amber-500/15 text-amber-300 ring-amber-500/40" },
  maintenance: { colour: "#fb923c", badge: "bg-orange-500/15 text-orange-300 ring-orange-500/40" },
  update_available: { colour: "#f5b942", badge: "bg-amber-500/15 text-amber-300 ring-amber-500/40" },
  update_required: { colour: "#f87171", badge: "bg-red-500/15 text-red-300 ring-red-500/40" },
};

export interface AnnouncementDialogProps {
  announcement: Announcement;
  onClose: () => void;
  openUrl: (url: string) => Promise<void>;
}

function open(openUrl: (url: string) => Promise<void>, url: string): void {
  openUrl(url).catch(() => {
    // A refused link leaves the dialog as it is.
  });
}

function markdownComponents(openUrl: (url: string) => Promise<void>): Components {
  return {
    a: ({ href, children }) => {
      const target = httpUrl(href);
      if (target === null) return <span>{children}</span>;
      return (
        <a
          href={target}
          target="_blank"
          rel="noopener noreferrer"
          className="text-amber-300 underline"
          onClick={(event: MouseEvent) => {
            event.preventDefault();
            open(openUrl, target);
          }}
        >
          {children}
        </a>
      );
    },
  };
}

function Badge({ icon, className }: { icon: string | undefined; className: string }): ReactNode {
  if (!icon) return null;
  const image = httpUrl(icon);
  return (
    <div className={`flex h-12 w-12 items-center justify-center rounded-full ring-1 ${className}`}>
      {image ? (
        <img src={image} alt="" className="h-7 w-7 rounded-full" referrerPolicy="no-referrer" />
      ) : (
        <span className="text-2xl leading-none">{icon}</span>
      )}
    </div>
  );
}

export function AnnouncementDialog({ announcement, onClose, openUrl }: AnnouncementDialogProps) {
  const t = useT();
  const accent = ACCENTS[announcement.type];
  const close = () => {
    if (announcement.dismissible) onClose();
  };
  const onCta = () => {
    if (announcement.ctaUrl) open(openUrl, announcement.ctaUrl);
    onClose();
  };
  const title = announcement.title ?? t("system.update.available");
  return (
    <Modal
      open
      onClose={close}
      title={title}
      header={null}
      size="custom"
      zIndexClassName="z-[80]"
      testId="announcement-dialog"
      panelClassName="w-[440px] max-w-[92vw]"
      panelStyle={{ maxHeight: "85vh" }}
    >
      <div className="flex flex-col gap-3 p-5">
        <div className="flex items-start justify-between">
          <Badge icon={announcement.icon} className={accent.badge} />
          {announcement.dismissible ? (
            <button
              type="button"
              onClick={onClose}
              aria-label={t("system.dismiss")}
              title={t("system.dismiss")}
              className="ml-auto rounded p-1 text-stone-400 hover:bg-stone-800 hover:text-stone-100"
            >
              <X size={16} aria-hidden="true" />
            </button>
          ) : null}
        </div>
        <p
          aria-hidden="true"
          data-testid="announcement-title"
          className="text-lg font-semibold"
          style={{ color: announcement.accentColor ?? accent.colour }}
        >
          {title}
        </p>
        {announcement.subtitle ? <p className="text-sm text-stone-300">{announcement.subtitle}</p> : null}
        {announcement.bodyMarkdown ? (
          <div
            data-testid="announcement-body"
            className="space-y-2 text-sm text-stone-300 [&_code]:rounded [&_code]:bg-stone-800 [&_code]:px-1 [&_ol]:list-decimal [&_ol]:pl-5 [&_ul]:list-disc [&_ul]:pl-5"
          >
            <Markdown
              skipHtml
              allowedElements={ANNOUNCEMENT_ELEMENTS}
              unwrapDisallowed
              urlTransform={(url) => httpUrl(url) ?? ""}
              components={markdownComponents(openUrl)}
            >
              {announcement.bodyMarkdown}
            </Markdown>
          </div>
        ) : null}
        <div className="mt-2 flex items-center justify-end gap-2">
          {announcement.dismissible && announcement.secondaryLabel ? (
            <button
              type="button"
              onClick={onClose}
              className="rounded-md px-3 py-1.5 text-sm text-stone-400 hover:text-stone-200"
            >
              {announcement.secondaryLabel}
            </button>
          ) : null}
          {announcement.ctaLabel ? (
            <button
              type="button"
              onClick={onCta}
              className="rounded-md bg-amber-500 px-4 py-1.5 text-sm font-semibold text-black hover:bg-amber-400"
            >
              {announcement.ctaLabel}
            </button>
          ) : null}
        </div>
      </div>
    </Modal>
  );
}
