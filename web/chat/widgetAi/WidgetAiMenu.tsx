// The small "AI" menu in a widget's header: the widget's pod and its ready analyses. Choosing one
// sends its prompt, with what the widget shows right now, to a new chat tab.
import { Sparkles } from "lucide-react";
import { type PointerEvent as ReactPointerEvent, useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { sendToNewChatTab } from "./handoff";
import { menuPodOf } from "./options";
import { buildWidgetAiRequest } from "./request";
import "./widgetAi.css";

/** On the enclosing grid item while the menu is open, so that it stacks above its neighbours. */
export const WIDGET_AI_MENU_OPEN_CLASS = "widget-ai-menu-open";

export interface WidgetAiMenuProps {
  widgetId: string;
  widgetTitle: string;
}

// A press inside the menu is the menu's own: it never reaches the grid's drag handle.
const keep = (event: ReactPointerEvent | React.MouseEvent | React.TouchEvent) => event.stopPropagation();

export function WidgetAiMenu({ widgetId, widgetTitle }: WidgetAiMenuProps) {
  const t = useT();
  const pod = menuPodOf(widgetId);
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const item = root.current?.closest(".react-grid-item") ?? null;
    item?.classList.add(WIDGET_AI_MENU_OPEN_CLASS);
    const onPress = (event: PointerEvent) => {
      if (!(event.target instanceof Node) || !root.current?.contains(event.target)) setOpen(false);
    };
    document.addEventListener("pointerdown", onPress, true);
    return () => {
      item?.classList.remove(WIDGET_AI_MENU_OPEN_CLASS);
      document.removeEventListener("pointerdown", onPress, true);
    };
  }, [open]);

  if (!pod) return null;

  const choose = (optionId: string) => {
    setOpen(false);
    const request = buildWidgetAiRequest(widgetId, widgetTitle, optionId);
    if (request) sendToNewChatTab(request.label, request.prompt, request.forceAgent);
  };

  return (
    // Not positioned itself: the dropdown is placed against the grid item, outside the frame's clip.
    // biome-ignore lint/a11y/noStaticElementInteractions: only stops presses from reaching the grid's drag.
    <div
      ref={root}
      className="widget-ai-menu normal-case"
      onPointerDown={keep}
      onMouseDown={keep}
      onTouchStart={keep}
    >
      <button
        type="button"
        data-testid="widget-ai-button"
        title={t("dashboard.widgetAi.menuTitle", { title: widgetTitle })}
        aria-label={t("dashboard.widgetAi.menuTitle", { title: widgetTitle })}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
        className={`flex items-center gap-0.5 rounded px-1 text-[9px] font-semibold ${
          open ? "bg-sky-500/25 text-sky-200" : "text-sky-300 hover:bg-zinc-800"
        }`}
      >
        <Sparkles size={10} aria-hidden="true" />
        {t("dashboard.widgetAi.badge")}
      </button>
      {open && (
        <div
          role="menu"
          aria-label={pod.name}
          data-testid="widget-ai-dropdown"
          className="absolute top-6 right-1 z-30 w-64 max-w-[calc(100%-0.5rem)] rounded border border-zinc-700 bg-zinc-900 py-1 text-left tracking-normal shadow-xl"
        >
          <div className="px-2 pt-0.5 pb-1 text-[10px] font-semibold tracking-wide text-zinc-500 uppercase">
            {pod.name}
          </div>
          {pod.options.map((option) => (
            <button
              key={option.id}
              type="button"
              role="menuitem"
              data-option-id={option.id}
              onClick={() => choose(option.id)}
              className={`flex w-full flex-col gap-0.5 px-2 py-1.5 text-left hover:bg-zinc-800 ${
                option.recommended ? "bg-sky-500/10" : ""
              }`}
            >
              <span className="flex items-center gap-1.5 text-[11px] font-medium text-zinc-100">
                {option.label}
                {option.recommended && (
                  <span className="rounded bg-sky-500/20 px-1 text-[9px] font-semibold text-sky-300">
                    {t("asset.ai.recommended")}
                  </span>
                )}
              </span>
              <span className="text-[10px] font-normal text-zinc-400">{option.description}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
