// The full-window screen of a signed-out user: the sign-in, registration and password-reset forms.
import { useState } from "react";
import { ForgotPasswordForm } from "../session/auth/ForgotPasswordForm";
import { LoginForm } from "../session/auth/LoginForm";
import { RegisterForm } from "../session/auth/RegisterForm";

export type SignInMode = "login" | "register";

export interface SignedOutScreenProps {
  mode: SignInMode;
  onModeChange: (mode: SignInMode) => void;
}

export function SignedOutScreen({ mode, onModeChange }: SignedOutScreenProps) {
  const [forgotEmail, setForgotEmail] = useState<string | null>(null);

  let form: React.JSX.Element;
  if (forgotEmail !== null) {
    form = <ForgotPasswordForm initialEmail={forgotEmail} onSwitchToLogin={() => setForgotEmail(null)} />;
  } else if (mode === "register") {
    form = <RegisterForm onSwitchToLogin={() => onModeChange("login")} />;
  } else {
    form = (
      <LoginForm onSwitchToRegister={() => onModeChange("register")} onForgotPassword={setForgotEmail} />
    );
  }

  return (
    <main
      data-testid="signed-out-screen"
      className="flex min-h-dvh w-full items-center justify-center overflow-y-auto bg-[#09090b] px-4 py-10 text-stone-100"
    >
      <div className="w-full max-w-md rounded-xl border border-stone-800 bg-[#111114] p-8 shadow-2xl">
        {form}
      </div>
    </main>
  );
}
