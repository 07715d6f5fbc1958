// The chosen trade in full, in the shared modal; its detail is loaded when the dialog opens.
import { useEffect } from "react";
import { useT } from "../../../foundation/i18n";
import { Modal } from "../../../foundation/ui";
import { useBotActions, useBotStore } from "./context";
import { TradeCard } from "./TradeCard";

export function TradeDetailDialog({ tradeId, onClose }: { tradeId: string; onClose(): void }) {
  const t = useT();
  const { loadTradeDetail } = useBotActions();
  const id = useBotStore((s) => s.activePortfolioId);
  const trade = useBotStore((s) => s.tradeDetailById[tradeId]);
  const error = useBotStore((s) => s.errors[`tradeDetail:${tradeId}`] ?? null);

  useEffect(() => {
    if (id) void loadTradeDetail(id, tradeId);
  }, [id, tradeId, loadTradeDetail]);

  return (
    <Modal
      open
      onClose={onClose}
      title={t("botPortfolio.trades.detailTitle")}
      size="custom"
      testId="trade-detail"
      panelClassName="w-[640px] max-w-[90vw]"
      panelStyle={{ maxHeight: "85vh" }}
    >
      <div className="overflow-y-auto p-3">
        {error ? <p className="mb-2 text-xs text-red-400">{error}</p> : null}
        {trade ? (
          <TradeCard trade={trade} variant="detail" />
        ) : error ? null : (
          <p className="text-xs text-zinc-400">{t("botPortfolio.trades.loading")}</p>
        )}
      </div>
    </Modal>
  );
}
