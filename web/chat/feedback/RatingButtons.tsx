// "Good response" and "Bad response" under an answer; each opens the dialog for its rating.
import { ThumbsDown, ThumbsUp } from "lucide-react";
import { useState } from "react";
import { useT } from "../../foundation/i18n";
import { useChatFeedbackStore } from "../index";
import { FeedbackDialog } from "./FeedbackDialog";
import type { FeedbackRating } from "./store";

export function RatingButtons({
  messageId,
  conversationId,
}: {
  messageId: string;
  conversationId: string | null;
}) {
  const t = useT();
  const rated = useChatFeedbackStore((s) => s.feedbackByMessageId[messageId]?.rating);
  const [asking, setAsking] = useState<FeedbackRating | null>(null);
  const button = (rating: FeedbackRating) => {
    const chosen = rated === rating;
    const dimmed = rated !== undefined && !chosen;
    const Icon = rating === "positive" ? ThumbsUp : ThumbsDown;
    const label = t(rating === "positive" ? "chatFeedback.good" : "chatFeedback.bad");
    const title = chosen ? t(rating === "positive" ? "chatFeedback.liked" : "chatFeedback.disliked") : label;
    return (
      <button
        type="button"
        aria-label={label}
        aria-pressed={chosen}
        title={title}
        disabled={conversationId === null}
        className={`flex items-center rounded p-0.5 hover:text-stone-200 disabled:cursor-default disabled:opacity-40 ${chosen ? "text-sky-300" : ""} ${dimmed ? "opacity-40" : ""}`}
        onClick={() => setAsking(rating)}
      >
        <Icon size={11} aria-hidden="true" fill={chosen ? "currentColor" : "none"} />
      </button>
    );
  };
  return (
    <>
      {button("positive")}
      {button("negative")}
      {asking !== null && conversationId !== null ? (
        <FeedbackDialog
          conversationId={conversationId}
          messageId={messageId}
          rating={asking}
          onClose={() => setAsking(null)}
        />
      ) : null}
    </>
  );
}
