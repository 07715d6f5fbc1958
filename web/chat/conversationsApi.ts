// The service's conversation endpoints that the chat store calls.
import { apiClient } from "../session/api";
import type { ServerConversation } from "./types";

export function listConversations(page = 1, limit = 30): Promise<unknown> {
  return apiClient.get(`/conversations?page=${page}&limit=${limit}`);
}

export function getConversation(id: string, assertScope?: () => void): Promise<ServerConversation> {
  return apiClient.get<ServerConversation>(`/conversations/${encodeURIComponent(id)}`, {
    noStore: true,
    ...(assertScope ? { assertScope } : {}),
  });
}

export function createConversation(title?: string, assertScope?: () => void): Promise<{ id?: unknown }> {
  return apiClient.post<{ id?: unknown }>("/conversations", { title }, assertScope);
}

export async function deleteConversation(id: string): Promise<void> {
  await apiClient.delete(`/conversations/${encodeURIComponent(id)}`);
}
