// Which Google or Apple sign-in is under way in this page: the provider being started, the one
// whose completion is awaited, and the one-time session id the service keeps its tokens under.
import { create } from "zustand";

export type SocialProvider = "google" | "apple";

export interface SocialSignInState {
  busy: SocialProvider | null;
  awaiting: SocialProvider | null;
  pendingSessionId: string | null;
}

export const useSocialSignInStore = create<SocialSignInState>()(() => ({
  busy: null,
  awaiting: null,
  pendingSessionId: null,
}));

/** A sign-in's completion is awaited in this page. */
export const isSocialSignInPending = (): boolean => useSocialSignInStore.getState().pendingSessionId !== null;

export function clearSocialSignIn(): void {
  useSocialSignInStore.setState({ busy: null, awaiting: null, pendingSessionId: null });
}
