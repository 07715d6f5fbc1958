// The push-messaging worker's own handlers. The build wraps this text together with the messaging
// configuration and the alert-push rules (alertPush.ts) into "/firebase-messaging-sw.js"; it runs
// in the worker global, where `MESSAGING_CONFIG`, `parseAlertRulePush` and `alertRulePushUrl` exist.

const APP_TITLE = "Zuvo Terminal";
const ALERT_BODY = "An alert was triggered. Open Zuvo to view it.";
const PUSH_ICON = "/logo.svg";
const DEFAULT_TAG = "zuvo-push";
const SEEN_ALERT_TTL_MS = 300_000;
const SEEN_ALERT_LIMIT = 128;
const WARM_ALERT_WAIT_MS = 750;

/** Occurrence key -> when this worker instance first showed it. */
const seenAlertOccurrences = new Map();

const isRecord = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value) => (typeof value === "string" ? value : "");

/**
 * Hands an alert to an open page; true only when that page answers that it took it. Settles at
 * the latest after the wait, with both ports closed.
 */
function deliverWarmAlert(client, data) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    let timer = null;
    let settled = false;
    const settle = (accepted) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      channel.port1.onmessage = null;
      channel.port1.close();
      channel.port2.close();
      resolve(accepted);
    };
    channel.port1.onmessage = (event) => settle(event.data === "zuvo:alert-rule-accepted");
    timer = setTimeout(() => settle(false), WARM_ALERT_WAIT_MS);
    try {
      client.postMessage({ type: "zuvo:alert-rule-open", data }, [channel.port2]);
    } catch {
      settle(false);
    }
  });
}
self.deliverWarmAlert = deliverWarmAlert;

function forgetStaleOccurrences(now) {
  for (const [key, firstShown] of seenAlertOccurrences) {
    if (now - firstShown > SEEN_ALERT_TTL_MS) seenAlertOccurrences.delete(key);
  }
}

/** One notification per alert firing, naming nothing of the rule. */
async function showAlertPush(data) {
  const alert = parseAlertRulePush(data);
  if (!alert) return;
  const now = Date.now();
  forgetStaleOccurrences(now);
  const key = alert.occurrenceId;
  if (seenAlertOccurrences.has(key)) return;
  seenAlertOccurrences.set(key, now);
  if (seenAlertOccurrences.size > SEEN_ALERT_LIMIT) {
    seenAlertOccurrences.delete(seenAlertOccurrences.keys().next().value);
  }
  try {
    // A restarted worker has forgotten its keys; a firing still on screen is not shown twice.
    const displayed = await self.registration.getNotifications({ tag: key });
    if (displayed.length > 0) return;
    await self.registration.showNotification(APP_TITLE, {
      body: ALERT_BODY,
      icon: PUSH_ICON,
      badge: PUSH_ICON,
      tag: key,
      data: alert,
      renotify: false,
    });
  } catch (error) {
    // A repeated push may try again.
    seenAlertOccurrences.delete(key);
    throw error;
  }
}

function showBackgroundPush(payload) {
  const notification = isRecord(payload?.notification) ? payload.notification : {};
  const data = isRecord(payload?.data) ? payload.data : {};
  if (data.type === "alert_rule_triggered") return showAlertPush(data);
  return self.registration.showNotification(text(notification.title) || text(data.title) || APP_TITLE, {
    body: text(notification.body) || text(data.body),
    icon: PUSH_ICON,
    badge: PUSH_ICON,
    tag: text(data.collapseKey) || DEFAULT_TAG,
    data,
    silent: false,
  });
}

function isTerminalPage(client, origin) {
  try {
    const url = new URL(client.url);
    return url.origin === origin && url.pathname === "/";
  } catch {
    return false;
  }
}

async function openTerminal(alert) {
  const origin = self.location.origin;
  // Only addresses of this origin are opened: never one that a push carried.
  const target = alert ? alertRulePushUrl(alert, origin) : `${origin}/`;
  const windows = await self.clients.matchAll({ type: "window", includeUncontrolled: true });
  const client = windows.find((candidate) => isTerminalPage(candidate, origin));
  if (!client) {
    await self.clients.openWindow(target);
    return;
  }
  // Without an acknowledgement the open page is still only brought to the front, never reloaded.
  if (alert) await deliverWarmAlert(client, alert);
  await client.focus();
}

// Installed before the SDK loads, so that it runs before the SDK's own click handling.
self.addEventListener("notificationclick", (event) => {
  const data = event.notification?.data;
  // What the SDK displayed itself it also handles.
  if (!isRecord(data) || Object.hasOwn(data, "FCM_MSG")) return;
  const alert = parseAlertRulePush(data);
  if (!alert && data.type === "alert_rule_triggered") return;
  event.stopImmediatePropagation();
  event.notification.close();
  event.waitUntil(openTerminal(alert));
});

importScripts("/firebase-app-compat.js", "/firebase-messaging-compat.js");
firebase.initializeApp(MESSAGING_CONFIG);
firebase.messaging().onBackgroundMessage((payload) => showBackgroundPush(payload));
