import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  status: {
    title: "Estado del sistema",
    refresh: "Actualizar",
    checking: "Comprobando…",
    pending: "Comprobando el estado del sistema…",
    allOk: "Todos los sistemas operativos",
    degraded: "Puede que algunos servicios no estén disponibles",
    servicesAvailable: "{ok} de {total} servicios disponibles",
    group: {
      dashboard: "Panel",
      movers: "Movimientos",
      macro: "Macro y mapas de calor",
      markets: "Mercados",
    },
    failed: "Falló la comprobación",
    available: "Disponible",
    issueOne: "{count} incidencia detectada",
    issueOther: "{count} incidencias detectadas",
    unreachable: "No se pudo contactar con el punto de estado: {error}",
    checked: "Comprobado {when}",
    latency: "{ms} ms",
  },
  settings: { account: { status: "Estado", statusTooltip: "Abrir el estado del sistema" } },
};
