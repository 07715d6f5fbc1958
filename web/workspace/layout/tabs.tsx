// Tab headers of the dock, the default tab and the empty-dock watermark.
import type { IDockviewPanelHeaderProps, IWatermarkPanelProps } from "dockview-react";
import { type LucideIcon, TerminalSquare, X } from "lucide-react";
import { type PointerEvent, type MouseEvent as ReactMouseEvent, useEffect, useState } from "react";
import { type TranslateFn, useT } from "../../foundation/i18n";
import { useActiveBotSummary } from "../../portfolio/bot";
import { botStatusColorClass } from "../../portfolio/bot/format";
import { SINGLETON_PANEL_DEFINITIONS } from "./panelDefinitions";
import { type PanelComponentName, type TabComponentName, TITLE_KEYS } from "./panelIds";

type HeaderApi = IDockviewPanelHeaderProps["api"];

function useIsActive(api: HeaderApi): boolean {
  const [active, setActive] = useState(api.isActive);
  useEffect(() => {
    setActive(api.isActive);
    const subscription = api.onDidActiveChange((event) => setActive(event.isActive));
    return () => subscription.dispose();
  }, [api]);
  return active;
}

function useLiveTitle(api: HeaderApi): string | undefined {
  const [title, setTitle] = useState(api.title);
  useEffect(() => {
    setTitle(api.title);
    const subscription = api.onDidTitleChange((event) => setTitle(event.title));
    return () => subscription.dispose();
  }, [api]);
  return title;
}

/** The translated title for components that have one, else the panel's title, else its id. */
export function tabLabel(t: TranslateFn, component: string, title: string | undefined, id: string): string {
  const key = TITLE_KEYS[component as PanelComponentName];
  if (key) return t(key);
  return title || id;
}

function CloseButton({ api, label, visible }: { api: HeaderApi; label: string; visible: boolean }) {
  // Closing must neither start a tab drag nor activate the tab first.
  const stop = (event: PointerEvent | ReactMouseEvent) => event.stopPropagation();
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onPointerDown={stop}
      onMouseDown={stop}
      onClick={(event) => {
        event.stopPropagation();
        api.close();
      }}
      className={`zuvo-tab-close ml-1 rounded p-0.5 text-stone-400 hover:bg-white/10 hover:text-stone-100 ${
        visible ? "opacity-100" : "opacity-0 group-hover:opacity-100"
      }`}
    >
      <X aria-hidden="true" className="h-2.5 w-2.5" />
    </button>
  );
}

function singletonTab({ component, icon: Icon }: { component: PanelComponentName; icon: LucideIcon }) {
  function SingletonTab({ api }: IDockviewPanelHeaderProps) {
    const t = useT();
    const active = useIsActive(api);
    const label = tabLabel(t, component, api.title, api.id);
    return (
      <div className="group flex h-full items-center gap-1.5 px-2" data-panel-tab={api.id}>
        <Icon aria-hidden="true" className="h-3 w-3 text-[#d4a847]" />
        <span className="font-mono text-[10px] tracking-wide uppercase">{label}</span>
        <CloseButton api={api} label={t("g8.closeTab")} visible={active} />
      </div>
    );
  }
  SingletonTab.displayName = `${component}Tab`;
  return SingletonTab;
}

function AssetTab({ api }: IDockviewPanelHeaderProps) {
  const t = useT();
  const active = useIsActive(api);
  const title = useLiveTitle(api);
  return (
    <div className="group flex h-full items-center gap-1 px-2" data-panel-tab={api.id}>
      <span className="font-mono text-[11px] font-semibold">{title || api.id}</span>
      <CloseButton api={api} label={t("g8.closeTab")} visible={active} />
    </div>
  );
}

/** The header of any panel without its own: follows the panel's title. */
export function DefaultTab({ api }: IDockviewPanelHeaderProps) {
  const t = useT();
  const title = useLiveTitle(api);
  const active = useIsActive(api);
  const label = tabLabel(t, api.component, title, api.id);
  return (
    <div className="group flex h-full items-center gap-1 px-2" data-panel-tab={api.id}>
      <span className="text-[11px]">{label}</span>
      <CloseButton api={api} label={t("g8.closeTab")} visible={active} />
    </div>
  );
}

/** The bot portfolio's tab: its title and a dot for the chosen portfolio's status or kill switch. */
function BotPortfolioTab({ api }: IDockviewPanelHeaderProps) {
  const t = useT();
  const active = useIsActive(api);
  const summary = useActiveBotSummary();
  const { icon: Icon } = SINGLETON_PANEL_DEFINITIONS["bot-portfolio"];
  const dot = !summary
    ? { className: "bg-fg-dim", title: t("botPortfolio.tab.loading") }
    : summary.killSwitchActive
      ? { className: "bg-rose-500", title: t("botPortfolio.tab.killSwitch") }
      : {
          className: botStatusColorClass(summary.status),
          title: t("botPortfolio.tab.status", { status: summary.status }),
        };
  return (
    <div
      className="group flex h-full items-center gap-1.5 px-2"
      data-panel-tab={api.id}
      title={t("botPortfolio.tab.tooltip")}
    >
      <Icon aria-hidden="true" className="h-3 w-3 text-[#d4a847]" />
      <span className="font-mono text-[10px] tracking-wide uppercase">{t("botPortfolio.tab.title")}</span>
      <span
        data-testid="bot-tab-status"
        title={dot.title}
        className={`h-1.5 w-1.5 rounded-full ${dot.className}`}
      />
      <CloseButton api={api} label={t("g8.closeTab")} visible={active} />
    </div>
  );
}

type TabHeader = (props: IDockviewPanelHeaderProps) => React.JSX.Element;

function tabComponents(): Record<TabComponentName, TabHeader> {
  const tabs = { assetTab: AssetTab } as Record<TabComponentName, TabHeader>;
  for (const panel of Object.values(SINGLETON_PANEL_DEFINITIONS))
    tabs[`${panel.component}Tab`] = singletonTab(panel);
  tabs.botPortfolioTab = BotPortfolioTab;
  return tabs;
}

export const TAB_COMPONENTS: Readonly<Record<TabComponentName, TabHeader>> = tabComponents();

/** Shown while the dock holds no panel. */
export function Watermark(_props: IWatermarkPanelProps) {
  const t = useT();
  const chips = [t("g8.symbols"), t("g8.realTime"), t("g8.aiPowered")];
  return (
    <div className="flex h-full w-full flex-col items-center justify-center gap-3 text-stone-400 select-none">
      <TerminalSquare aria-hidden="true" className="h-16 w-16 text-stone-600" strokeWidth={1.2} />
      <p className="text-lg font-semibold tracking-wide text-stone-200">Zuvo Terminal</p>
      <p className="text-sm">{t("g8.selectAsset")}</p>
      <div className="flex gap-2">
        {chips.map((chip) => (
          <span
            key={chip}
            className="rounded-full border border-stone-700 px-2.5 py-0.5 font-mono text-[10px]"
          >
            {chip}
          </span>
        ))}
      </div>
    </div>
  );
}
