// Pushes that arrive while the page is in the foreground, as short-lived cards.
import { create } from "zustand";

export const CARD_LIFETIME_MS = 12_000;
export const MAX_CARDS = 4;
export const APP_TITLE = "Zuvo Terminal";

export interface NotificationCardInput {
  title: string;
  body: string;
  data: Record<string, unknown>;
}

export interface NotificationCard extends NotificationCardInput {
  id: string;
  receivedAt: number;
  expiresAt: number;
}

export interface NotificationCardsState {
  /** Oldest first. */
  items: NotificationCard[];
  enqueue(card: NotificationCardInput): void;
  dismiss(id: string): void;
  clear(): void;
}

function cardId(now: number): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  const suffix = Math.random().toString(36).slice(2, 9).padEnd(7, "0");
  return `push-${now}-${suffix}`;
}

export function createNotificationCardsStore(now: () => number = () => Date.now()) {
  return create<NotificationCardsState>()((set) => ({
    items: [],
    enqueue: ({ title, body, data }) => {
      const receivedAt = now();
      const card: NotificationCard = {
        id: cardId(receivedAt),
        title: title.trim() || APP_TITLE,
        body: body.trim(),
        data: data ?? {},
        receivedAt,
        expiresAt: receivedAt + CARD_LIFETIME_MS,
      };
      set((state) => ({ items: [...state.items, card].slice(-MAX_CARDS) }));
    },
    dismiss: (id) => set((state) => ({ items: state.items.filter((card) => card.id !== id) })),
    clear: () => set({ items: [] }),
  }));
}

export const useNotificationCardsStore = createNotificationCardsStore();

const lower = (value: unknown): string => (typeof value === "string" ? value.toLowerCase() : "");
const BRIEF_TYPES = new Set(["morning", "premarket", "postclose", "weekly"]);

/** A brief card shows the dashboard hint and a pointer. */
export function isBriefCard(data: Record<string, unknown>): boolean {
  return lower(data.type).includes("brief") || data.briefType != null;
}

/** The tag of a card: "Brief" for a brief's type or kind, else "Push". */
export function isBriefTag(data: Record<string, unknown>): boolean {
  return (typeof data.type === "string" && data.type.includes("brief")) || data.briefType != null;
}

/** Only these brief cards open the dashboard; the others only dismiss. */
export function opensDashboard(data: Record<string, unknown>): boolean {
  return lower(data.type).includes("brief") || BRIEF_TYPES.has(lower(data.briefType));
}
