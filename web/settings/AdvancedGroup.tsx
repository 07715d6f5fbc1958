// The settings' "Advanced" group: open when the page opens, folded by its chevron.
import { ChevronDown } from "lucide-react";
import { useState } from "react";
import { useT } from "../foundation/i18n";
import { BackupRestoreSection } from "./backup/BackupRestoreSection";

export function AdvancedGroup() {
  const t = useT();
  const [open, setOpen] = useState(true);
  return (
    <section data-testid="settings-advanced" className="flex flex-col gap-3 border-t border-zinc-800 pt-5">
      <button
        type="button"
        aria-expanded={open}
        aria-controls="advanced-settings-body"
        onClick={() => setOpen((was) => !was)}
        className="flex items-center gap-2 self-start text-sm font-semibold text-zinc-100"
      >
        <ChevronDown aria-hidden className={`h-4 w-4 transition-transform ${open ? "" : "-rotate-90"}`} />
        {t("backup.advanced")}
      </button>
      {open ? (
        <div id="advanced-settings-body">
          <BackupRestoreSection />
        </div>
      ) : null}
    </section>
  );
}
