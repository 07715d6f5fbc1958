// The broker connection's outcome as the aggregation service hands it back in a link or address.

export type BrokerConnectStatus = "SUCCESS" | "ERROR" | "ABANDONED";

export interface BrokerConnectOutcome {
  status: BrokerConnectStatus;
  errorCode?: string;
  statusCode?: string;
}

/** Reads every "?" part of the address, also after a "#"; later keys win; a missing status is success. */
export function parseBrokerageCallback(url: string): BrokerConnectOutcome {
  const values = new Map<string, string>();
  for (const piece of url.split("#")) {
    const at = piece.indexOf("?");
    if (at < 0) continue;
    for (const [key, value] of new URLSearchParams(piece.slice(at + 1))) values.set(key, value);
  }
  const status = (values.get("status") ?? "").toUpperCase();
  const outcome: BrokerConnectOutcome = {
    status: status === "ERROR" || status === "ABANDONED" ? status : "SUCCESS",
  };
  const errorCode = values.get("error_code");
  const statusCode = values.get("status_code");
  if (errorCode) outcome.errorCode = errorCode;
  if (statusCode) outcome.statusCode = statusCode;
  return outcome;
}
