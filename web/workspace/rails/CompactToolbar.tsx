// The web build's compact layout: a toolbar in place of the title strip, with the rails' buttons,
// the list of open tabs, the workspace switcher and the alerts bell.
import { Layers, MessageSquare, PanelLeft } from "lucide-react";
import { type ReactNode, useState } from "react";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { tabLabel } from "../layout/tabs";
import { useLayoutStore } from "../layout/useLayoutStore";
import { WorkspaceSwitcher } from "../workspaces/WorkspaceSwitcher";

function ToolButton({
  label,
  trigger,
  onClick,
  children,
}: {
  label: string;
  trigger?: "left" | "right";
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      data-web-trigger={trigger}
      onClick={onClick}
      className="rounded p-1.5 text-stone-400 hover:bg-stone-800 hover:text-stone-100"
    >
      {children}
    </button>
  );
}

function OpenTabsDialog({ onClose }: { onClose: () => void }) {
  const t = useT();
  const api = useLayoutStore((s) => s.dockviewApi);
  const panels = api?.panels ?? [];
  return (
    <Modal open onClose={onClose} title={t("shell.openTabs")} size="sm" testId="open-tabs-dialog">
      <ul className="flex flex-col py-1">
        {panels.map((panel) => (
          <li key={panel.id}>
            <button
              type="button"
              aria-current={api?.activePanel?.id === panel.id || undefined}
              className="w-full px-4 py-2 text-left text-sm text-stone-200 hover:bg-stone-800"
              onClick={() => {
                panel.api.setActive();
                onClose();
              }}
            >
              {tabLabel(t, panel.view.contentComponent, panel.title, panel.id)}
            </button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}

export function CompactToolbar({ alertsBell }: { alertsBell: ReactNode }) {
  const t = useT();
  const [tabsOpen, setTabsOpen] = useState(false);
  const layout = () => useLayoutStore.getState();
  return (
    <div
      data-testid="compact-toolbar"
      className="flex h-10 shrink-0 items-center gap-1 border-b border-stone-800 bg-[#050507] px-2"
    >
      <ToolButton label={t("shell.showExplorer")} trigger="left" onClick={() => layout().toggleSidebar()}>
        <PanelLeft size={16} aria-hidden="true" />
      </ToolButton>
      <ToolButton label={t("shell.openTabs")} onClick={() => setTabsOpen(true)}>
        <Layers size={16} aria-hidden="true" />
      </ToolButton>
      <div className="flex-1" />
      <WorkspaceSwitcher />
      {alertsBell}
      <ToolButton label={t("shell.showChat")} trigger="right" onClick={() => layout().toggleChat()}>
        <MessageSquare size={16} aria-hidden="true" />
      </ToolButton>
      {tabsOpen ? <OpenTabsDialog onClose={() => setTabsOpen(false)} /> : null}
    </div>
  );
}
