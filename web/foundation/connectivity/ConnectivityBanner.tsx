import { CircleCheck, TriangleAlert } from "lucide-react";
import { type CSSProperties, useEffect, useRef, useState } from "react";
import { useLocaleStore } from "../i18n";
import { useConnectivityStore } from "./store";
import { BANNER_TEXTS } from "./texts";

/** How long "Connection restored" stays before it slides out. */
export const RESTORED_BANNER_MS = 2_500;

type BannerMode = "offline" | "restored";

const LOOK: Record<BannerMode, CSSProperties> = {
  offline: {
    color: "#f59e0b",
    backgroundColor: "rgba(245, 158, 11, 0.08)",
    borderBottom: "1px solid rgba(245, 158, 11, 0.2)",
  },
  restored: {
    color: "#22c55e",
    backgroundColor: "rgba(34, 197, 94, 0.08)",
    borderBottom: "1px solid rgba(34, 197, 94, 0.2)",
  },
};

/** The strip at the top of the window while the connection is lost, and briefly once it is back. */
export function ConnectivityBanner() {
  const isOnline = useConnectivityStore((state) => state.isOnline);
  const wasOffline = useConnectivityStore((state) => state.wasOffline);
  const clearWasOffline = useConnectivityStore((state) => state.clearWasOffline);
  const locale = useLocaleStore((state) => state.locale);
  const [mode, setMode] = useState<BannerMode | null>(null);
  const [shown, setShown] = useState(false);
  const hideTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => {
    if (!isOnline) {
      clearTimeout(hideTimer.current);
      hideTimer.current = undefined;
      setMode("offline");
    } else if (wasOffline) {
      setMode("restored");
      clearTimeout(hideTimer.current);
      hideTimer.current = setTimeout(() => {
        hideTimer.current = undefined;
        setShown(false);
        clearWasOffline();
      }, RESTORED_BANNER_MS);
    }
  }, [isOnline, wasOffline, clearWasOffline]);

  // Slide in one frame after the banner is placed above the window, so the transition runs.
  useEffect(() => {
    if (mode === null) return;
    const frame = requestAnimationFrame(() => setShown(true));
    return () => cancelAnimationFrame(frame);
  }, [mode]);

  useEffect(() => () => clearTimeout(hideTimer.current), []);

  if (mode === null) return null;
  const Icon = mode === "offline" ? TriangleAlert : CircleCheck;
  return (
    <div
      data-testid="connectivity-banner"
      data-mode={mode}
      data-shown={shown}
      aria-hidden={!shown}
      className="pointer-events-none fixed inset-x-0 top-0 z-[100] flex justify-center"
      style={{
        transform: shown ? "translateY(0)" : "translateY(-100%)",
        transition: "transform 300ms cubic-bezier(0.4, 0, 0.2, 1)",
      }}
      onTransitionEnd={(event) => {
        if (event.target === event.currentTarget && !shown) setMode(null);
      }}
    >
      <output
        className="pointer-events-auto flex w-full items-center justify-center gap-1.5 py-1 text-[11px] font-medium tracking-wide backdrop-blur-[12px]"
        style={LOOK[mode]}
      >
        <Icon size={12} aria-hidden="true" />
        <span>{BANNER_TEXTS[locale][mode]}</span>
      </output>
    </div>
  );
}
