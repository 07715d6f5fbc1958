// The sign-in dialog that any screen opens over the terminal with the window event
// "open-auth-modal" {mode: "login" | "register"}; it closes on "close-auth-modal" and after a
// completed sign-in.
import { X } from "lucide-react";
import { useEffect, useState } from "react";
import { useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { AUTH_SUCCEEDED_EVENT, useAuthStore } from "../authStore";
import { LinkButton } from "./fields";
import { LoginFields } from "./LoginForm";
import { RegisterFields } from "./RegisterForm";

export const OPEN_AUTH_MODAL_EVENT = "open-auth-modal";
export const CLOSE_AUTH_MODAL_EVENT = "close-auth-modal";

export type AuthModalMode = "login" | "register";

/** Opens the sign-in dialog (the host must be mounted). */
export function openAuthModal(mode: AuthModalMode = "login"): void {
  window.dispatchEvent(new CustomEvent(OPEN_AUTH_MODAL_EVENT, { detail: { mode } }));
}

export function closeAuthModal(): void {
  window.dispatchEvent(new Event(CLOSE_AUTH_MODAL_EVENT));
}

function modeOf(event: Event): AuthModalMode {
  const detail = (event as CustomEvent<unknown>).detail;
  const mode =
    typeof detail === "object" && detail !== null ? (detail as { mode?: unknown }).mode : undefined;
  return mode === "login" ? "login" : "register";
}

export function AuthModalHost() {
  const t = useT();
  const clearError = useAuthStore((s) => s.clearError);
  const [mode, setMode] = useState<AuthModalMode | null>(null);

  useEffect(() => {
    const open = (event: Event) => setMode(modeOf(event));
    const close = () => setMode(null);
    window.addEventListener(OPEN_AUTH_MODAL_EVENT, open);
    window.addEventListener(CLOSE_AUTH_MODAL_EVENT, close);
    window.addEventListener(AUTH_SUCCEEDED_EVENT, close);
    return () => {
      window.removeEventListener(OPEN_AUTH_MODAL_EVENT, open);
      window.removeEventListener(CLOSE_AUTH_MODAL_EVENT, close);
      window.removeEventListener(AUTH_SUCCEEDED_EVENT, close);
    };
  }, []);

  const switchTo = (next: AuthModalMode) => {
    clearError();
    setMode(next);
  };
  const title = mode === "login" ? t("auth.login.title") : t("auth.register.title");

  return (
    <Modal
      open={mode !== null}
      onClose={() => setMode(null)}
      title={title}
      titleHidden
      size="custom"
      testId="auth-modal"
      panelClassName="w-[440px] max-w-[92vw] max-h-[90vh]"
      header={
        <div className="flex justify-end p-2">
          <button
            type="button"
            className="rounded p-1 text-neutral-400 hover:bg-neutral-800 hover:text-neutral-100"
            aria-label={t("auth.social.close")}
            onClick={() => setMode(null)}
          >
            <X size={18} aria-hidden />
          </button>
        </div>
      }
    >
      <div className="space-y-4 px-6 pb-6">
        {mode === "login" ? (
          <>
            <h2 className="text-center text-base font-semibold text-neutral-100">{t("auth.login.title")}</h2>
            <LoginFields />
            <p className="text-center text-sm text-neutral-400">
              {t("auth.login.noAccount")}{" "}
              <LinkButton onClick={() => switchTo("register")} testId="auth-modal-to-register">
                {t("auth.login.createOne")}
              </LinkButton>
            </p>
          </>
        ) : (
          <>
            <h2 className="text-center text-base font-semibold text-neutral-100">
              {t("auth.register.title")}
            </h2>
            <RegisterFields />
            <p className="text-center text-sm text-neutral-400">
              {t("auth.register.haveAccount")}{" "}
              <LinkButton onClick={() => switchTo("login")} testId="auth-modal-to-login">
                {t("auth.register.signIn")}
              </LinkButton>
            </p>
          </>
        )}
      </div>
    </Modal>
  );
}
