// The service's document endpoints: upload, one record, the recent list, delete, and waiting for
// a PDF to be analysed.
import { apiClient } from "../../session/api";
import {
  type ChatAttachment,
  METADATA_UNAVAILABLE,
  parseAttachment,
  validateAttachmentFile,
} from "./records";

export const POLLING_ABORTED = "Polling aborted";
export const TOO_LONG_TO_PROCESS = "Document is taking too long to process. Try again later.";
export const DEFAULT_MAX_WAIT_MS = 90_000;
const FIRST_WAIT_MS = 1000;
const MAX_STEP_MS = 5000;

export interface DocumentsApi {
  uploadAttachment(input: {
    file: File;
    conversationId?: string;
    onProgress?: (fraction: number) => void;
  }): Promise<ChatAttachment>;
  fetchAttachment(id: string, assertScope?: () => void): Promise<ChatAttachment>;
  listAttachments(limit?: number, assertScope?: () => void): Promise<ChatAttachment[]>;
  deleteAttachment(id: string): Promise<void>;
  waitForAttachmentReady(
    id: string,
    options?: { maxWaitMs?: number; signal?: AbortSignal },
  ): Promise<ChatAttachment>;
}

/** What the endpoints need of the network; the page's API client by default. */
export interface DocumentsTransport {
  get(path: string, options: { noStore: true; assertScope?: () => void }): Promise<unknown>;
  upload(
    path: string,
    form: FormData,
    onProgress?: (loaded: number, total: number) => void,
  ): Promise<unknown>;
  delete(path: string): Promise<unknown>;
  now?: () => number;
}

const pageTransport: DocumentsTransport = {
  get: (path, options) => apiClient.get(path, options),
  upload: (path, form, onProgress) => apiClient.upload(path, form, onProgress ? { onProgress } : {}),
  delete: (path) => apiClient.delete(path),
};

const wait = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

export function createDocumentsApi(transport: DocumentsTransport = pageTransport): DocumentsApi {
  const now = transport.now ?? Date.now;
  const api: DocumentsApi = {
    uploadAttachment: async ({ file, conversationId, onProgress }) => {
      const refused = validateAttachmentFile(file);
      if (refused) throw new Error(refused);
      const form = new FormData();
      form.append("file", file);
      form.append("platform", "zuvo");
      if (conversationId) form.append("conversationId", conversationId);
      const answer = await transport.upload(
        "/attachments/upload",
        form,
        onProgress ? (loaded, total) => total > 0 && onProgress(loaded / total) : undefined,
      );
      return parseAttachment(answer);
    },

    fetchAttachment: async (id, assertScope) => {
      const answer = await transport.get(`/attachments/${encodeURIComponent(id)}`, {
        noStore: true,
        ...(assertScope ? { assertScope } : {}),
      });
      return parseAttachment(answer, id);
    },

    listAttachments: async (limit = 20, assertScope) => {
      const answer = await transport.get(`/attachments?limit=${limit}`, {
        noStore: true,
        ...(assertScope ? { assertScope } : {}),
      });
      if (!Array.isArray(answer)) throw new Error(METADATA_UNAVAILABLE);
      return answer.map((record) => parseAttachment(record));
    },

    deleteAttachment: async (id) => {
      await transport.delete(`/attachments/${encodeURIComponent(id)}`);
    },

    waitForAttachmentReady: async (id, { maxWaitMs = DEFAULT_MAX_WAIT_MS, signal } = {}) => {
      const started = now();
      let step = FIRST_WAIT_MS;
      while (now() - started < maxWaitMs) {
        if (signal?.aborted) throw new Error(POLLING_ABORTED);
        const record = await api.fetchAttachment(id);
        if (record.status !== "PROCESSING") return record;
        await wait(step);
        step = Math.min(step + FIRST_WAIT_MS, MAX_STEP_MS);
      }
      throw new Error(TOO_LONG_TO_PROCESS);
    },
  };
  return api;
}
