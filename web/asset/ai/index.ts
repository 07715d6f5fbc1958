// The asset view's AI launcher bound to the page's chat, layout and asset cache.
import { useChatStore } from "../../chat";
import { translate } from "../../foundation/i18n";
import { useLayoutStore } from "../../workspace";
import { useAssetDataCache } from "..";
import { ENGLISH_EVIDENCE_LABELS } from "../facts/labels";
import { createAnalysisLauncher } from "./launcher";
import { createQuoteContext } from "./onScreenState";

/** The prompt behind the block of what the asset view shows of the symbol, or the prompt alone. */
export const prependQuoteContext = createQuoteContext({
  entries: () => useAssetDataCache.getState().entries,
  now: Date.now,
  labels: () => ENGLISH_EVIDENCE_LABELS,
});

export const analysisLauncher = createAnalysisLauncher({
  isChatCollapsed: () => useLayoutStore.getState().chatCollapsed,
  openChat: () => useLayoutStore.getState().toggleChat(),
  newChatTab: () => useChatStore.getState().newTab(),
  addContext: (item) => useChatStore.getState().addContext(item),
  send: (title, content) => useChatStore.getState().sendMessage(title, title, content),
  prependQuoteContext,
  analysisLabel: (section) => translate(`asset.ai.option.${section}.label`),
});
