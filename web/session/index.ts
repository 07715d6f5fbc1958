// The session subsystem's public names. The API client lives in ./api.
export { AddEmailBanner, APPLE_PLACEHOLDER_EMAIL_DOMAIN, hasPlaceholderEmail } from "./auth/AddEmailBanner";
export {
  AuthModalHost,
  type AuthModalMode,
  CLOSE_AUTH_MODAL_EVENT,
  closeAuthModal,
  OPEN_AUTH_MODAL_EVENT,
  openAuthModal,
} from "./auth/AuthModalHost";
export { ForgotPasswordForm, type ForgotPasswordFormProps } from "./auth/ForgotPasswordForm";
export { LoginForm, type LoginFormProps } from "./auth/LoginForm";
export { RegisterForm, type RegisterFormProps } from "./auth/RegisterForm";
export {
  AuthRequestError,
  addEmailRequest,
  deleteAccountRequest,
  fetchWithCookies,
  forgotPasswordRequest,
  getMeRequest,
  loginRequest,
  logoutRequest,
  readAuthError,
  refreshRequest,
  registerRequest,
  signupAttributionRequest,
} from "./auth/requests";
export {
  AUTH_LOGOUT_EVENT,
  AUTH_SESSION_CHANNEL,
  AUTH_SUCCEEDED_EVENT,
  type AuthState,
  applySession,
  authErrorMessage,
  clearSession,
  requestPeerSession,
  SESSION_KEYS,
  type SessionChannelMessage,
  saveSession,
  selectAuthError,
  selectIsAdmin,
  selectIsAuthenticated,
  selectIsInitialized,
  selectIsLoading,
  selectUser,
  useAuthStore,
} from "./authStore";
export { persistGet, persistRemove, persistSet, SESSION_STORE_FILE } from "./persistStore";
export type { AuthResponse, User } from "./types";
