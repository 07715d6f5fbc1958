// The widgets' ready AI analyses: the menu, the request builder and the readers of widget state.

export { formatCount, formatMoney, NO_ROWS_LINE } from "./format";
export { sendToNewChatTab } from "./handoff";
export {
  menuPodOf,
  podOf,
  WIDGET_AI_EXCLUDED,
  WIDGET_AI_PODS,
  WIDGET_AI_PREAMBLE,
  WIDGET_AI_SECTIONS,
  type WidgetAiOptionData,
  type WidgetAiPod,
} from "./options";
export { buildWidgetAiRequest, type WidgetAiRequest } from "./request";
export * from "./sources";
export { WIDGET_AI_MENU_OPEN_CLASS, WidgetAiMenu, type WidgetAiMenuProps } from "./WidgetAiMenu";
