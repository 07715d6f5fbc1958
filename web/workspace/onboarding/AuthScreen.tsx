// The full-window sign-in screen: the login, registration and password-reset forms, with the live
// desk preview beside them on wide windows.
import { useEffect, useState } from "react";
import { ForgotPasswordForm } from "../../session/auth/ForgotPasswordForm";
import { LoginForm } from "../../session/auth/LoginForm";
import { RegisterForm } from "../../session/auth/RegisterForm";
import { useAuthStore } from "../../session/authStore";
import { analytics } from "../../telemetry";
import { DeskPreview } from "./DeskPreview";

export type AuthMode = "register" | "login" | "forgot";

/** From this width the desk preview sits beside the form. */
export const PREVIEW_MIN_WIDTH = 1_024;

function useWideWindow(): boolean {
  const [wide, setWide] = useState(() => window.innerWidth >= PREVIEW_MIN_WIDTH);
  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= PREVIEW_MIN_WIDTH);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return wide;
}

export function AuthScreen({ initialMode = "register" }: { initialMode?: "register" | "login" }) {
  const clearError = useAuthStore((s) => s.clearError);
  const [mode, setMode] = useState<AuthMode>(initialMode);
  // The e-mail typed in the login form, carried to the reset form and back.
  const [email, setEmail] = useState("");
  const wide = useWideWindow();
  useEffect(() => analytics.track("auth_screen_shown", { mode }), [mode]);

  const switchTo = (next: AuthMode) => {
    clearError();
    setMode(next);
  };

  const form =
    mode === "login" ? (
      <LoginForm
        initialEmail={email}
        onSwitchToRegister={() => switchTo("register")}
        onForgotPassword={(typed) => {
          setEmail(typed);
          switchTo("forgot");
        }}
      />
    ) : mode === "register" ? (
      <RegisterForm onSwitchToLogin={() => switchTo("login")} />
    ) : (
      <ForgotPasswordForm
        initialEmail={email}
        onSwitchToLogin={(typed) => {
          setEmail(typed);
          switchTo("login");
        }}
      />
    );

  return (
    <main
      className={`min-h-dvh bg-neutral-950 px-4 py-10 ${wide ? "grid grid-cols-2 gap-8" : "flex items-center justify-center"}`}
      data-testid="sign-in-screen"
      data-mode={mode}
    >
      {wide ? <DeskPreview /> : null}
      <div className="flex items-center justify-center">{form}</div>
    </main>
  );
}
