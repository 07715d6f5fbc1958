import { CheckCircle2 } from "lucide-react";
import { type FormEvent, useState } from "react";
import { useT } from "../../foundation/i18n";
import { BrandLogo } from "../../foundation/ui";
import { selectAuthError, selectIsLoading, useAuthStore } from "../authStore";
import { ErrorBox, isEmailValid, LinkButton, SubmitButton, TextField } from "./fields";

export interface ForgotPasswordFormProps {
  /** Receives the e-mail as typed here, so the login form can start with it. */
  onSwitchToLogin: (email: string) => void;
  initialEmail?: string;
}

export function ForgotPasswordForm({ onSwitchToLogin, initialEmail = "" }: ForgotPasswordFormProps) {
  const t = useT();
  const isLoading = useAuthStore(selectIsLoading);
  const error = useAuthStore(selectAuthError);
  const clearError = useAuthStore((s) => s.clearError);
  const forgotPassword = useAuthStore((s) => s.forgotPassword);
  const [email, setEmail] = useState(initialEmail);
  const [sent, setSent] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!isEmailValid(email) || isLoading) return;
    try {
      await forgotPassword(email);
      setSent(true);
    } catch {
      // The store holds the error text; the form stays as typed.
    }
  };

  return (
    <div className="mx-auto w-full max-w-sm space-y-5">
      <header className="flex flex-col items-center gap-2 text-center">
        <BrandLogo size="lg" />
        <h1 className="text-lg font-semibold text-neutral-100">{t("auth.forgot.title")}</h1>
        {sent ? null : <p className="text-sm text-neutral-400">{t("auth.forgot.subtitle")}</p>}
      </header>
      {sent ? (
        <div className="flex flex-col items-center gap-3 text-center" data-testid="forgot-sent">
          <CheckCircle2 size={40} className="text-emerald-400" aria-hidden />
          <p className="text-sm text-neutral-200">{t("auth.forgot.sent")}</p>
          <LinkButton onClick={() => onSwitchToLogin(email)}>{t("auth.forgot.back")}</LinkButton>
        </div>
      ) : (
        <form className="space-y-3" onSubmit={submit} noValidate data-testid="forgot-form">
          <ErrorBox message={error} />
          <TextField
            label={t("auth.login.emailLabel")}
            type="email"
            autoComplete="email"
            name="email"
            autoFocus
            value={email}
            onValue={(value) => {
              setEmail(value);
              if (error) clearError();
            }}
          />
          <SubmitButton
            disabled={!isEmailValid(email) || isLoading}
            loading={isLoading}
            testId="forgot-submit"
          >
            {t("auth.forgot.submit")}
          </SubmitButton>
        </form>
      )}
      {sent ? null : (
        <footer className="text-center text-sm text-neutral-400">
          {t("auth.forgot.remember")}{" "}
          <LinkButton onClick={() => onSwitchToLogin(email)}>{t("auth.forgot.signIn")}</LinkButton>
        </footer>
      )}
    </div>
  );
}
