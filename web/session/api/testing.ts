// Test support only: puts every piece of module state back to its start.
import { resetAuthHooksForTests } from "./authHooks";
import { clearAllAuthStrikes } from "./breaker";
import { resetRefreshForTests } from "./refresh";
import { forgetSessionRequests } from "./requestState";
import { resetSessionForTests } from "./session";

export function resetApiStateForTests(): void {
  resetAuthHooksForTests();
  clearAllAuthStrikes();
  resetRefreshForTests();
  forgetSessionRequests();
  resetSessionForTests();
}
