// The research section's page: the page's locks, downloads, chat store, chat rail and sync ties.
import { useChatStore } from "../../chat";
import { downloadJsonText } from "../../foundation/download";
import { useLayoutStore } from "../../workspace";
import { pageHasAccountSession, pageLocks, pageResearchSpacesApi, pageScopeCheck } from "./page";
import type { ResearchSectionPage } from "./ResearchSection";
import { safeLocalStorage } from "./scope";

export const pageResearchSection: ResearchSectionPage = {
  locks: pageLocks,
  download: downloadJsonText,
  prepareChat: (selection, locale) => useChatStore.getState().prepareResearchChat(selection, locale),
  showChat: () => {
    if (useLayoutStore.getState().chatCollapsed) useLayoutStore.getState().toggleChat();
  },
  sync: {
    api: pageResearchSpacesApi,
    get storage() {
      return safeLocalStorage();
    },
    get locks() {
      return pageLocks();
    },
    download: downloadJsonText,
    hasAccountSession: pageHasAccountSession,
    scopeCheck: pageScopeCheck,
  },
};
