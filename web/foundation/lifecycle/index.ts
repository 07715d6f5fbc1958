// Page lifecycle helpers: pending saves written when the page is left, the frame watchdog of touch
// devices, and which service worker belongs at "/".
export { FREEZE_RELOAD_AFTER_MS, startFreezeWatchdog } from "./freezeWatchdog";
export {
  BEFORE_CLOSE_EVENT,
  createPendingSaves,
  flushWhenLeaving,
  type PendingSaves,
  pendingSaves,
} from "./pendingSaves";
export { chooseWorkerScript, MESSAGING_WORKER_SCRIPT, WEB_WORKER_SCRIPT } from "./workerScript";
