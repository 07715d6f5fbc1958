// The dialog a rating opens: an issue for a bad answer, an optional comment, and the sending.
import { useEffect, useRef, useState } from "react";
import { type TranslationKey, useT } from "../../foundation/i18n";
import { Modal } from "../../foundation/ui";
import { useChatFeedbackStore } from "../index";
import {
  FEEDBACK_CATEGORIES,
  FEEDBACK_COMMENT_MAX_CHARS,
  type FeedbackCategory,
  type FeedbackRating,
} from "./store";

/** The comment takes focus this long after the dialog opens, once the dialog has settled. */
export const COMMENT_FOCUS_DELAY_MS = 50;

export interface FeedbackDialogProps {
  conversationId: string;
  messageId: string;
  rating: FeedbackRating;
  onClose: () => void;
}

export function FeedbackDialog({ conversationId, messageId, rating, onClose }: FeedbackDialogProps) {
  const t = useT();
  const submitFeedback = useChatFeedbackStore((s) => s.submitFeedback);
  const [category, setCategory] = useState<FeedbackCategory | "">("");
  const [comment, setComment] = useState("");
  const [failed, setFailed] = useState(false);
  const [submitting, setSubmitting] = useState(false);
  const running = useRef(false);
  const commentBox = useRef<HTMLTextAreaElement>(null);
  const negative = rating === "negative";

  useEffect(() => {
    const timer = setTimeout(() => commentBox.current?.focus(), COMMENT_FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);

  const close = () => {
    if (!running.current) onClose();
  };

  const submit = async () => {
    if (running.current || (negative && category === "")) return;
    running.current = true;
    setSubmitting(true);
    setFailed(false);
    const trimmed = comment.trim();
    try {
      await submitFeedback({
        conversationId,
        messageId,
        rating,
        ...(negative && category !== "" ? { category } : {}),
        ...(trimmed !== "" ? { comment: trimmed } : {}),
      });
    } catch {
      running.current = false;
      setSubmitting(false);
      setFailed(true);
      return;
    }
    running.current = false;
    onClose();
  };

  return (
    <Modal
      open
      size="sm"
      title={t("chatFeedback.title")}
      onClose={close}
      initialFocus={commentBox}
      testId="feedback-dialog"
      footer={
        <div className="flex justify-end gap-2">
          <button
            type="button"
            disabled={submitting}
            className="rounded border border-stone-700 px-3 py-1 text-[12px] text-stone-200 hover:bg-white/5 disabled:opacity-50"
            onClick={close}
          >
            {t("chatFeedback.cancel")}
          </button>
          <button
            type="button"
            disabled={submitting || (negative && category === "")}
            className="rounded bg-sky-700 px-3 py-1 text-[12px] text-white hover:bg-sky-600 disabled:opacity-50"
            onClick={() => void submit()}
          >
            {t(submitting ? "chatFeedback.submitting" : "chatFeedback.submit")}
          </button>
        </div>
      }
    >
      <div className="flex flex-col gap-2 text-[12px] text-stone-200">
        <p>{t(negative ? "chatFeedback.promptNegative" : "chatFeedback.promptPositive")}</p>
        {negative ? (
          <label className="flex flex-col gap-1">
            <span className="text-[11px] text-stone-400">{t("chatFeedback.issue")}</span>
            <select
              value={category}
              disabled={submitting}
              className="rounded border border-stone-700 bg-stone-900 px-2 py-1"
              onChange={(e) => setCategory(e.target.value as FeedbackCategory | "")}
            >
              <option value="" disabled>
                {t("chatFeedback.issuePlaceholder")}
              </option>
              {FEEDBACK_CATEGORIES.map((value) => (
                <option key={value} value={value}>
                  {t(`chatFeedback.category.${value}` as TranslationKey)}
                </option>
              ))}
            </select>
          </label>
        ) : null}
        <textarea
          ref={commentBox}
          value={comment}
          rows={4}
          disabled={submitting}
          placeholder={t(negative ? "chatFeedback.commentNegative" : "chatFeedback.commentPositive")}
          className="resize-none rounded border border-stone-700 bg-stone-900 px-2 py-1"
          onChange={(e) => setComment(e.target.value.slice(0, FEEDBACK_COMMENT_MAX_CHARS))}
        />
        <span className="self-end text-[10.5px] text-stone-500" data-testid="feedback-left">
          {t("chatFeedback.left", { n: FEEDBACK_COMMENT_MAX_CHARS - comment.length })}
        </span>
        {failed ? (
          <p role="alert" className="text-[11.5px] text-rose-300">
            {t("chatFeedback.error")}
          </p>
        ) : null}
      </div>
    </Modal>
  );
}
