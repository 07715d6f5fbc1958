// The analytics opt-out as every analytics wrapper reads it: a storage error counts as not opted out.
import { ANALYTICS_OPT_OUT_KEY } from "./constants";

export function isOptedOut(storage: () => Pick<Storage, "getItem"> | null): boolean {
  try {
    return storage()?.getItem(ANALYTICS_OPT_OUT_KEY) === "true";
  } catch {
    return false;
  }
}
