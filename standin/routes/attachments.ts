// The chat document routes: uploads (multipart), one record, the recent list, delete. A PDF is
// PROCESSING for its first two reads, then READY with pages; images are READY at once. The demo
// account starts with four recent documents (one processing, one expired). A control switches
// how new uploads behave: stuck processing, failing, or written with times without milliseconds.

import { ATTACHMENT_MIME_TYPES, MAX_ATTACHMENT_BYTES } from "../../web/chat/documents/records";
import { readForm } from "../form";
import type { Router } from "../router";
import { perRouter } from "./perRouter";
import { bearerAccount, refuse } from "./userData";

export const ATTACHMENT_TYPES: ReadonlySet<string> = new Set(ATTACHMENT_MIME_TYPES);
/** How many reads a PDF stays PROCESSING. */
export const PROCESSING_READS = 2;
const LIFETIME_MS = 72 * 3600 * 1000;
const BYTES_PER_PAGE = 4096;
const MAX_PAGES = 500;

export type UploadMode = "normal" | "stuck" | "fail" | "no-millis";

export interface StoredAttachment {
  id: string;
  filename: string;
  mimeType: string;
  sizeBytes: number;
  status: "READY" | "PROCESSING" | "FAILED";
  pageCount: number | null;
  errorMessage: string | null;
  createdAt: string;
  expiresAt: string;
  /** Reads left before a PDF is READY; null when it never gets there by itself. */
  readsLeft: number | null;
  readyPages: number | null;
}

const iso = (ms: number, mode: UploadMode) => {
  const text = new Date(ms).toISOString();
  return mode === "no-millis" ? text.replace(/\.\d{3}Z$/, "Z") : text;
};

/** The service's record of a stored document: its nine fields. */
export function publicRecord(a: StoredAttachment) {
  const { readsLeft: _r, readyPages: _p, ...record } = a;
  return record;
}

export class AttachmentBook {
  private readonly users = new Map<string, StoredAttachment[]>();
  private count = 0;
  mode: UploadMode = "normal";

  constructor(private readonly now: () => number = Date.now) {}

  docsOf(userId: string, demo: boolean): StoredAttachment[] {
    let docs = this.users.get(userId);
    if (!docs) {
      docs = demo ? this.demoDocuments() : [];
      this.users.set(userId, docs);
    }
    return docs;
  }

  add(userId: string, demo: boolean, file: { name: string; type: string; size: number }): StoredAttachment {
    const now = this.now();
    const pdf = file.type === "application/pdf";
    const pages = pdf ? Math.min(MAX_PAGES, Math.max(1, Math.round(file.size / BYTES_PER_PAGE))) : null;
    const failing = this.mode === "fail";
    const doc: StoredAttachment = {
      id: `att-${String(++this.count).padStart(4, "0")}`,
      filename: file.name,
      mimeType: file.type,
      sizeBytes: file.size,
      status: failing ? "FAILED" : pdf ? "PROCESSING" : "READY",
      pageCount: pdf ? null : 1,
      errorMessage: failing ? "The document could not be read." : null,
      createdAt: iso(now, this.mode),
      expiresAt: iso(now + LIFETIME_MS, this.mode),
      readsLeft: pdf && !failing && this.mode !== "stuck" ? PROCESSING_READS : null,
      readyPages: pages,
    };
    this.docsOf(userId, demo).unshift(doc);
    return doc;
  }

  /** One read of a record: a processing PDF comes closer to READY. */
  read(userId: string, demo: boolean, id: string): StoredAttachment | undefined {
    const doc = this.docsOf(userId, demo).find((d) => d.id === id);
    if (!doc || doc.status !== "PROCESSING" || doc.readsLeft === null) return doc;
    if (doc.readsLeft > 0) {
      doc.readsLeft -= 1;
      return doc;
    }
    doc.status = "READY";
    doc.pageCount = doc.readyPages;
    return doc;
  }

  remove(userId: string, demo: boolean, id: string): boolean {
    const docs = this.docsOf(userId, demo);
    const at = docs.findIndex((d) => d.id === id);
    if (at < 0) return false;
    docs.splice(at, 1);
    return true;
  }

  /** The documents among `ids` that cannot go with a message: unknown, not READY, or expired. */
  unusable(userId: string, demo: boolean, ids: readonly string[]): string[] {
    const docs = this.docsOf(userId, demo);
    return ids.filter((id) => {
      const doc = docs.find((d) => d.id === id);
      return !doc || doc.status !== "READY" || Date.parse(doc.expiresAt) <= this.now();
    });
  }

  filenames(userId: string, demo: boolean, ids: readonly string[]): string[] {
    const docs = this.docsOf(userId, demo);
    return ids.map((id) => docs.find((d) => d.id === id)?.filename ?? id);
  }

  clear(): void {
    this.users.clear();
    this.mode = "normal";
  }

  forget(userId: string): void {
    this.users.delete(userId);
  }

  private demoDocuments(): StoredAttachment[] {
    const now = this.now();
    const doc = (
      n: number,
      filename: string,
      mimeType: string,
      status: StoredAttachment["status"],
      pageCount: number | null,
      expiresIn: number,
    ): StoredAttachment => ({
      id: `att-demo-${n}`,
      filename,
      mimeType,
      sizeBytes: 180_000 + n * 1000,
      status,
      pageCount,
      errorMessage: null,
      createdAt: new Date(now - n * 3600_000).toISOString(),
      expiresAt: new Date(now + expiresIn).toISOString(),
      readsLeft: null,
      readyPages: pageCount,
    });
    return [
      doc(1, "NVDA-10-K-2025.pdf", "application/pdf", "READY", 96, LIFETIME_MS),
      doc(2, "AAPL-earnings-slides.pdf", "application/pdf", "PROCESSING", null, LIFETIME_MS),
      doc(3, "portfolio-screenshot.png", "image/png", "READY", 1, LIFETIME_MS),
      doc(4, "MSFT-annual-report.pdf", "application/pdf", "READY", 120, -3600_000),
    ];
  }
}

/** The document book of a router, shared by these routes and the chat stream's check. */
export const attachmentBookOf = perRouter(() => new AttachmentBook());

export function register(router: Router): void {
  const book = attachmentBookOf(router);

  router.post("/attachments/upload", async (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const form = await readForm(context.headers["content-type"], context.body);
    const file = form?.get("file");
    if (!form || !file || typeof file === "string") return refuse(context, 400, "file is required");
    if (!ATTACHMENT_TYPES.has(file.type)) return refuse(context, 400, "Unsupported file type");
    if (file.size > MAX_ATTACHMENT_BYTES) return refuse(context, 413, "File too large");
    const doc = book.add(who.id, who.demo, { name: file.name, type: file.type, size: file.size });
    context.sendJson(201, publicRecord(doc));
  });

  router.get("/attachments", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const raw = Number.parseInt(context.query.get("limit") ?? "20", 10);
    const limit = Number.isFinite(raw) && raw >= 1 ? Math.min(raw, 100) : 20;
    context.sendJson(200, book.docsOf(who.id, who.demo).slice(0, limit).map(publicRecord));
  });

  router.get("/attachments/:id", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    const doc = book.read(who.id, who.demo, context.params.id!);
    if (!doc) return refuse(context, 404, "Attachment not found");
    context.sendJson(200, publicRecord(doc));
  });

  router.delete("/attachments/:id", (context) => {
    const who = bearerAccount(router, context);
    if (!who) return;
    if (!book.remove(who.id, who.demo, context.params.id!))
      return refuse(context, 404, "Attachment not found");
    context.send(204);
  });

  router.onControl("POST", "attachments/mode", (body) => {
    const mode = (body as { mode?: unknown } | undefined)?.mode;
    if (mode !== "normal" && mode !== "stuck" && mode !== "fail" && mode !== "no-millis") {
      return { status: 400, value: { message: "mode must be normal, stuck, fail or no-millis" } };
    }
    book.mode = mode;
    return { status: 200, value: { mode } };
  });
}
