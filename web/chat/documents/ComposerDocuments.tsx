// The document pieces of the composer: the "Recent docs" chooser, the checking and error notices,
// the pending chips, and the file picker.
import { FileImage, FileText, Loader2, Paperclip, TriangleAlert, X } from "lucide-react";
import { type ChangeEvent, type KeyboardEvent, useEffect, useRef } from "react";
import { type TranslateFn, useLocaleStore, useT } from "../../foundation/i18n";
import { useChatStore } from "../index";
import { selectActiveTab } from "../store";
import type { ChatTab, PendingAttachment } from "../types";
import {
  ATTACHMENT_ACCEPT,
  type ChatAttachment,
  FILE_TOO_LARGE,
  isUsable,
  UNSUPPORTED_FILE,
  validateAttachmentFile,
} from "./records";

const store = () => useChatStore.getState();

/** A file's refusal in the user's language. */
export function fileRefusalText(t: TranslateFn, file: File, message: string): string {
  const text =
    message === UNSUPPORTED_FILE
      ? t("chat.documents.unsupported")
      : message === FILE_TOO_LARGE
        ? t("chat.documents.tooLarge")
        : message;
  return t("chat.documents.fileError", { file: file.name, message: text });
}

/** The files of a drop that may be attached; the others are left out without a word. */
export const attachableFiles = (files: readonly File[]): File[] =>
  files.filter((file) => validateAttachmentFile(file) === null);

function statusText(t: TranslateFn, doc: ChatAttachment, now: number): string {
  if (Date.parse(doc.expiresAt) <= now) return t("chat.documents.expired");
  if (doc.status === "PROCESSING") return t("chat.documents.processing");
  if (doc.status === "FAILED") return t("chat.documents.failed");
  return t("chat.documents.ready");
}

function RecentChooser({ tab, onClose }: { tab: ChatTab; onClose: () => void }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const chooser = tab.recentDocuments;
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    panel.current?.focus();
  }, []);
  if (chooser.kind === "closed") return null;
  const now = Date.now();
  const onKeyDown = (event: KeyboardEvent) => {
    if (event.key !== "Escape") return;
    event.stopPropagation();
    onClose();
  };
  const failed = chooser.kind === "error" || (chooser.kind === "loaded" && chooser.error);
  return (
    <div
      ref={panel}
      role="dialog"
      aria-label={t("chat.documents.recent")}
      tabIndex={-1}
      onKeyDown={onKeyDown}
      className="flex max-h-64 flex-col gap-1.5 overflow-y-auto rounded border border-stone-700 bg-stone-900 p-2 text-[11px] text-stone-200"
    >
      <div className="flex items-center gap-1">
        <span className="flex-1 font-semibold">{t("chat.documents.recent")}</span>
        <button
          type="button"
          aria-label={t("chat.documents.closeRecent")}
          className="text-stone-500 hover:text-stone-200"
          onClick={onClose}
        >
          <X size={11} aria-hidden="true" />
        </button>
      </div>
      <p className="text-stone-400">{t("chat.documents.note")}</p>
      {chooser.kind === "loading" ? <p>{t("chat.documents.loading")}</p> : null}
      {failed ? (
        <p role="alert" className="flex items-center gap-2 text-rose-300">
          {t("chat.documents.unavailable")}
          {chooser.kind === "error" ? (
            <button type="button" className="underline" onClick={() => store().openRecentDocuments()}>
              {t("chat.documents.retry")}
            </button>
          ) : null}
        </p>
      ) : null}
      {chooser.kind === "loaded" && chooser.rows.length === 0 ? <p>{t("chat.documents.none")}</p> : null}
      {chooser.kind === "loaded" ? (
        <ul className="flex flex-col gap-1">
          {chooser.rows.map((row) => {
            const pending = tab.pendingAttachments.some((d) => d.id === row.id);
            const selecting = chooser.selecting === row.id;
            const enabled = isUsable(row, now) && !pending && chooser.selecting === null;
            return (
              <li key={row.id} data-testid="recent-doc" className="flex items-center gap-2">
                <span className="min-w-0 flex-1">
                  <span className="block truncate">{row.filename}</span>
                  <span className="text-stone-500">
                    {statusText(t, row, now)}
                    {" · "}
                    {t("chat.documents.expires")} {new Date(row.expiresAt).toLocaleString(locale)}
                  </span>
                </span>
                <button
                  type="button"
                  disabled={!enabled}
                  className="rounded border border-stone-700 px-1.5 py-0.5 hover:bg-white/5 disabled:opacity-50"
                  onClick={() => store().selectRecentDocument(row.id)}
                >
                  {selecting
                    ? t("chat.documents.selecting")
                    : pending
                      ? t("chat.documents.selected")
                      : t("chat.documents.select")}
                </button>
              </li>
            );
          })}
        </ul>
      ) : null}
    </div>
  );
}

function DocumentChip({ doc, disabled }: { doc: PendingAttachment; disabled: boolean }) {
  const t = useT();
  const locale = useLocaleStore((s) => s.locale);
  const Icon =
    doc.status === "PROCESSING"
      ? Loader2
      : doc.status === "FAILED"
        ? TriangleAlert
        : doc.mimeType.startsWith("image/")
          ? FileImage
          : FileText;
  const pages = doc.status === "READY" && doc.pageCount !== null && doc.pageCount > 1 ? doc.pageCount : null;
  const title =
    doc.status === "FAILED"
      ? (doc.errorMessage ?? t("chat.documents.failed"))
      : `${doc.filename}${doc.pageCount !== null ? t("chat.documents.pages", { count: String(doc.pageCount) }) : ""}`;
  return (
    <li
      data-testid="document-chip"
      data-status={doc.status}
      title={title}
      className={`flex max-w-full items-center gap-1 rounded border px-1.5 py-0.5 text-[11px] ${
        doc.status === "FAILED" ? "border-rose-800 text-rose-200" : "border-stone-700 text-stone-200"
      } bg-stone-900`}
    >
      <Icon size={11} className={doc.status === "PROCESSING" ? "animate-spin" : ""} aria-hidden="true" />
      <span className="flex min-w-0 flex-col">
        <span className="truncate">{doc.filename}</span>
        {doc.origin === "recent" ? (
          <span className="text-[10px] text-stone-500">
            {t("chat.documents.reused")} {new Date(doc.expiresAt).toLocaleDateString(locale)}
          </span>
        ) : null}
      </span>
      {pages !== null ? (
        <span className="text-stone-500">{t("chat.documents.pageCount", { count: String(pages) })}</span>
      ) : null}
      <button
        type="button"
        aria-label={
          doc.origin === "recent"
            ? t("chat.documents.detach", { file: doc.filename })
            : t("chat.documents.remove", { file: doc.filename })
        }
        disabled={disabled}
        className="text-stone-500 hover:text-stone-200"
        onClick={() => store().removeAttachment(doc.id)}
      >
        <X size={10} aria-hidden="true" />
      </button>
    </li>
  );
}

export interface ComposerDocumentsProps {
  isStreaming: boolean;
  /** The picker's refusal of a file, shown until closed. */
  fileError: string | null;
  onDismissFileError: () => void;
}

/** What stands above the composer's text field for the active tab's documents. */
export function ComposerDocuments({ isStreaming, fileError, onDismissFileError }: ComposerDocumentsProps) {
  const t = useT();
  const tab = useChatStore(selectActiveTab);
  const button = useRef<HTMLButtonElement>(null);
  const checking = tab.checkingDocuments;
  const open = tab.recentDocuments.kind !== "closed";
  const closeChooser = () => {
    store().closeRecentDocuments();
    button.current?.focus();
  };
  const analyzing = tab.pendingAttachments.some((d) => d.status === "PROCESSING");
  return (
    <div className="flex flex-col gap-1">
      <div>
        <button
          ref={button}
          type="button"
          aria-expanded={open}
          disabled={isStreaming || checking}
          className="rounded px-1.5 py-0.5 text-[11px] text-stone-400 hover:bg-white/5 disabled:opacity-50"
          onClick={() => (open ? store().closeRecentDocuments() : store().openRecentDocuments())}
        >
          {t("chat.documents.recent")}
        </button>
      </div>
      {open ? <RecentChooser tab={tab} onClose={closeChooser} /> : null}
      {checking ? (
        // biome-ignore lint/a11y/useSemanticElements: a live announcement, not a form output.
        <p role="status" className="text-[11px] text-sky-200">
          {t("chat.documents.checking")}
        </p>
      ) : null}
      {tab.documentError === "search" ? (
        <p role="alert" className="flex flex-wrap items-center gap-2 text-[11px] text-amber-200">
          {t("chat.documents.searchError")}
          <button type="button" className="underline" onClick={() => store().setUseSearch(false)}>
            {t("chat.documents.turnOffSearch")}
          </button>
        </p>
      ) : null}
      {tab.documentError === "unavailable" ? (
        <p role="alert" className="text-[11px] text-rose-300">
          {t("chat.documents.unavailableError")}
        </p>
      ) : null}
      {tab.documentError === "gate" ? (
        <p role="alert" className="text-[11px] text-amber-200">
          {t("chat.documents.gate")}
        </p>
      ) : null}
      {fileError !== null ? (
        <p role="alert" className="flex items-center gap-2 text-[11px] text-rose-300">
          <span className="flex-1">{fileError}</span>
          <button type="button" aria-label={t("chat.documents.dismiss")} onClick={onDismissFileError}>
            <X size={10} aria-hidden="true" />
          </button>
        </p>
      ) : null}
      {tab.pendingAttachments.length > 0 ? (
        <ul className="flex flex-wrap gap-1" data-testid="document-chips">
          {tab.pendingAttachments.map((doc) => (
            <DocumentChip key={doc.id} doc={doc} disabled={checking} />
          ))}
        </ul>
      ) : null}
      {analyzing ? (
        // biome-ignore lint/a11y/useSemanticElements: a live announcement, not a form output.
        <p role="status" className="text-[11px] text-stone-400">
          {t("chat.documents.analyzing")}
        </p>
      ) : null}
    </div>
  );
}

/** The paperclip: every chosen file is checked first; one refusal attaches nothing. */
export function AttachButton({
  disabled,
  onRefused,
}: {
  disabled: boolean;
  onRefused: (text: string) => void;
}) {
  const t = useT();
  const input = useRef<HTMLInputElement>(null);
  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = "";
    if (files.length === 0) return;
    for (const file of files) {
      const refused = validateAttachmentFile(file);
      if (refused) {
        onRefused(fileRefusalText(t, file, refused));
        return;
      }
    }
    store().attachFiles(files);
  };
  return (
    <>
      <button
        type="button"
        aria-label={t("chat.documents.attach")}
        title={t("chat.documents.attach")}
        disabled={disabled}
        className="flex items-center rounded p-1 text-stone-400 hover:bg-white/5 disabled:opacity-50"
        onClick={() => input.current?.click()}
      >
        <Paperclip size={13} aria-hidden="true" />
      </button>
      <input
        ref={input}
        type="file"
        multiple
        accept={ATTACHMENT_ACCEPT}
        data-testid="chat-file-input"
        className="hidden"
        onChange={onChange}
      />
    </>
  );
}
