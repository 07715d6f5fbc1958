// The full-window signed-out screen: the login, registration and password-reset forms, one at a
// time. The onboarding screens will wrap these forms when they exist.
import { useState } from "react";
import { useAuthStore } from "../authStore";
import { ForgotPasswordForm } from "./ForgotPasswordForm";
import { LoginForm } from "./LoginForm";
import { RegisterForm } from "./RegisterForm";

export type SignInScreenMode = "login" | "register" | "forgot";

export function SignInScreen({ initialMode = "login" }: { initialMode?: SignInScreenMode }) {
  const clearError = useAuthStore((s) => s.clearError);
  const [mode, setMode] = useState<SignInScreenMode>(initialMode);
  const [forgotEmail, setForgotEmail] = useState("");

  const switchTo = (next: SignInScreenMode) => {
    clearError();
    setMode(next);
  };

  return (
    <main
      className="flex min-h-dvh items-center justify-center bg-neutral-950 px-4 py-10"
      data-testid="sign-in-screen"
    >
      {mode === "login" ? (
        <LoginForm
          onSwitchToRegister={() => switchTo("register")}
          onForgotPassword={(email) => {
            setForgotEmail(email);
            switchTo("forgot");
          }}
        />
      ) : mode === "register" ? (
        <RegisterForm onSwitchToLogin={() => switchTo("login")} />
      ) : (
        <ForgotPasswordForm onSwitchToLogin={() => switchTo("login")} initialEmail={forgotEmail} />
      )}
    </main>
  );
}
