import { useT } from "../foundation/i18n";
import { useAuthStore } from "../session/authStore";
import { analyticsMaskProps } from "../telemetry/product";
import { useLayoutStore } from "../workspace/layout/useLayoutStore";
import { Card } from "./Section";

export function AccountCard() {
  const t = useT();
  const name = useAuthStore((state) => state.user?.name ?? "");
  const email = useAuthStore((state) => state.user?.email ?? "");
  return (
    <Card title={t("settings.account.title")} testId="settings-account">
      {name !== "" ? (
        <p
          data-testid="settings-account-name"
          {...analyticsMaskProps("truncate text-sm font-medium text-zinc-100")}
        >
          {name}
        </p>
      ) : null}
      <p data-testid="settings-account-email" {...analyticsMaskProps("truncate text-sm text-zinc-400")}>
        {email}
      </p>
      <button
        type="button"
        title={t("settings.account.statusTooltip")}
        onClick={() => useLayoutStore.getState().openStatusTab()}
        className="self-start rounded border border-zinc-700 px-3 py-1 text-xs text-zinc-100 hover:bg-zinc-800"
      >
        {t("settings.account.status")}
      </button>
    </Card>
  );
}
