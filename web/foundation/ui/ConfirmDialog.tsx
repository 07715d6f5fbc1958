import { Modal } from "./Modal";

export interface ConfirmDialogProps {
  open: boolean;
  title: string;
  message: string;
  /** Translated by the caller. */
  confirmLabel?: string;
  cancelLabel?: string;
  /** Shows the confirm button in red. */
  destructive?: boolean;
  onConfirm: () => void;
  onCancel: () => void;
}

/** A small dialog asking the user to confirm or cancel; closing it any other way cancels. */
export function ConfirmDialog({
  open,
  title,
  message,
  confirmLabel = "Confirm",
  cancelLabel = "Cancel",
  destructive = false,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  return (
    <Modal open={open} onClose={onCancel} title={title} size="sm">
      <div className="flex flex-col gap-4 p-4">
        <p className="text-sm text-zinc-300">{message}</p>
        <div className="flex justify-end gap-2">
          <button
            type="button"
            onClick={onCancel}
            className="rounded border border-zinc-700 px-3 py-1.5 text-sm text-zinc-200 hover:bg-zinc-800"
          >
            {cancelLabel}
          </button>
          <button
            type="button"
            onClick={onConfirm}
            data-destructive={destructive}
            className={`rounded px-3 py-1.5 text-sm font-medium ${
              destructive
                ? "bg-red-600 text-white hover:bg-red-500"
                : "bg-[#d4a847] text-black hover:bg-[#e0b85a]"
            }`}
          >
            {confirmLabel}
          </button>
        </div>
      </div>
    </Modal>
  );
}
