import { type FormEvent, useEffect, useRef, useState } from "react";
import { useLocalized, useT } from "../../foundation/i18n";
import { BrandLogo } from "../../foundation/ui";
import { analytics } from "../../telemetry";
import { selectAuthError, selectIsLoading, useAuthStore } from "../authStore";
import { SocialSignInSection } from "../social/SignInOptions";
import {
  ErrorBox,
  LegalLinks,
  LinkButton,
  PasswordField,
  registerValidation,
  SubmitButton,
  TextField,
} from "./fields";

const HEADING = {
  en: "Open your terminal",
  es: "Abre tu terminal",
  de: "Öffne dein Terminal",
  fr: "Ouvrez votre terminal",
};

/** Name, e-mail, password and confirmation with their checks; submits to `register`. */
export function RegisterFields({ showError = true }: { showError?: boolean }) {
  const t = useT();
  const isLoading = useAuthStore(selectIsLoading);
  const error = useAuthStore(selectAuthError);
  const clearError = useAuthStore((s) => s.clearError);
  const register = useAuthStore((s) => s.register);
  const [name, setName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [touched, setTouched] = useState({ email: false, password: false, confirm: false });
  const nameRef = useRef<HTMLInputElement>(null);

  useEffect(() => nameRef.current?.focus(), []);

  const check = registerValidation(email, password, confirm, touched);
  const edit = (apply: (value: string) => void) => (value: string) => {
    apply(value);
    if (error) clearError();
  };
  const leave = (field: keyof typeof touched) => () => setTouched((s) => ({ ...s, [field]: true }));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    setTouched({ email: true, password: true, confirm: true });
    if (!check.valid || isLoading) return;
    const trimmed = name.trim();
    void register(email, password, trimmed === "" ? undefined : trimmed);
  };

  return (
    <form className="space-y-3" onSubmit={submit} noValidate data-testid="register-form">
      {showError ? <ErrorBox message={error} /> : null}
      <TextField
        label={t("auth.register.nameLabel")}
        autoComplete="name"
        name="name"
        inputRef={nameRef}
        value={name}
        onValue={edit(setName)}
      />
      <TextField
        label={t("auth.login.emailLabel")}
        type="email"
        autoComplete="email"
        name="email"
        value={email}
        onValue={edit(setEmail)}
        onBlur={leave("email")}
        error={check.emailError ? t("auth.register.errEmailInvalid") : null}
      />
      <PasswordField
        label={t("auth.login.passwordLabel")}
        autoComplete="new-password"
        name="password"
        value={password}
        onValue={edit(setPassword)}
        onBlur={leave("password")}
        error={check.passwordError ? t("auth.register.errPasswordShort") : null}
        hint={touched.password ? null : t("auth.register.passwordHint")}
      />
      <PasswordField
        label={t("auth.register.confirmLabel")}
        autoComplete="new-password"
        name="confirmPassword"
        value={confirm}
        onValue={edit(setConfirm)}
        onBlur={leave("confirm")}
        error={check.confirmError ? t("auth.register.errPasswordsMismatch") : null}
      />
      <SubmitButton disabled={!check.valid || isLoading} loading={isLoading} testId="register-submit">
        {t("auth.register.submit")}
      </SubmitButton>
    </form>
  );
}

export interface RegisterFormProps {
  onSwitchToLogin: () => void;
}

export function RegisterForm({ onSwitchToLogin }: RegisterFormProps) {
  const t = useT();
  const { L } = useLocalized();
  const error = useAuthStore(selectAuthError);
  const [emailShown, setEmailShown] = useState(false);

  return (
    <div className="mx-auto w-full max-w-sm space-y-5">
      <header className="flex flex-col items-center gap-2 text-center">
        <BrandLogo size="lg" />
        <h1 className="text-lg font-semibold text-neutral-100">{L(HEADING)}</h1>
        <p className="text-sm text-neutral-400">{t("auth.register.title")}</p>
      </header>
      <ErrorBox message={error} />
      <SocialSignInSection intent="create-account" />
      {emailShown ? (
        <RegisterFields showError={false} />
      ) : (
        <button
          type="button"
          className="w-full rounded-md border border-neutral-700 px-3 py-2 text-sm font-medium text-neutral-100 hover:bg-neutral-800"
          onClick={() => {
            analytics.track("auth_method_selected", { method: "email", mode: "register" });
            setEmailShown(true);
          }}
          data-testid="register-email-option"
        >
          {t("auth.register.emailOption")}
        </button>
      )}
      <footer className="space-y-3 text-center text-sm text-neutral-400">
        <p>
          {t("auth.register.haveAccount")}{" "}
          <LinkButton onClick={onSwitchToLogin} testId="register-to-login">
            {t("auth.register.signIn")}
          </LinkButton>
        </p>
        <LegalLinks />
      </footer>
    </div>
  );
}
