// Which updater failures are the network's (logged only) rather than faults worth a crash report.

const NETWORK_WORDS = [
  "error sending request for url",
  "network error",
  "connection refused",
  "connection reset",
  "connection closed",
  "dns",
  "failed to fetch",
  "enotfound",
  "econnrefused",
];

/** "timeout", "time out", "timedout", "timed out". */
const TIMED_OUT = /time(?:d ?| )?out/;

export function isUpdaterNetworkError(message: string): boolean {
  const text = message.toLowerCase();
  return NETWORK_WORDS.some((word) => text.includes(word)) || TIMED_OUT.test(text);
}
