// Shared pieces of the sign-in forms: text and password fields with a touched state, the error
// box, the submit button, and the validation rules.
import { Eye, EyeOff, Loader2 } from "lucide-react";
import { type InputHTMLAttributes, type ReactNode, type RefObject, useId, useState } from "react";
import { useT } from "../../foundation/i18n";
import { openUrl } from "../../shell/opener";

export const MIN_PASSWORD_LENGTH = 8;

export const isEmailValid = (email: string): boolean => email.includes("@");

/** The maker's web site, for the legal links. */
export const MAKER_SITE_URL = "https://zuvo.example";

const inputClass =
  "w-full rounded-md border border-neutral-700 bg-neutral-900 px-3 py-2 text-sm text-neutral-100 " +
  "placeholder:text-neutral-500 focus:border-amber-400 focus:outline-none";

interface FieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "onChange" | "value"> {
  label: string;
  value: string;
  onValue: (value: string) => void;
  error?: string | null;
  hint?: string | null;
  inputRef?: RefObject<HTMLInputElement | null>;
}

export function TextField({ label, value, onValue, error, hint, inputRef, ...input }: FieldProps) {
  const id = useId();
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="block text-xs font-medium text-neutral-300">
        {label}
      </label>
      <input
        id={id}
        ref={inputRef}
        className={inputClass}
        value={value}
        onChange={(e) => onValue(e.target.value)}
        aria-invalid={error ? true : undefined}
        aria-describedby={error || hint ? `${id}-note` : undefined}
        {...input}
      />
      <FieldNote id={`${id}-note`} error={error} hint={hint} />
    </div>
  );
}

export function PasswordField({ label, value, onValue, error, hint, inputRef, ...input }: FieldProps) {
  const t = useT();
  const id = useId();
  const [shown, setShown] = useState(false);
  return (
    <div className="space-y-1">
      <label htmlFor={id} className="block text-xs font-medium text-neutral-300">
        {label}
      </label>
      <div className="relative">
        <input
          id={id}
          ref={inputRef}
          type={shown ? "text" : "password"}
          className={`${inputClass} pr-10`}
          value={value}
          onChange={(e) => onValue(e.target.value)}
          aria-invalid={error ? true : undefined}
          aria-describedby={error || hint ? `${id}-note` : undefined}
          {...input}
        />
        <button
          type="button"
          className="absolute inset-y-0 right-0 flex w-10 items-center justify-center text-neutral-400 hover:text-neutral-200"
          aria-label={shown ? t("auth.login.hidePassword") : t("auth.login.showPassword")}
          onClick={() => setShown((s) => !s)}
        >
          {shown ? <EyeOff size={16} aria-hidden /> : <Eye size={16} aria-hidden />}
        </button>
      </div>
      <FieldNote id={`${id}-note`} error={error} hint={hint} />
    </div>
  );
}

function FieldNote({ id, error, hint }: { id: string; error?: string | null; hint?: string | null }) {
  if (error) {
    return (
      <p id={id} className="text-xs text-red-400">
        {error}
      </p>
    );
  }
  if (hint) {
    return (
      <p id={id} className="text-xs text-neutral-500">
        {hint}
      </p>
    );
  }
  return null;
}

export function ErrorBox({ message }: { message: string | null }) {
  if (!message) return null;
  return (
    <div
      role="alert"
      className="rounded-md border border-red-500/40 bg-red-500/10 px-3 py-2 text-sm text-red-300"
    >
      {message}
    </div>
  );
}

export function SubmitButton({
  children,
  disabled,
  loading,
  testId,
}: {
  children: ReactNode;
  disabled: boolean;
  loading: boolean;
  testId?: string;
}) {
  return (
    <button
      type="submit"
      disabled={disabled}
      data-testid={testId}
      className="flex w-full items-center justify-center gap-2 rounded-md bg-amber-400 px-3 py-2 text-sm font-semibold text-neutral-950 hover:bg-amber-300 disabled:cursor-not-allowed disabled:opacity-50"
    >
      {loading ? <Loader2 size={16} className="animate-spin" aria-hidden /> : null}
      {children}
    </button>
  );
}

export function LinkButton({
  children,
  onClick,
  testId,
}: {
  children: ReactNode;
  onClick: () => void;
  testId?: string;
}) {
  return (
    <button
      type="button"
      className="font-medium text-amber-400 hover:underline"
      onClick={onClick}
      data-testid={testId}
    >
      {children}
    </button>
  );
}

export const TERMS_URL = `${MAKER_SITE_URL}/terms`;
export const PRIVACY_URL = `${MAKER_SITE_URL}/privacy-policy`;

/** Terms and privacy, opened through the opener in a new window: the app's view never leaves. */
export function LegalLinks() {
  const t = useT();
  const link = (url: string, label: string, testId: string) => (
    <a
      href={url}
      target="_blank"
      rel="noopener noreferrer"
      className="hover:underline"
      data-testid={testId}
      onClick={(event) => {
        event.preventDefault();
        openUrl(url).catch(() => {
          // Both addresses are fixed https links; a failing opener leaves the screen as it is.
        });
      }}
    >
      {label}
    </a>
  );
  return (
    <p className="flex justify-center gap-4 text-xs text-neutral-500">
      {link(TERMS_URL, t("welcome.terms"), "legal-terms")}
      {link(PRIVACY_URL, t("welcome.privacy"), "legal-privacy")}
    </p>
  );
}

/** Field state of the login fields: valid, and which errors show. */
export function loginValidation(
  email: string,
  password: string,
  touched: { email: boolean; password: boolean },
) {
  return {
    valid: isEmailValid(email) && password !== "",
    emailError: touched.email && email !== "" && !isEmailValid(email),
    passwordError: touched.password && password === "",
  };
}

export function registerValidation(
  email: string,
  password: string,
  confirm: string,
  touched: { email: boolean; password: boolean; confirm: boolean },
) {
  return {
    valid: isEmailValid(email) && password.length >= MIN_PASSWORD_LENGTH && confirm === password,
    emailError: touched.email && email !== "" && !isEmailValid(email),
    passwordError: touched.password && password.length < MIN_PASSWORD_LENGTH,
    confirmError: touched.confirm && confirm !== password,
  };
}
