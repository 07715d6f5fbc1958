// The docked "bot-portfolio" tab, loaded as its own chunk: the page's bot store and access check.
import type { IDockviewPanelProps } from "dockview-react";
import { useBotDashboardAccess, useBotPortfolioStore } from ".";
import { BotPortfolioView } from "./panel/BotPortfolioView";
import { BotStoreProvider } from "./panel/context";

export default function BotPortfolioPanel(_props: IDockviewPanelProps) {
  const access = useBotDashboardAccess();
  return (
    <BotStoreProvider value={useBotPortfolioStore}>
      <BotPortfolioView access={access} />
    </BotStoreProvider>
  );
}
