// The research section's page: the page's locks, downloads, chat store, chat rail and sync ties.
import { useChatStore } from "../../chat";
import { useLayoutStore } from "../../workspace";
import {
  downloadJsonFile,
  pageHasAccountSession,
  pageLocks,
  pageResearchSpacesApi,
  pageScopeCheck,
} from "./page";
import type { ResearchSectionPage } from "./ResearchSection";
import { safeLocalStorage } from "./scope";

export const pageResearchSection: ResearchSectionPage = {
  locks: pageLocks,
  download: downloadJsonFile,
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
    download: downloadJsonFile,
    hasAccountSession: pageHasAccountSession,
    scopeCheck: pageScopeCheck,
  },
};
