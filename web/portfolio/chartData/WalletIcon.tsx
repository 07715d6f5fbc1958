// The wallet drawn by the portfolio views' empty states.
import { Wallet } from "lucide-react";

export function WalletIcon({
  size = 28,
  className = "text-zinc-500",
}: {
  size?: number;
  className?: string;
}) {
  return <Wallet size={size} className={className} aria-hidden="true" />;
}
