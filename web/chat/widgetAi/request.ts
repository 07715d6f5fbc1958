// The request a widget option sends: the prompt the model gets, the short label the user sees, and
// the agent it goes to.
import { darkPoolRow, openInterestRow, quickCompareBlock, rowsBlock, unusualOptionsRow } from "./format";
import {
  podOf,
  WIDGET_AI_PREAMBLE,
  WIDGET_AI_SECTIONS,
  type WidgetAiOptionData,
  type WidgetAiStateBlock,
} from "./options";
import { useWidgetAiSources, type WidgetAiReaders } from "./sources";

export interface WidgetAiRequest {
  prompt: string;
  label: string;
  forceAgent: string;
}

function stateBlock(block: WidgetAiStateBlock, readers: WidgetAiReaders): string[] {
  switch (block) {
    case "quick-compare":
      return quickCompareBlock(readers.quickCompare());
    case "unusual-options":
      return rowsBlock("Unusual options flow alerts", readers.unusualOptions(), unusualOptionsRow);
    case "open-interest":
      return rowsBlock("Open-interest movers", readers.openInterest(), openInterestRow);
    case "dark-pool":
      return rowsBlock("Dark-pool prints", readers.darkPool(), darkPoolRow);
  }
}

export function buildWidgetAiPrompt(
  widgetId: string,
  widgetTitle: string,
  option: WidgetAiOptionData,
  readers: WidgetAiReaders,
): string {
  return [
    `[Widget Context: ${widgetTitle} | ${widgetId}]`,
    ...(option.state ? stateBlock(option.state, readers) : []),
    WIDGET_AI_PREAMBLE,
    "",
    ...option.task,
    "",
    WIDGET_AI_SECTIONS,
    ...(option.after ? [option.after] : []),
  ].join("\n");
}

/** The request of one option of a widget, with the state the widget holds now; null for an unknown pair. */
export function buildWidgetAiRequest(
  widgetId: string,
  widgetTitle: string,
  optionId: string,
  readers: WidgetAiReaders = useWidgetAiSources.getState().readers,
): WidgetAiRequest | null {
  const option = podOf(widgetId)?.options.find((candidate) => candidate.id === optionId);
  if (!option) return null;
  return {
    prompt: buildWidgetAiPrompt(widgetId, widgetTitle, option, readers),
    label: `${option.label} - ${widgetTitle}`,
    forceAgent: option.forceAgent,
  };
}
