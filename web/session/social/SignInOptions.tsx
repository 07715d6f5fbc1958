// The Google and Apple buttons of the sign-in and registration forms.
import { Apple, Loader2 } from "lucide-react";
import { useEffect } from "react";
import { useT } from "../../foundation/i18n";
import { IS_ANDROID, IS_NATIVE_SHELL } from "../../foundation/platform";
import { useAuthStore } from "../authStore";
import { type SocialProvider, socialSignIn, useSocialSignInStore, watchSocialSignIn } from "./index";

export interface SignInOptionsProps {
  compact?: boolean;
  intent?: "sign-in" | "create-account";
}

export function SignInOptions({ compact = false, intent = "sign-in" }: SignInOptionsProps) {
  const t = useT();
  const isLoading = useAuthStore((s) => s.isLoading);
  const busy = useSocialSignInStore((s) => s.busy);
  const awaiting = useSocialSignInStore((s) => s.awaiting);
  useEffect(() => watchSocialSignIn(), []);
  const mode = intent === "create-account" ? "register" : "login";
  const section = intent === "create-account" ? "auth.register" : "auth.login";

  const button = (provider: SocialProvider) => {
    const isAwaited = awaiting === provider;
    const disabled = !isAwaited && (isLoading || busy !== null);
    const label = t(`${section}.${provider}` as "auth.login.google");
    const working = isAwaited || (busy === provider && provider === "apple");
    const text = isAwaited
      ? t("auth.social.completing")
      : busy === "apple" && provider === "apple"
        ? t("auth.social.connecting")
        : label;
    return (
      <button
        key={provider}
        type="button"
        data-testid={`sign-in-${provider}`}
        aria-label={label}
        disabled={disabled}
        className="flex w-full items-center justify-center gap-2 rounded-md border border-zinc-700 bg-zinc-900 px-3 py-2 text-sm text-zinc-100 hover:bg-zinc-800 disabled:opacity-50"
        onClick={() =>
          void (isAwaited ? socialSignIn.manualCheck(provider, mode) : socialSignIn.start(provider, mode))
        }
      >
        {working ? (
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" />
        ) : (
          <ProviderMark provider={provider} />
        )}
        {compact && !isAwaited ? null : <span>{text}</span>}
      </button>
    );
  };

  return (
    <div className={compact ? "flex gap-2" : "flex flex-col gap-2"} data-testid="sign-in-options">
      {IS_ANDROID ? null : button("apple")}
      {button("google")}
    </div>
  );
}

function ProviderMark({ provider }: { provider: SocialProvider }) {
  if (provider === "apple") return <Apple className="h-4 w-4" aria-hidden="true" />;
  return (
    <span aria-hidden="true" className="inline-flex h-4 w-4 items-center justify-center text-xs font-bold">
      G
    </span>
  );
}

/**
 * The buttons and the divider above the e-mail sign-in, in the desktop program; the web build's
 * popup sign-in with Google and Apple joins here.
 */
export function SocialSignInSection({ intent }: Pick<SignInOptionsProps, "intent">) {
  const t = useT();
  if (!IS_NATIVE_SHELL) return null;
  return (
    <>
      <SignInOptions intent={intent} />
      <p className="text-center text-xs text-neutral-500">{t("auth.social.orDivider")}</p>
    </>
  );
}
