// Texts of the service status tab and the Account card's button that opens it.
export const en = {
  status: {
    title: "System Status",
    refresh: "Refresh",
    checking: "Checking…",
    pending: "Checking system status…",
    allOk: "All systems operational",
    degraded: "Some services may be unavailable",
    servicesAvailable: "{ok} of {total} services available",
    group: { dashboard: "Dashboard", movers: "Movers", macro: "Macro & Heatmaps", markets: "Markets" },
    failed: "Status check failed",
    available: "Available",
    issueOne: "{count} issue detected",
    issueOther: "{count} issues detected",
    unreachable: "Could not reach status endpoint: {error}",
    checked: "Checked {when}",
    latency: "{ms}ms",
  },
  settings: { account: { status: "Status", statusTooltip: "Open system status" } },
};
