// The signed-out start once the introduction is behind the user: what the product is, and the
// two ways in.
import { useEffect } from "react";
import { useDualScreen } from "../../foundation/device";
import { useT } from "../../foundation/i18n";
import { BrandLogo } from "../../foundation/ui";
import { LegalLinks } from "../../session/auth/fields";
import { analytics } from "../../telemetry";

export function WelcomeScreen({
  onGetStarted,
  onSignIn,
}: {
  onGetStarted: () => void;
  onSignIn: () => void;
}) {
  const t = useT();
  const dual = useDualScreen();
  useEffect(() => analytics.track("welcome_screen_shown"), []);

  const brand = (
    <div className="flex flex-col items-center gap-4 text-center">
      <BrandLogo size="lg" />
      <h1 className="text-3xl font-semibold text-stone-100">{t("welcome.heading")}</h1>
    </div>
  );
  const rest = (
    <div className="flex w-full max-w-sm flex-col items-center gap-6">
      <ul className="w-full space-y-2 text-sm text-stone-300">
        {(["research", "filings", "briefs"] as const).map((bullet) => (
          <li key={bullet} className="flex gap-2">
            <span className="text-amber-400">•</span>
            {t(`welcome.bullets.${bullet}`)}
          </li>
        ))}
      </ul>
      <button
        type="button"
        data-testid="welcome-get-started"
        className="w-full rounded-md bg-amber-500 px-4 py-2.5 text-sm font-semibold text-stone-950 hover:bg-amber-400"
        onClick={() => {
          analytics.track("welcome_primary_clicked", { cta: "get_started" });
          onGetStarted();
        }}
      >
        {t("welcome.getStarted")}
      </button>
      <p className="text-center text-[11px] leading-relaxed text-stone-500">{t("welcome.disclaimer")}</p>
      <button
        type="button"
        data-testid="welcome-sign-in"
        className="text-sm text-stone-300 hover:text-stone-100 hover:underline"
        onClick={() => {
          analytics.track("auth_modal_shown", { source: "login_link" });
          onSignIn();
        }}
      >
        {t("welcome.haveAccount")}
      </button>
      <LegalLinks />
    </div>
  );

  return (
    <main
      data-testid="welcome-screen"
      className={`min-h-dvh bg-neutral-950 px-6 py-10 ${
        dual ? "grid grid-cols-2 items-center gap-8" : "flex flex-col items-center justify-center gap-10"
      }`}
    >
      {brand}
      <div className="flex justify-center">{rest}</div>
    </main>
  );
}
