// The document records of the chat: what the service keeps of an uploaded PDF or image, and the
// checks a file and a record must pass.

export const ATTACHMENT_MIME_TYPES = [
  "application/pdf",
  "image/png",
  "image/jpeg",
  "image/jpg",
  "image/webp",
  "image/avif",
] as const;
export type AttachmentMimeType = (typeof ATTACHMENT_MIME_TYPES)[number];

/** What the file picker offers. */
export const ATTACHMENT_ACCEPT = ".pdf,.png,.jpg,.jpeg,.webp,.avif";
export const MAX_ATTACHMENT_BYTES = 20 * 1024 * 1024;

export const METADATA_UNAVAILABLE = "Document metadata is unavailable. Try again.";
export const UNSUPPORTED_FILE = "Unsupported file type. Use PDF, PNG, JPG, WEBP, or AVIF.";
export const FILE_TOO_LARGE = "File too large. Max 20 MB.";

export type AttachmentStatus = "READY" | "PROCESSING" | "FAILED";

export interface ChatAttachment {
  id: string;
  filename: string;
  mimeType: AttachmentMimeType;
  sizeBytes: number;
  status: AttachmentStatus;
  pageCount: number | null;
  errorMessage: string | null;
  createdAt: string;
  expiresAt: string;
}

const MIME_SET: ReadonlySet<string> = new Set(ATTACHMENT_MIME_TYPES);
const STATUSES: ReadonlySet<string> = new Set(["READY", "PROCESSING", "FAILED"]);

const isCount = (v: unknown): v is number => typeof v === "number" && Number.isSafeInteger(v) && v >= 0;

/** A time the service wrote in the one ISO form a date renders as ("…:00Z" without milliseconds fails). */
const isIsoTime = (v: unknown): v is string => {
  if (typeof v !== "string") return false;
  const ms = Date.parse(v);
  return Number.isFinite(ms) && new Date(ms).toISOString() === v;
};

/** The record's nine fields when every one is well formed (and the id is the expected one), else throws. */
export function parseAttachment(value: unknown, expectedId?: string): ChatAttachment {
  if (!value || typeof value !== "object" || Array.isArray(value)) throw new Error(METADATA_UNAVAILABLE);
  const v = value as Record<string, unknown>;
  const valid =
    typeof v.id === "string" &&
    v.id !== "" &&
    v.id.trim() === v.id &&
    (expectedId === undefined || v.id === expectedId) &&
    typeof v.filename === "string" &&
    v.filename.trim() !== "" &&
    typeof v.mimeType === "string" &&
    MIME_SET.has(v.mimeType) &&
    isCount(v.sizeBytes) &&
    typeof v.status === "string" &&
    STATUSES.has(v.status) &&
    (v.pageCount === null || isCount(v.pageCount)) &&
    (v.errorMessage === null || typeof v.errorMessage === "string") &&
    isIsoTime(v.createdAt) &&
    isIsoTime(v.expiresAt);
  if (!valid) throw new Error(METADATA_UNAVAILABLE);
  return {
    id: v.id as string,
    filename: v.filename as string,
    mimeType: v.mimeType as AttachmentMimeType,
    sizeBytes: v.sizeBytes as number,
    status: v.status as AttachmentStatus,
    pageCount: v.pageCount as number | null,
    errorMessage: v.errorMessage as string | null,
    createdAt: v.createdAt as string,
    expiresAt: v.expiresAt as string,
  };
}

/** The reason a file cannot be attached, or null. */
export function validateAttachmentFile(file: { type: string; size: number }): string | null {
  if (!MIME_SET.has(file.type)) return UNSUPPORTED_FILE;
  if (file.size > MAX_ATTACHMENT_BYTES) return FILE_TOO_LARGE;
  return null;
}

/** Ready and not yet expired. */
export const isUsable = (doc: Pick<ChatAttachment, "status" | "expiresAt">, now: number): boolean =>
  doc.status === "READY" && Date.parse(doc.expiresAt) > now;
