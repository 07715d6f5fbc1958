// Page lifecycle helpers: pending saves written when the page is left.
export {
  BEFORE_CLOSE_EVENT,
  createPendingSaves,
  flushWhenLeaving,
  type PendingSaves,
  pendingSaves,
} from "./pendingSaves";
