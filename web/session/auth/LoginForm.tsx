import { type FormEvent, useEffect, useRef, useState } from "react";
import { useT } from "../../foundation/i18n";
import { IS_MOBILE, IS_WEB_BUILD } from "../../foundation/platform";
import { BrandLogo } from "../../foundation/ui";
import { analytics } from "../../telemetry";
import { selectAuthError, selectIsLoading, useAuthStore } from "../authStore";
import { SocialSignInSection } from "../social/SignInOptions";
import {
  ErrorBox,
  LegalLinks,
  LinkButton,
  loginValidation,
  PasswordField,
  SubmitButton,
  TextField,
} from "./fields";

interface LoginFieldsProps {
  /** Shown under the password field when given. */
  onForgotPassword?: (email: string) => void;
  /** False when the surrounding form shows the store's error itself. */
  showError?: boolean;
  /** The e-mail the fields start with (carried back from the reset form). */
  initialEmail?: string;
}

/** E-mail and password with their checks; submits to `login`. What was typed stays on failure. */
export function LoginFields({ onForgotPassword, showError = true, initialEmail = "" }: LoginFieldsProps) {
  const t = useT();
  const isLoading = useAuthStore(selectIsLoading);
  const error = useAuthStore(selectAuthError);
  const clearError = useAuthStore((s) => s.clearError);
  const login = useAuthStore((s) => s.login);
  const [email, setEmail] = useState(initialEmail);
  const [password, setPassword] = useState("");
  const [touched, setTouched] = useState({ email: false, password: false });
  const emailRef = useRef<HTMLInputElement>(null);

  useEffect(() => emailRef.current?.focus(), []);

  const check = loginValidation(email, password, touched);
  const edit = (apply: (value: string) => void) => (value: string) => {
    apply(value);
    if (error) clearError();
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched({ email: true, password: true });
    if (!check.valid || isLoading) return;
    void login(email, password);
  };

  return (
    <form className="space-y-3" onSubmit={submit} noValidate data-testid="login-form">
      {showError ? <ErrorBox message={error} /> : null}
      <TextField
        label={t("auth.login.emailLabel")}
        type="email"
        autoComplete="email"
        name="email"
        inputRef={emailRef}
        value={email}
        onValue={edit(setEmail)}
        onBlur={() => setTouched((s) => ({ ...s, email: true }))}
        error={check.emailError ? t("auth.login.errEmailInvalid") : null}
      />
      <PasswordField
        label={t("auth.login.passwordLabel")}
        autoComplete="current-password"
        name="password"
        value={password}
        onValue={edit(setPassword)}
        onBlur={() => setTouched((s) => ({ ...s, password: true }))}
        error={check.passwordError ? t("auth.login.errPasswordRequired") : null}
      />
      {onForgotPassword ? (
        <div className="text-right text-xs">
          <LinkButton onClick={() => onForgotPassword(email)} testId="login-forgot">
            {t("auth.login.forgot")}
          </LinkButton>
        </div>
      ) : null}
      <SubmitButton disabled={!check.valid || isLoading} loading={isLoading} testId="login-submit">
        {t("auth.login.submit")}
      </SubmitButton>
    </form>
  );
}

export interface LoginFormProps {
  onSwitchToRegister: () => void;
  onForgotPassword: (email: string) => void;
  /** An e-mail carried in from elsewhere opens the e-mail fields with it. */
  initialEmail?: string;
}

export function LoginForm({ onSwitchToRegister, onForgotPassword, initialEmail = "" }: LoginFormProps) {
  const t = useT();
  const error = useAuthStore(selectAuthError);
  const [emailShown, setEmailShown] = useState(initialEmail !== "");

  return (
    <div className="mx-auto w-full max-w-sm space-y-5">
      <header className="flex flex-col items-center gap-3 text-center">
        <BrandLogo size="lg" />
        <h1 className="text-lg font-semibold text-neutral-100">{t("auth.login.title")}</h1>
        {!IS_WEB_BUILD && !IS_MOBILE ? (
          <span className="rounded-full border border-amber-400/40 px-2 py-0.5 text-[11px] text-amber-300">
            {t("auth.social.desktopBadge")}
          </span>
        ) : null}
      </header>
      <ErrorBox message={error} />
      <SocialSignInSection intent="sign-in" />
      {emailShown ? (
        <>
          <LoginFields onForgotPassword={onForgotPassword} showError={false} initialEmail={initialEmail} />
          <div className="text-center text-xs">
            <LinkButton onClick={() => setEmailShown(false)}>{t("auth.login.hideEmail")}</LinkButton>
          </div>
        </>
      ) : (
        <button
          type="button"
          className="w-full rounded-md border border-neutral-700 px-3 py-2 text-sm font-medium text-neutral-100 hover:bg-neutral-800"
          onClick={() => {
            analytics.track("auth_method_selected", { method: "email", mode: "login" });
            setEmailShown(true);
          }}
          data-testid="login-email-option"
        >
          {t("auth.login.emailOption")}
        </button>
      )}
      <footer className="space-y-3 text-center text-sm text-neutral-400">
        <p>
          {t("auth.login.noAccount")}{" "}
          <LinkButton onClick={onSwitchToRegister} testId="login-to-register">
            {t("auth.login.createOne")}
          </LinkButton>
        </p>
        <LegalLinks />
      </footer>
    </div>
  );
}
