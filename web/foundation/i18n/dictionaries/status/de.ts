import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  status: {
    title: "Systemstatus",
    refresh: "Aktualisieren",
    checking: "Prüfe…",
    pending: "Systemstatus wird geprüft…",
    allOk: "Alle Systeme betriebsbereit",
    degraded: "Einige Dienste sind möglicherweise nicht verfügbar",
    servicesAvailable: "{ok} von {total} Diensten verfügbar",
    group: { dashboard: "Dashboard", movers: "Top-Bewegungen", macro: "Makro & Heatmaps", markets: "Märkte" },
    failed: "Statusprüfung fehlgeschlagen",
    available: "Verfügbar",
    issueOne: "{count} Problem erkannt",
    issueOther: "{count} Probleme erkannt",
    unreachable: "Status-Endpunkt nicht erreichbar: {error}",
    checked: "Geprüft {when}",
    latency: "{ms} ms",
  },
  settings: { account: { status: "Status", statusTooltip: "Systemstatus öffnen" } },
};
