// What a rating of an answer may say; the service checks the same values.
export const FEEDBACK_CATEGORIES = [
  "factual_error",
  "outdated_data",
  "incomplete",
  "did_not_follow",
  "wrong_symbol",
  "missing_tools",
  "memory_not_applied",
  "ui_bug",
  "report_content",
  "other",
] as const;
export type FeedbackCategory = (typeof FEEDBACK_CATEGORIES)[number];
export const FEEDBACK_RATINGS = ["positive", "negative"] as const;
export type FeedbackRating = (typeof FEEDBACK_RATINGS)[number];

export const FEEDBACK_COMMENT_MAX_CHARS = 1000;
