// The create dialog: a name, an icon, and whether to take a snapshot of the terminal and switch to it.
import { useState } from "react";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { WorkspaceIcon } from "./icons";
import { captureWorkspaceSnapshot, switchWorkspace } from "./index";
import { useWorkspaceStore } from "./pageStore";
import { type WorkspaceIcon as IconName, WORKSPACE_ICONS } from "./types";

export const WORKSPACE_NAME_MAX = 48;
const DEFAULT_ICON: IconName = "ChartBar";

export function CreateWorkspaceDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const t = useT();
  return (
    <Modal
      open={open}
      onClose={onClose}
      title={t("g8.newWorkspace")}
      size="sm"
      testId="create-workspace-dialog"
    >
      {/* Mounted per opening: every opening starts from the defaults. */}
      <CreateForm t={t} onClose={onClose} />
    </Modal>
  );
}

function CreateForm({ t, onClose }: { t: ReturnType<typeof useT>; onClose: () => void }) {
  const [name, setName] = useState("");
  const [icon, setIcon] = useState<IconName>(DEFAULT_ICON);
  const [snapshot, setSnapshot] = useState(true);
  const [activate, setActivate] = useState(true);
  const blank = name.trim() === "";

  const create = () => {
    if (blank) return;
    const id = useWorkspaceStore
      .getState()
      .createWorkspace(name, { icon, snapshot: snapshot ? captureWorkspaceSnapshot() : {}, activate: false });
    // Refused (the cap toast says why): the dialog stays with what was typed.
    if (id === "") return;
    if (activate) switchWorkspace(id);
    onClose();
  };

  return (
    <form
      className="flex flex-col gap-3 p-4 text-sm"
      onSubmit={(event) => {
        event.preventDefault();
        create();
      }}
    >
      <input
        aria-label={t("g8.workspace")}
        value={name}
        maxLength={WORKSPACE_NAME_MAX}
        placeholder={t("g8.macroDesk")}
        onChange={(event) => setName(event.target.value)}
        className="rounded border border-zinc-700 bg-zinc-900 px-2 py-1.5 text-zinc-100 outline-none focus:border-zinc-500"
      />
      <div className="flex flex-wrap gap-1">
        {WORKSPACE_ICONS.map((candidate) => (
          <button
            key={candidate}
            type="button"
            aria-pressed={icon === candidate}
            aria-label={t(`g8.icon.${candidate}`)}
            title={t(`g8.icon.${candidate}`)}
            onClick={() => setIcon(candidate)}
            className={`rounded p-1.5 ${icon === candidate ? "bg-zinc-700 text-zinc-50" : "text-zinc-400 hover:bg-zinc-800"}`}
          >
            <WorkspaceIcon icon={candidate} size={14} />
          </button>
        ))}
      </div>
      <label className="flex items-center gap-2 text-xs text-zinc-300">
        <input type="checkbox" checked={snapshot} onChange={(event) => setSnapshot(event.target.checked)} />
        {t("g8.snapshot")}
      </label>
      <label className="flex items-center gap-2 text-xs text-zinc-300">
        <input type="checkbox" checked={activate} onChange={(event) => setActivate(event.target.checked)} />
        {t("g8.activate")}
      </label>
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onClose}
          className="rounded border border-zinc-700 px-3 py-1.5 text-zinc-200 hover:bg-zinc-800"
        >
          {t("g8.cancel")}
        </button>
        <button
          type="submit"
          disabled={blank}
          className="rounded bg-[#d4a847] px-3 py-1.5 font-medium text-black hover:bg-[#e0b85a] disabled:opacity-40"
        >
          {t("g8.create")}
        </button>
      </div>
    </form>
  );
}
