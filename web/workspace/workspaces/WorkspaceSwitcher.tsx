// The workspace chip and its menu: switch, create, save into, manage and detach workspaces. It also
// answers the palette's requests to switch by name and to open the create dialog.
import { Check, ChevronDown } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { onAppEvent } from "../../foundation/events";
import { useT } from "../../foundation/i18n";
import { IS_MOBILE } from "../../foundation/platform";
import { CreateWorkspaceDialog } from "./CreateWorkspaceDialog";
import { WorkspaceIcon } from "./icons";
import { detachWorkspace, saveActiveWorkspace, switchWorkspace } from "./index";
import { ManageWorkspacesDialog } from "./ManageWorkspacesDialog";
import { matchWorkspaceByName } from "./match";
import { useActiveWorkspace, useWorkspaceStore } from "./pageStore";

export const MENU_WORKSPACE_LIMIT = 8;
export const SAVED_CHECK_MS = 1_800;

type Dialog = "create" | "manage" | null;

const ITEM_CLASS =
  "flex w-full items-center gap-2 rounded px-2 py-1 text-left text-xs text-zinc-200 hover:bg-zinc-800";

export function WorkspaceSwitcher() {
  const t = useT();
  const workspaces = useWorkspaceStore((state) => state.workspaces);
  const active = useActiveWorkspace();
  const [menuOpen, setMenuOpen] = useState(false);
  const [dialog, setDialog] = useState<Dialog>(null);
  const [savedTick, setSavedTick] = useState(0);
  const [showSaved, setShowSaved] = useState(false);
  const rootRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const removers = [
      onAppEvent("zuvo:switch-workspace", (detail) => {
        const name = typeof detail?.name === "string" ? detail.name : "";
        const match = matchWorkspaceByName(useWorkspaceStore.getState().workspaces, name);
        if (match) switchWorkspace(match.id);
      }),
      onAppEvent("zuvo:open-create-workspace", () => setDialog("create")),
      onAppEvent("zuvo:workspace-saved", () => setSavedTick((tick) => tick + 1)),
    ];
    return () => {
      for (const remove of removers) remove();
    };
  }, []);

  useEffect(() => {
    if (savedTick === 0) return;
    setShowSaved(true);
    const timer = setTimeout(() => setShowSaved(false), SAVED_CHECK_MS);
    return () => clearTimeout(timer);
  }, [savedTick]);

  useEffect(() => {
    if (!menuOpen) return;
    const onPress = (event: MouseEvent) => {
      if (!rootRef.current?.contains(event.target as Node)) setMenuOpen(false);
    };
    document.addEventListener("mousedown", onPress, true);
    return () => document.removeEventListener("mousedown", onPress, true);
  }, [menuOpen]);

  const choose = (action: () => unknown) => {
    setMenuOpen(false);
    action();
  };

  const label = active ? active.name : t("g8.workspace");
  return (
    <div ref={rootRef} className="relative flex h-full items-center" data-testid="workspace-switcher">
      <button
        type="button"
        data-testid="workspace-chip"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        title={active ? t("g8.workspaceNamed", { name: active.name }) : t("g8.pickWorkspace")}
        onClick={() => setMenuOpen((open) => !open)}
        className="mx-1 flex h-5 items-center gap-1 rounded px-1.5 text-[11px] text-zinc-300 hover:bg-zinc-800"
      >
        {showSaved ? (
          <Check
            size={12}
            className="text-emerald-400"
            aria-hidden="true"
            data-testid="workspace-saved-check"
          />
        ) : (
          <WorkspaceIcon icon={active?.icon} size={12} />
        )}
        {IS_MOBILE ? (
          <span className="sr-only">{label}</span>
        ) : (
          <span className="max-w-[140px] truncate">{label}</span>
        )}
        <ChevronDown size={10} aria-hidden="true" />
      </button>
      {menuOpen && (
        <div
          role="menu"
          aria-label={t("g8.workspaces")}
          className="absolute top-full right-0 z-40 mt-1 w-60 rounded-md border border-zinc-800 bg-[#111113] p-1 shadow-xl"
        >
          <div className="px-2 py-1 text-[10px] tracking-wide text-zinc-500 uppercase">
            {t("g8.workspaces")}
          </div>
          {workspaces.length === 0 ? (
            <div className="px-2 py-1 text-xs text-zinc-500">{t("g8.noWorkspaces")}</div>
          ) : (
            workspaces.slice(0, MENU_WORKSPACE_LIMIT).map((ws) => (
              <button
                key={ws.id}
                type="button"
                role="menuitemradio"
                aria-checked={ws.id === active?.id}
                className={ITEM_CLASS}
                onClick={() => choose(() => switchWorkspace(ws.id))}
              >
                <WorkspaceIcon icon={ws.icon} size={12} />
                <span className="min-w-0 flex-1 truncate">{ws.name}</span>
                {ws.id === active?.id && <Check size={12} className="text-emerald-400" aria-hidden="true" />}
              </button>
            ))
          )}
          <div className="my-1 border-t border-zinc-800" />
          {[
            { label: t("g8.newWorkspace"), run: () => setDialog("create"), shown: true },
            {
              label: active ? t("g8.saveWorkspace", { name: active.name }) : "",
              run: saveActiveWorkspace,
              shown: !!active,
            },
            { label: t("g8.manageWorkspaces"), run: () => setDialog("manage"), shown: true },
            { label: t("g8.detach"), run: detachWorkspace, shown: !!active },
          ]
            .filter((item) => item.shown)
            .map((item) => (
              <button
                key={item.label}
                type="button"
                role="menuitem"
                className={ITEM_CLASS}
                onClick={() => choose(item.run)}
              >
                {item.label}
              </button>
            ))}
        </div>
      )}
      <CreateWorkspaceDialog open={dialog === "create"} onClose={() => setDialog(null)} />
      <ManageWorkspacesDialog open={dialog === "manage"} onClose={() => setDialog(null)} />
    </div>
  );
}
