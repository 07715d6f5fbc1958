// The docked "settings" tab, loaded as its own chunk: one scrolling page of cards and sections.
// Sections of later features take their places in the order marked below.
import type { IDockviewPanelProps } from "dockview-react";
import { IS_MOBILE, IS_WEB_BUILD } from "../foundation/platform";
import { AccountCard } from "./AccountCard";
import { AdvancedGroup } from "./AdvancedGroup";
import { AiLanguageSection } from "./AiLanguageSection";
import { AnalyticsSection } from "./AnalyticsSection";
import { AppCard } from "./AppCard";
import { BriefsSection } from "./briefs/BriefsSection";
import { ContactSection } from "./ContactSection";
import { LogOutSection } from "./LogOutSection";
import { AiMemorySection } from "./memory/AiMemorySection";
import { PushNotificationsSection } from "./notifications/PushNotificationsSection";
import { SystemNotificationsSection } from "./notifications/SystemNotificationsSection";
import { PriceAlertsSection } from "./priceAlerts/PriceAlertsSection";
import { ShortcutsSection } from "./ShortcutsSection";
import { TemplatesSection } from "./TemplatesSection";
import { ToursSection } from "./ToursSection";

export function SettingsPage() {
  return (
    <div data-testid="settings-panel" className="h-full overflow-y-auto bg-[#09090b] px-4 text-zinc-100">
      <div className="mx-auto flex w-full max-w-[768px] flex-col gap-5 py-6">
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          <AppCard />
          <AccountCard />
        </div>
        <AiLanguageSection />
        <AnalyticsSection />
        <ToursSection />
        {!IS_WEB_BUILD && !IS_MOBILE && <SystemNotificationsSection />}
        {(IS_WEB_BUILD || !IS_MOBILE) && <PushNotificationsSection />}
        <BriefsSection />
        <AiMemorySection />
        <PriceAlertsSection />
        <TemplatesSection />
        <AdvancedGroup />
        <ShortcutsSection />
        <ContactSection />
        <LogOutSection />
      </div>
    </div>
  );
}

export default function SettingsPanel(_props: IDockviewPanelProps) {
  return <SettingsPage />;
}
