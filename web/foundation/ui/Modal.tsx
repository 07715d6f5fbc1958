import { X } from "lucide-react";
import {
  type CSSProperties,
  createContext,
  type ReactNode,
  type RefObject,
  useContext,
  useEffect,
  useId,
  useMemo,
  useRef,
  useState,
} from "react";
import { createPortal } from "react-dom";
import { type InlineText, localized, type UiLocale, useLocaleStore } from "../i18n";
import { isTopDialog, pushDialog, removeDialog } from "./dialogStack";
import { focusableElements } from "./focus";

export type ModalSize = "sm" | "md" | "lg" | "custom";

const SIZE_CLASSES: Record<ModalSize, string> = {
  sm: "w-[420px] max-w-[92vw]",
  md: "mx-4 w-full max-w-[640px]",
  lg: "mx-4 w-full max-w-[800px]",
  custom: "",
};

const CLOSE_LABEL: InlineText = { en: "Close", es: "Cerrar", de: "Schließen", fr: "Fermer" };

export interface ModalProps {
  open: boolean;
  onClose: () => void;
  title: string;
  /** Keeps the title for screen readers only. */
  titleHidden?: boolean;
  size?: ModalSize;
  /** The element focused first; else the first focusable element of the panel. */
  initialFocus?: RefObject<HTMLElement | null>;
  /** Language of the close button's label; default the UI locale. */
  locale?: UiLocale;
  /** Replaces the default header; the title then stays for screen readers only. */
  header?: ReactNode;
  panelClassName?: string;
  zIndexClassName?: string;
  testId?: string;
  align?: "center" | "start";
  startPaddingClassName?: string;
  /** `maxHeight` (px or a CSS length) caps the panel below the backdrop's height. */
  panelStyle?: CSSProperties;
  footer?: ReactNode;
  children?: ReactNode;
}

// A dialog opened from inside another renders into that one's backdrop, so it stacks above it
// even when both mount in the same commit.
interface DialogFrame {
  readonly container: HTMLElement | null;
}
const DialogContext = createContext<DialogFrame | null>(null);

function cssLength(value: string | number): string {
  return typeof value === "number" ? `${value}px` : value;
}

/** The shared modal dialog: focus trap, Escape and backdrop close, page scroll locked while open. */
export function Modal(props: ModalProps) {
  if (!props.open) return null;
  return <OpenModal {...props} />;
}

function OpenModal({
  onClose,
  title,
  titleHidden = false,
  size = "md",
  initialFocus,
  locale,
  header,
  panelClassName = "",
  zIndexClassName = "z-50",
  testId,
  align = "center",
  startPaddingClassName = "pt-[10vh]",
  panelStyle,
  footer,
  children,
}: ModalProps) {
  const id = useId();
  const titleId = `${id}-title`;
  const panelRef = useRef<HTMLDivElement>(null);
  const onCloseRef = useRef(onClose);
  const initialFocusRef = useRef(initialFocus);
  const uiLocale = useLocaleStore((state) => state.locale);
  const parent = useContext(DialogContext);
  const target = parent ? parent.container : document.body;
  const [backdrop, setBackdrop] = useState<HTMLDivElement | null>(null);
  const frame = useMemo<DialogFrame>(() => ({ container: backdrop }), [backdrop]);

  useEffect(() => {
    onCloseRef.current = onClose;
    initialFocusRef.current = initialFocus;
  });

  useEffect(() => {
    if (!target) return;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    pushDialog(id);
    const frame = requestAnimationFrame(() => {
      const panel = panelRef.current;
      // On a late frame the user may already be in one of the dialog's fields: focus stays there,
      // or what they type next would land in the field focused first.
      if (!panel || panel.contains(document.activeElement)) return;
      (initialFocusRef.current?.current ?? focusableElements(panel)[0])?.focus();
    });

    const onKeyDown = (event: KeyboardEvent) => {
      if (!isTopDialog(id)) return;
      if (event.key === "Escape") {
        event.stopPropagation();
        onCloseRef.current();
        return;
      }
      if (event.key !== "Tab") return;
      const panel = panelRef.current;
      if (!panel) return;
      const elements = focusableElements(panel);
      event.preventDefault();
      if (elements.length === 0) return;
      const first = elements[0]!;
      const last = elements[elements.length - 1]!;
      const index = elements.indexOf(document.activeElement as HTMLElement);
      if (index === -1) (event.shiftKey ? last : first).focus();
      else if (event.shiftKey) (index === 0 ? last : elements[index - 1]!).focus();
      else (index === elements.length - 1 ? first : elements[index + 1]!).focus();
    };
    window.addEventListener("keydown", onKeyDown);

    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener("keydown", onKeyDown);
      removeDialog(id);
      if (previous?.isConnected) previous.focus();
    };
  }, [id, target]);

  const maxHeight = panelStyle?.maxHeight;
  const style: CSSProperties | undefined =
    maxHeight === undefined ? panelStyle : { ...panelStyle, maxHeight: `min(${cssLength(maxHeight)}, 100%)` };

  if (!target) return null;
  return createPortal(
    <DialogContext.Provider value={frame}>
      {/* biome-ignore lint/a11y/noStaticElementInteractions: the backdrop's keyboard counterpart is Escape, on the window */}
      <div
        ref={setBackdrop}
        role="presentation"
        className={`fixed inset-0 ${zIndexClassName} flex max-h-dvh justify-center bg-black/60 px-0 pb-[calc(env(safe-area-inset-bottom)+1rem)] backdrop-blur-sm ${
          align === "start"
            ? `items-start ${startPaddingClassName}`
            : "items-center pt-[calc(env(safe-area-inset-top)+1rem)]"
        }`}
        onMouseDown={(event) => {
          if (event.target === event.currentTarget) onCloseRef.current();
        }}
      >
        <div
          ref={panelRef}
          role="dialog"
          aria-modal="true"
          aria-labelledby={titleId}
          data-testid={testId}
          className={`flex max-h-full flex-col overflow-hidden rounded-lg border border-zinc-800 bg-[#111113] text-[#fafaf9] shadow-2xl ${SIZE_CLASSES[size]} ${panelClassName}`}
          style={style}
        >
          {header === undefined ? (
            <div className="flex items-center gap-2 border-b border-zinc-800 px-4 py-3">
              <h2
                id={titleId}
                className={titleHidden ? "sr-only" : "min-w-0 flex-1 truncate text-sm font-semibold"}
              >
                {title}
              </h2>
              <button
                type="button"
                onClick={() => onCloseRef.current()}
                aria-label={localized(CLOSE_LABEL, locale ?? uiLocale)}
                className="ml-auto rounded p-1 text-zinc-400 hover:bg-zinc-800 hover:text-zinc-100"
              >
                <X size={16} aria-hidden="true" />
              </button>
            </div>
          ) : (
            <>
              <h2 id={titleId} className="sr-only">
                {title}
              </h2>
              {header}
            </>
          )}
          <div className="min-h-0 flex-1 overflow-y-auto">{children}</div>
          {footer !== undefined && <div className="border-t border-zinc-800">{footer}</div>}
        </div>
      </div>
    </DialogContext.Provider>,
    target,
  );
}
