// One list of the feed from live items and the service's pages: a step read live and later listed
// by the service shows once.
import { ACTIVITY_MAX_ITEMS, type ActivityItem, isLiveActivity } from "./types";

const keyOf = (item: ActivityItem) => (item.toolCallId ? `tc:${item.toolCallId}` : item.id);

function combine(stored: ActivityItem, incoming: ActivityItem): ActivityItem {
  const storedLive = isLiveActivity(stored);
  const incomingLive = isLiveActivity(incoming);
  // The service's record wins, at the time the step was seen happening.
  if (storedLive && !incomingLive) {
    return { ...incoming, occurredAt: stored.occurredAt, seen: stored.seen || incoming.seen };
  }
  if (!storedLive && incomingLive) {
    return stored.status === incoming.status ? stored : { ...stored, status: incoming.status };
  }
  return { ...stored, ...incoming, occurredAt: stored.occurredAt, seen: stored.seen || incoming.seen };
}

const newestFirst = (a: ActivityItem, b: ActivityItem) => {
  if (a.occurredAt !== b.occurredAt) return a.occurredAt < b.occurredAt ? 1 : -1;
  if (a.id === b.id) return 0;
  return a.id < b.id ? 1 : -1;
};

export function mergeActivity(
  items: readonly ActivityItem[],
  incoming: readonly ActivityItem[],
): ActivityItem[] {
  const byKey = new Map<string, ActivityItem>();
  for (const item of items) byKey.set(keyOf(item), item);
  for (const item of incoming) {
    const key = keyOf(item);
    const stored = byKey.get(key);
    byKey.set(key, stored ? combine(stored, item) : item);
  }
  return [...byKey.values()].sort(newestFirst).slice(0, ACTIVITY_MAX_ITEMS);
}
