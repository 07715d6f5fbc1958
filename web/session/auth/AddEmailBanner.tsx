// Asks accounts created through Apple without a shared e-mail address to add one.
import { type FormEvent, useState } from "react";
import { useT } from "../../foundation/i18n";
import { analytics } from "../../telemetry";
import { selectIsAuthenticated, selectUser, useAuthStore } from "../authStore";
import { addEmailRequest } from "./requests";

/** The domain the service gives Apple accounts without a shared e-mail (shared with the service). */
export const APPLE_PLACEHOLDER_EMAIL_DOMAIN = "privaterelay.zuvo.invalid";

export function hasPlaceholderEmail(email: string | undefined): boolean {
  return (email ?? "").trim().toLowerCase().endsWith(`@${APPLE_PLACEHOLDER_EMAIL_DOMAIN}`);
}

type Outcome = "idle" | "saving" | "saved" | "taken" | "error";

export function AddEmailBanner() {
  const t = useT();
  const isAuthenticated = useAuthStore(selectIsAuthenticated);
  const user = useAuthStore(selectUser);
  const [dismissed, setDismissed] = useState(false);
  const [email, setEmail] = useState("");
  const [outcome, setOutcome] = useState<Outcome>("idle");

  if (!isAuthenticated || dismissed) return null;
  if (outcome !== "saved" && !hasPlaceholderEmail(user?.email)) return null;

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const trimmed = email.trim();
    const { accessToken } = useAuthStore.getState();
    if (trimmed === "" || !accessToken || outcome === "saving") return;
    setOutcome("saving");
    try {
      const fields = await addEmailRequest(accessToken, trimmed);
      const current = useAuthStore.getState().user;
      if (current) useAuthStore.setState({ user: { ...current, ...fields } });
      void useAuthStore.getState().refetchMe();
      analytics.track("add_email_saved");
      setOutcome("saved");
    } catch (error) {
      const status = (error as { status?: unknown } | null)?.status;
      setOutcome(status === 409 ? "taken" : "error");
    }
  };

  if (outcome === "saved") {
    return (
      <div
        className="flex items-center justify-between gap-3 border-b border-emerald-500/30 bg-emerald-500/10 px-4 py-2 text-sm text-emerald-300"
        aria-live="polite"
        data-testid="add-email-saved"
      >
        <span>{t("addEmail.saved")}</span>
        <button type="button" className="text-xs hover:underline" onClick={() => setDismissed(true)}>
          {t("addEmail.dismiss")}
        </button>
      </div>
    );
  }

  return (
    <form
      className="flex flex-wrap items-center gap-3 border-b border-amber-400/30 bg-amber-400/10 px-4 py-2 text-sm text-amber-100"
      onSubmit={save}
      data-testid="add-email-banner"
    >
      <span className="flex-1">{t("addEmail.prompt")}</span>
      <input
        type="email"
        aria-label={t("addEmail.placeholder")}
        placeholder={t("addEmail.placeholder")}
        className="rounded-md border border-neutral-700 bg-neutral-900 px-2 py-1 text-sm text-neutral-100"
        value={email}
        onChange={(e) => setEmail(e.target.value)}
      />
      <button
        type="submit"
        disabled={email.trim() === "" || outcome === "saving"}
        className="rounded-md bg-amber-400 px-3 py-1 text-xs font-semibold text-neutral-950 disabled:opacity-50"
      >
        {t("addEmail.save")}
      </button>
      <button type="button" className="text-xs hover:underline" onClick={() => setDismissed(true)}>
        {t("addEmail.later")}
      </button>
      {outcome === "taken" || outcome === "error" ? (
        <p role="alert" className="w-full text-xs text-red-300">
          {outcome === "taken" ? t("addEmail.taken") : t("addEmail.error")}
        </p>
      ) : null}
    </form>
  );
}
