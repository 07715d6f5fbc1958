// Whether a research scope still belongs to the page: a signed-in user who is not a guest, with the
// scope's user id, in the scope's workspace.
import type { ResearchScope } from "../asset/research/scope";

export function researchScopeHolds(
  scope: ResearchScope,
  user: { id: string; role: string } | null,
  activeWorkspaceId: string | null | undefined,
): boolean {
  return (
    user !== null &&
    user.role !== "GUEST" &&
    user.id === scope.userId &&
    activeWorkspaceId === scope.workspaceId
  );
}
