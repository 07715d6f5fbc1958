// The observation feed of one stock's asset view in the page: its research scope is read from the
// signed-in account and the active workspace, and a change of the user, the role or the workspace
// starts a new generation (pending samples dropped, nothing reloaded).
import { captureSessionGuard } from "../../session/api";
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";
import type { AssetRef } from "../types";
import { createObservationFeed, type ObservationFeed } from "./feedStore";
import { onPageIdentityChange } from "./pageIdentity";
import { type ResearchScope, trimUpperSymbol } from "./scope";

/** The research scope of `asset` as it is now; a guest has no user id. */
export function currentResearchScope(asset: Pick<AssetRef, "symbol" | "type">): ResearchScope {
  const user = useAuthStore.getState().user;
  return {
    userId: user && user.role !== "GUEST" ? user.id : null,
    workspaceId: useWorkspaceStore.getState().activeWorkspaceId ?? null,
    assetType: asset.type,
    symbol: trimUpperSymbol(asset.symbol),
  };
}

export function createAssetObservationFeed(asset: Pick<AssetRef, "symbol" | "type">): {
  feed: ObservationFeed;
  dispose(): void;
} {
  let mounted = true;
  const feed = createObservationFeed({
    currentScope: () => currentResearchScope(asset),
    captureSession: () => {
      const guard = captureSessionGuard();
      return () => {
        try {
          guard();
          return true;
        } catch {
          return false;
        }
      };
    },
    mounted: () => mounted,
  });
  const offIdentity = onPageIdentityChange(
    (auth, workspaceId) => [auth.user?.id ?? null, auth.user?.role ?? null, workspaceId],
    () => feed.newGeneration(),
  );
  return {
    feed,
    dispose() {
      mounted = false;
      offIdentity();
      feed.newGeneration();
    },
  };
}
