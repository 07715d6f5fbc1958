// The service's asset-note endpoints. Answers are checked to be notes before the store sees them.

export const NOTE_MAX_CHARS = 16_384;

/** A note as the service keeps it. */
export interface AssetNote {
  id: string;
  symbol: string;
  content: string;
  pinned: boolean;
  createdAt: string;
  updatedAt: string;
}

/** The part of the API client these calls use. */
export interface AssetNotesHttp {
  get<T>(path: string): Promise<T>;
  post<T>(path: string, body?: unknown): Promise<T>;
  patch<T>(path: string, body?: unknown): Promise<T>;
  delete<T>(path: string): Promise<T | undefined>;
}

export interface AssetNotesApi {
  listAssetNotes(query: {
    symbol?: string;
    limit?: number;
    cursor?: string;
  }): Promise<{ items: AssetNote[] }>;
  createAssetNote(body: { symbol: string; content: string; pinned?: boolean }): Promise<AssetNote>;
  updateAssetNote(id: string, body: { content?: string; pinned?: boolean }): Promise<AssetNote>;
  togglePinAssetNote(id: string): Promise<AssetNote>;
  deleteAssetNote(id: string): Promise<void>;
}

/** The note in `value`, or null when it is not one. */
export function parseAssetNote(value: unknown): AssetNote | null {
  if (typeof value !== "object" || value === null) return null;
  const v = value as Record<string, unknown>;
  const texts = [v.id, v.symbol, v.content, v.createdAt, v.updatedAt];
  if (!texts.every((t) => typeof t === "string") || typeof v.pinned !== "boolean") return null;
  return {
    id: v.id as string,
    symbol: v.symbol as string,
    content: v.content as string,
    pinned: v.pinned,
    createdAt: v.createdAt as string,
    updatedAt: v.updatedAt as string,
  };
}

function noteOf(value: unknown): AssetNote {
  const note = parseAssetNote(value);
  if (!note) throw new Error("The service answered with something that is not a note");
  return note;
}

export function createAssetNotesApi(http: AssetNotesHttp): AssetNotesApi {
  const notePath = (id: string) => `/asset-notes/${encodeURIComponent(id)}`;
  return {
    async listAssetNotes({ symbol, limit, cursor }) {
      const query = new URLSearchParams();
      if (symbol !== undefined) query.set("symbol", symbol);
      if (limit !== undefined) query.set("limit", String(limit));
      if (cursor !== undefined) query.set("cursor", cursor);
      const search = query.toString();
      const answer = await http.get<{ items?: unknown } | null>(`/asset-notes${search ? `?${search}` : ""}`);
      const items = Array.isArray(answer?.items) ? answer.items.map(noteOf) : [];
      return { items };
    },
    createAssetNote: async (body) => noteOf(await http.post<unknown>("/asset-notes", body)),
    updateAssetNote: async (id, body) => noteOf(await http.patch<unknown>(notePath(id), body)),
    togglePinAssetNote: async (id) => noteOf(await http.post<unknown>(`${notePath(id)}/pin`)),
    async deleteAssetNote(id) {
      await http.delete<unknown>(notePath(id));
    },
  };
}
