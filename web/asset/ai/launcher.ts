// Running an analysis or a reported-facts question from the asset view: a new chat tab with the
// asset as context, the visible title, and the prompt for the model behind the on-screen block.
import type { AssetType } from "../types";
import { type AnalysisSection, analysisPrompt } from "./analyses";

export interface LaunchAsset {
  symbol: string;
  type: AssetType;
  /** The asset's name for the chat's context chip; the symbol when the caller has none. */
  name?: string;
}

export interface AnalysisLauncherDeps {
  isChatCollapsed(): boolean;
  openChat(): void;
  newChatTab(): void;
  addContext(item: { symbol: string; type: AssetType; name: string }): void;
  /** Sends `title` as the visible text and label, `content` as what the model reads. */
  send(title: string, content: string): void;
  prependQuoteContext(prompt: string, symbol: string, type: AssetType): string;
  /** The analysis's label in the interface language. */
  analysisLabel(section: AnalysisSection): string;
}

export interface AnalysisLauncher {
  runAnalysis(asset: LaunchAsset, section: AnalysisSection): void;
  /** A question about on-screen facts: the prompt goes to the model behind the on-screen block. */
  ask(asset: LaunchAsset, title: string, prompt: string): void;
}

export function createAnalysisLauncher(deps: AnalysisLauncherDeps): AnalysisLauncher {
  // A folded chat is opened first, so no question goes out where the user cannot see its answer.
  const sendInNewTab = (asset: LaunchAsset, title: string, prompt: string) => {
    if (deps.isChatCollapsed()) deps.openChat();
    deps.newChatTab();
    deps.addContext({ symbol: asset.symbol, type: asset.type, name: asset.name || asset.symbol });
    deps.send(title, deps.prependQuoteContext(prompt, asset.symbol, asset.type));
  };
  return {
    runAnalysis(asset, section) {
      const title = `${deps.analysisLabel(section)} - ${asset.symbol.toUpperCase()}`;
      sendInNewTab(asset, title, analysisPrompt(section, asset.symbol, asset.type));
    },
    ask: sendInNewTab,
  };
}
