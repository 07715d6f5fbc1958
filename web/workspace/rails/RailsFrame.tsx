// The frame around the dock: the explorer column on the left, the chat column and the AI-activity
// rail on the right, their resize handles and the buttons that bring a folded rail back. The phone
// overlay opens the rails as drawers over the dock; the web build keeps them in side rails that
// turn into modal drawers on a compact screen.
import { Bot, MessageSquare, PanelLeft } from "lucide-react";
import { type ReactNode, useLayoutEffect, useRef, useState } from "react";
import { WebSidebar } from "../../foundation/device";
import { useT } from "../../foundation/i18n";
import { IS_MOBILE } from "../../foundation/platform";
import { useLayoutStore } from "../layout/useLayoutStore";
import { clampWidth, columnLimits, type LimitPosture } from "./limits";
import type { FoldMark } from "./postureRules";
import { RailResizeHandle } from "./RailResizeHandle";
import { useRailDragStore } from "./railDragStore";
import { useColumnRepaint } from "./useColumnRepaint";
import type { RailPosture } from "./useRailPosture";
import "./rails.css";

export interface RailsFrameProps {
  posture: RailPosture;
  explorer: ReactNode;
  chat: ReactNode;
  /** The AI-activity feed; without one the rail and its button stay away. */
  activity: ReactNode | null;
  dock: ReactNode;
  /** Touch mode's end group before "Show Chat": the alerts bell and the workspace switcher. */
  touchEnd?: ReactNode;
}

function limitPosture(posture: RailPosture): LimitPosture {
  return {
    small: posture.touch,
    mobile: IS_MOBILE,
    wideDualScreen: posture.dualScreen && !posture.phoneOverlay,
  };
}

/** The stored widths within the columns' limits: a restored backup may hold any width. */
function useColumnWidths(posture: RailPosture) {
  const limits = limitPosture(posture);
  const sidebar = useLayoutStore((s) => s.sidebarWidth);
  const chat = useLayoutStore((s) => s.chatWidth);
  const activity = useLayoutStore((s) => s.activityRailWidth);
  return {
    explorer: clampWidth(sidebar, columnLimits("explorer", limits)),
    chat: clampWidth(chat, columnLimits("chat", limits)),
    activity: clampWidth(activity, columnLimits("activity", limits)),
  };
}

function RailButton({
  title,
  onClick,
  className,
  children,
  trigger,
  foldMark,
}: {
  title: string;
  onClick: () => void;
  className?: string;
  children: ReactNode;
  trigger?: "left" | "right";
  foldMark?: FoldMark;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      data-web-trigger={trigger}
      data-fold-mark={foldMark}
      className={`flex h-7 w-7 items-center justify-center rounded-md border border-stone-800 bg-[#111113] text-stone-400 hover:text-stone-100 ${className ?? ""}`}
    >
      {children}
    </button>
  );
}

export function RailsFrame(props: RailsFrameProps) {
  if (props.posture.phoneOverlay) return <PhoneOverlayFrame {...props} />;
  if (props.posture.webColumns) return <WebColumnsFrame {...props} />;
  return <ColumnsFrame {...props} />;
}

/**
 * The centre: the dock filling what the columns leave, with its chrome over it. While a column's
 * handle is dragged the dock's content keeps the width it had at the press, clipped or short of
 * the edge, so that its panels lay out and repaint once, on release, instead of on every frame.
 */
function DockArea({
  explorerFolded,
  chatFolded,
  dock,
  children,
}: {
  explorerFolded: boolean;
  chatFolded: boolean;
  dock: ReactNode;
  children?: ReactNode;
}) {
  const ref = useRef<HTMLDivElement>(null);
  const dragging = useRailDragStore((s) => s.column !== null);
  const [heldWidth, setHeldWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    setHeldWidth(dragging ? (ref.current?.clientWidth ?? null) : null);
  }, [dragging]);
  const held = heldWidth !== null;
  return (
    <div
      ref={ref}
      className={`relative min-w-0 flex-1 ${held ? "overflow-hidden" : ""} ${explorerFolded ? "zuvo-explorer-folded" : ""} ${chatFolded ? "zuvo-chat-folded" : ""}`}
      data-testid="workspace-dock"
      data-held={held || undefined}
    >
      <div className="h-full" style={held ? { width: heldWidth } : undefined}>
        {dock}
      </div>
      {children}
    </div>
  );
}

/** The desktop program's layout (and a dual-screen device's wide one). */
function ColumnsFrame({ explorer, chat, activity, dock, touchEnd, posture }: RailsFrameProps) {
  const explorerFolded = useLayoutStore((s) => s.sidebarCollapsed);
  const chatFolded = useLayoutStore((s) => s.chatCollapsed);
  const activityFolded = useLayoutStore((s) => s.activityRailCollapsed);
  const widths = useColumnWidths(posture);
  const showActivity = activity !== null && !activityFolded && !IS_MOBILE && !posture.touch;
  const chatRef = useRef<HTMLElement>(null);
  const activityRef = useRef<HTMLElement>(null);
  useColumnRepaint(chatRef);
  useColumnRepaint(activityRef);
  return (
    <div className="flex min-h-0 flex-1">
      {explorerFolded ? null : (
        <>
          <aside
            data-testid="explorer-rail"
            className="min-h-0 shrink-0 border-r border-stone-800"
            style={{ width: widths.explorer }}
          >
            {explorer}
          </aside>
          <RailResizeHandle side="left" />
        </>
      )}
      <DockArea explorerFolded={explorerFolded} chatFolded={chatFolded} dock={dock}>
        {posture.touch ? (
          <TouchChrome end={touchEnd} phoneChatOpen={false} />
        ) : (
          <FloatingButtons withActivity={activity !== null} />
        )}
      </DockArea>
      {chatFolded ? null : (
        <>
          <RailResizeHandle side="right" />
          <aside
            ref={chatRef}
            data-testid="chat-rail"
            className="min-h-0 shrink-0 border-l border-stone-800"
            style={{ width: widths.chat }}
          >
            {chat}
          </aside>
        </>
      )}
      {showActivity ? (
        <>
          <RailResizeHandle side="activity" />
          <aside
            ref={activityRef}
            data-testid="activity-rail"
            className="min-h-0 shrink-0 border-l border-stone-800"
            style={{ width: widths.activity }}
          >
            {activity}
          </aside>
        </>
      ) : null}
    </div>
  );
}

/** Over the dock's corners, outside touch mode: one button per folded rail. */
export function FloatingButtons({ withActivity }: { withActivity: boolean }) {
  const t = useT();
  const explorerFolded = useLayoutStore((s) => s.sidebarCollapsed);
  const chatFolded = useLayoutStore((s) => s.chatCollapsed);
  const activityFolded = useLayoutStore((s) => s.activityRailCollapsed);
  const layout = () => useLayoutStore.getState();
  return (
    <>
      {explorerFolded ? (
        <RailButton
          title={`${t("shell.showExplorer")} (⌘B)`}
          onClick={() => layout().toggleSidebar()}
          className="absolute top-0.5 left-1 z-20"
        >
          <PanelLeft size={14} aria-hidden="true" />
        </RailButton>
      ) : null}
      <div className="absolute top-0.5 right-1 z-20 flex gap-1">
        {withActivity && activityFolded ? (
          <RailButton title={t("shell.showActivity")} onClick={() => layout().toggleActivityRail()}>
            <Bot size={14} aria-hidden="true" />
          </RailButton>
        ) : null}
        {chatFolded ? (
          <RailButton
            title={`${t("shell.showChat")} (⌘J)`}
            foldMark="chat-shown"
            onClick={() => layout().toggleChat()}
          >
            <MessageSquare size={14} aria-hidden="true" />
          </RailButton>
        ) : null}
      </div>
    </>
  );
}

/**
 * Touch mode: the buttons sit at the start and end of the tab strip. The end group's width is
 * measured into --zuvo-chrome-end-reserve on the dock so that the tabs leave room for it.
 */
function TouchChrome({ end, phoneChatOpen }: { end: ReactNode; phoneChatOpen: boolean }) {
  const t = useT();
  const explorerFolded = useLayoutStore((s) => s.sidebarCollapsed);
  const chatFolded = useLayoutStore((s) => s.chatCollapsed);
  const endRef = useRef<HTMLDivElement>(null);
  const showEnd = !phoneChatOpen;

  // biome-ignore lint/correctness/useExhaustiveDependencies: the end group exists exactly while it is shown; its size changes reach the observer, so a re-render alone must not measure again.
  useLayoutEffect(() => {
    const group = endRef.current;
    const container = group?.closest<HTMLElement>("[data-testid='workspace-dock']");
    if (!group || !container) return;
    const measure = () => {
      const reserve = container.getBoundingClientRect().right - group.getBoundingClientRect().left + 4;
      container.style.setProperty("--zuvo-chrome-end-reserve", `${Math.max(0, Math.round(reserve))}px`);
    };
    measure();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(group);
    window.addEventListener("resize", measure);
    return () => {
      observer?.disconnect();
      window.removeEventListener("resize", measure);
      container.style.removeProperty("--zuvo-chrome-end-reserve");
    };
  }, [showEnd]);

  return (
    <>
      {explorerFolded ? (
        <RailButton
          title={t("shell.showExplorer")}
          trigger="left"
          onClick={() => useLayoutStore.getState().toggleSidebar()}
          className="absolute top-0.5 left-1 z-20"
        >
          <PanelLeft size={14} aria-hidden="true" />
        </RailButton>
      ) : null}
      {showEnd ? (
        <div
          ref={endRef}
          data-testid="touch-chrome-end"
          className="absolute top-0.5 right-1 z-20 flex items-center gap-1"
        >
          {end}
          {chatFolded ? (
            <RailButton
              title={t("shell.showChat")}
              trigger="right"
              foldMark="chat-shown"
              onClick={() => useLayoutStore.getState().toggleChat()}
            >
              <MessageSquare size={14} aria-hidden="true" />
            </RailButton>
          ) : null}
        </div>
      ) : null}
    </>
  );
}

/** Phone overlay: the explorer and the chat open as drawers over the dock, with a scrim that folds them. */
function PhoneOverlayFrame({ explorer, chat, dock, touchEnd, posture }: RailsFrameProps) {
  const t = useT();
  const explorerFolded = useLayoutStore((s) => s.sidebarCollapsed);
  const chatFolded = useLayoutStore((s) => s.chatCollapsed);
  const widths = useColumnWidths(posture);
  const closeOne = () => {
    const layout = useLayoutStore.getState();
    if (!layout.sidebarCollapsed) layout.toggleSidebar();
    else if (!layout.chatCollapsed) layout.toggleChat();
  };
  return (
    <div className="relative flex min-h-0 flex-1">
      <DockArea explorerFolded={explorerFolded} chatFolded={chatFolded} dock={dock}>
        <TouchChrome end={touchEnd} phoneChatOpen={!chatFolded} />
      </DockArea>
      {explorerFolded && chatFolded ? null : (
        <button
          type="button"
          aria-label={t("shell.closePanel")}
          data-testid="rail-scrim"
          className="absolute inset-0 z-30 bg-black/50"
          onClick={closeOne}
        />
      )}
      {explorerFolded ? null : (
        <aside
          data-testid="explorer-rail"
          className="zuvo-overlay-drawer absolute inset-y-0 left-0 z-40 border-r border-stone-800 bg-[#09090b]"
          data-side="left"
          style={{ width: `min(${widths.explorer}px, 100vw)` }}
        >
          {explorer}
        </aside>
      )}
      {chatFolded ? null : (
        <aside
          data-testid="chat-rail"
          className="zuvo-overlay-drawer absolute inset-y-0 right-0 z-40 border-l border-stone-800 bg-[#09090b]"
          data-side="right"
          style={{ width: `min(${widths.chat}px, 100vw)` }}
        >
          {chat}
        </aside>
      )}
    </div>
  );
}

function WebColumn(props: {
  side: "left" | "right";
  label: string;
  compact: boolean;
  folded: boolean;
  width: number;
  children: ReactNode;
}) {
  const left = props.side === "left";
  return (
    <WebSidebar
      side={props.side}
      label={props.label}
      compact={props.compact}
      collapsed={props.folded}
      width={props.width}
      onClose={() => useLayoutStore.getState().closeCompactDrawers()}
    >
      {props.folded ? null : (
        <div
          data-testid={left ? "explorer-rail" : "chat-rail"}
          className={`flex min-h-0 flex-1 flex-col border-stone-800 ${left ? "border-r" : "border-l"}`}
        >
          {props.children}
        </div>
      )}
    </WebSidebar>
  );
}

/** The web build's columns: side rails, modal drawers over a scrim on a compact screen. */
function WebColumnsFrame({ explorer, chat, dock, posture }: RailsFrameProps) {
  const t = useT();
  const explorerFolded = useLayoutStore((s) => s.sidebarCollapsed);
  const chatFolded = useLayoutStore((s) => s.chatCollapsed);
  const widths = useColumnWidths(posture);
  const compact = posture.compactWeb;
  const layout = () => useLayoutStore.getState();
  return (
    <div className="relative flex min-h-0 flex-1">
      <WebColumn
        side="left"
        label={t("browser.title")}
        compact={compact}
        folded={explorerFolded}
        width={widths.explorer}
      >
        {explorer}
      </WebColumn>
      {compact || explorerFolded ? null : <RailResizeHandle side="left" />}
      <DockArea explorerFolded={explorerFolded} chatFolded={chatFolded} dock={dock}>
        {compact ? null : <FloatingButtons withActivity={false} />}
      </DockArea>
      {compact || chatFolded ? null : <RailResizeHandle side="right" />}
      <WebColumn
        side="right"
        label={t("shell.chat")}
        compact={compact}
        folded={chatFolded}
        width={widths.chat}
      >
        {chat}
      </WebColumn>
      {compact && !(explorerFolded && chatFolded) ? (
        <button
          type="button"
          aria-label={t("shell.closePanel")}
          data-testid="rail-scrim"
          className="fixed inset-0 z-30 bg-black/50"
          onClick={() => layout().closeCompactDrawers()}
        />
      ) : null}
    </div>
  );
}
