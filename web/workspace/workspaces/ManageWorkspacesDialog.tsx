// The manage dialog: every workspace, renamed in place or deleted after a second, confirming click.
import { useState } from "react";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { WorkspaceIcon } from "./icons";
import { useWorkspaceStore } from "./pageStore";
import type { Workspace } from "./types";

export function ManageWorkspacesDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const t = useT();
  const workspaces = useWorkspaceStore((state) => state.workspaces);
  return (
    <Modal
      open={open}
      onClose={onClose}
      title={t("g8.manageWorkspaces")}
      size="sm"
      testId="manage-workspaces-dialog"
    >
      <ManageList t={t} workspaces={workspaces} />
    </Modal>
  );
}

const SMALL_BUTTON = "rounded px-2 py-0.5 text-xs text-zinc-300 hover:bg-zinc-800";

function ManageList({ t, workspaces }: { t: TranslateFn; workspaces: readonly Workspace[] }) {
  const [renaming, setRenaming] = useState<{ id: string; draft: string } | null>(null);
  const [confirmingDelete, setConfirmingDelete] = useState<string | null>(null);

  if (workspaces.length === 0) {
    return <p className="p-4 text-sm text-zinc-400">{t("g8.noWorkspacesHelp")}</p>;
  }
  const saveName = () => {
    if (!renaming) return;
    useWorkspaceStore.getState().rename(renaming.id, renaming.draft);
    setRenaming(null);
  };

  return (
    <ul className="flex flex-col gap-1 p-3">
      {workspaces.map((ws) => (
        <li
          key={ws.id}
          data-workspace-id={ws.id}
          className="flex items-center gap-2 rounded px-2 py-1 text-sm"
        >
          <WorkspaceIcon icon={ws.icon} size={14} />
          {renaming?.id === ws.id ? (
            <>
              <input
                // biome-ignore lint/a11y/noAutofocus: the field appears because the user asked to rename.
                autoFocus
                aria-label={t("g8.rename")}
                value={renaming.draft}
                onChange={(event) => setRenaming({ id: ws.id, draft: event.target.value })}
                onKeyDown={(event) => {
                  if (event.key === "Enter") {
                    event.preventDefault();
                    saveName();
                  } else if (event.key === "Escape") {
                    // Cancels the rename only; the dialog stays open.
                    event.preventDefault();
                    event.stopPropagation();
                    setRenaming(null);
                  }
                }}
                className="min-w-0 flex-1 rounded border border-zinc-700 bg-zinc-900 px-1.5 py-0.5 text-zinc-100"
              />
              <button type="button" className={SMALL_BUTTON} onClick={saveName}>
                {t("g8.saveName")}
              </button>
            </>
          ) : (
            <>
              <span className="min-w-0 flex-1 truncate">{ws.name}</span>
              <button
                type="button"
                className={SMALL_BUTTON}
                onClick={() => {
                  setConfirmingDelete(null);
                  setRenaming({ id: ws.id, draft: ws.name });
                }}
              >
                {t("g8.rename")}
              </button>
              <button
                type="button"
                className={`${SMALL_BUTTON} ${confirmingDelete === ws.id ? "text-red-400" : ""}`}
                onClick={() => {
                  if (confirmingDelete === ws.id) {
                    setConfirmingDelete(null);
                    useWorkspaceStore.getState().deleteWorkspace(ws.id);
                  } else setConfirmingDelete(ws.id);
                }}
              >
                {confirmingDelete === ws.id ? t("g8.confirmDelete") : t("g8.delete")}
              </button>
            </>
          )}
        </li>
      ))}
    </ul>
  );
}
