// The research section's ties to the page: the research generation moved by the account and the
// workspace, the scope check over the signed-in session, the page's API client, locks and downloads.
import { apiClient, captureSessionGuard, JsonText } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { TransferLocks } from "./manualSync";
import { onPageIdentityChange } from "./pageIdentity";
import { type ResearchScope, safeLocalStorage } from "./scope";
import {
  type AccountSession,
  advanceResearchGeneration,
  captureScopeCheck,
  createResearchSpacesApi,
  hasAccountSession,
  researchLinkKey,
  type ScopeCheck,
} from "./spaces";

// A new workspace, account, role or token makes every running research operation stale.
onPageIdentityChange(
  (auth, workspaceId) => [
    workspaceId,
    auth.user?.id ?? null,
    auth.user?.role ?? null,
    auth.accessToken,
    auth.refreshToken,
  ],
  advanceResearchGeneration,
);

export const pageResearchSpacesApi = createResearchSpacesApi(apiClient, (text) => new JsonText(text));

export function pageAccountSession(): AccountSession {
  const { user, accessToken } = useAuthStore.getState();
  return { user, accessToken };
}

export const pageHasAccountSession = (scope: ResearchScope): boolean =>
  hasAccountSession(pageAccountSession(), scope);

/** The link record's text as stored now (null when none or unreadable). */
export function pageLinkRaw(scope: ResearchScope): string | null {
  if (!scope.userId) return null;
  return safeLocalStorage()?.getItem(researchLinkKey(scope.userId, scope.workspaceId)) ?? null;
}

export function pageScopeCheck(
  scope: ResearchScope,
  isMounted: () => boolean,
  linkRaw: string | null,
): ScopeCheck {
  return captureScopeCheck(
    {
      captureSession: () => captureSessionGuard(),
      isMounted,
      session: pageAccountSession,
      activeWorkspaceId: () => useWorkspaceStore.getState().activeWorkspaceId ?? null,
      linkRaw: () => pageLinkRaw(scope),
    },
    scope,
    linkRaw,
  );
}

/** The page's Web Locks manager, or null where there is none. */
export function pageLocks(): TransferLocks | null {
  const locks = typeof navigator === "undefined" ? undefined : navigator.locks;
  return locks ? (locks as unknown as TransferLocks) : null;
}
