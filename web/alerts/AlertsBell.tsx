// The alerts bell of the web build's top strip and the touch chrome: the number of unread fired
// rules ("9+" above nine) and a click that opens the drawer.
import { Bell } from "lucide-react";
import { useT } from "../foundation/i18n";
import { useAlertRulesStore } from "./index";

export function bellBadge(unread: number): string | null {
  if (unread <= 0) return null;
  return unread > 9 ? "9+" : String(unread);
}

export function AlertsBell({ onOpen }: { onOpen: () => void }) {
  const t = useT();
  const badge = bellBadge(useAlertRulesStore((state) => state.unreadTriggeredIds.size));
  return (
    <button
      type="button"
      aria-label={t("alerts.bell")}
      title={t("alerts.bell")}
      data-testid="alerts-bell"
      onClick={onOpen}
      className="relative rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
    >
      <Bell size={16} />
      {badge !== null ? (
        <span className="absolute -top-1 -right-1 rounded-full bg-red-600 px-1 text-[9px] leading-4 text-white">
          {badge}
        </span>
      ) : null}
    </button>
  );
}
