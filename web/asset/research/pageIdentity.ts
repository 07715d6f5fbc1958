// Calls back when a chosen part of the page's identity (account, tokens, active workspace) changes.
import { useAuthStore } from "../../session/authStore";
import { useWorkspaceStore } from "../../workspace/workspaces/pageStore";

export type IdentityParts = (
  auth: ReturnType<typeof useAuthStore.getState>,
  activeWorkspaceId: string | null,
) => unknown[];

export function onPageIdentityChange(parts: IdentityParts, listener: () => void): () => void {
  const identity = () =>
    JSON.stringify(parts(useAuthStore.getState(), useWorkspaceStore.getState().activeWorkspaceId ?? null));
  let last = identity();
  const check = () => {
    const next = identity();
    if (next === last) return;
    last = next;
    listener();
  };
  const offAuth = useAuthStore.subscribe(check);
  const offWorkspace = useWorkspaceStore.subscribe(check);
  return () => {
    offAuth();
    offWorkspace();
  };
}
