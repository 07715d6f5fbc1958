import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  asset: {
    panel: {
      state: {
        noLiveData: "No hay datos de mercado en vivo para {symbol}.",
        loadFailed: "No se pudieron cargar los datos",
        retry: "Reintentar",
      },
      chart: {
        unavailable: "Gráfico no disponible para este mercado",
        zuvo: "Gráfico Zuvo",
        zuvoFallback: "Gráfico Zuvo (gráfico en vivo no disponible)",
        engineTooltip: "Dibujado con el motor de gráficos de Zuvo a partir de barras diarias",
        openTradingView: "Abrir en TradingView",
        openTradingViewTitle: "Abrir el gráfico interactivo completo en TradingView",
      },
    },
    type: { STOCK: "Acción", CRYPTO: "Cripto", FOREX: "Divisa", COMMODITY: "Materia prima" },
    header: {
      loading: "Cargando…",
      volume: "Vol {value}",
      session: { open: "Abierto", closed: "Cerrado", "extended-hours": "Ext" },
      watchlist: {
        add: "Añadir a la lista de seguimiento",
        folders: "Guardar en carpeta",
        noFolders: "Aún no hay carpetas",
        newFolder: "Nueva carpeta",
        folderName: "Nombre de la carpeta",
        remove: "Quitar de la lista de seguimiento",
      },
    },
    provenance: {
      loading: "Cargando datos de cotización…",
      unavailable: "Cotización no disponible. Reintenta desde el panel del activo.",
      currency: "Moneda",
      notReported: "No informado",
      unit: "Unidad",
      barDate: "Fecha de la barra",
      futureTimestamp: "Marca de tiempo futura",
      timeNotReported: "Hora del precio no informada",
      staleCache: "Caché degradada, informada por la API",
      refreshing: "Actualizando…",
      feed: "Fuente",
      latency: "Latencia",
      delay: {
        realTime: "Tiempo real, informado por el proveedor",
        delayed: "Diferido, informado por el proveedor",
        endOfDay: "Cierre del día, informado por el proveedor",
        unknown: "Latencia no informada",
      },
      basis: "Base del precio",
      kind: {
        lastTrade: "Última operación informada",
        barClose: "Cierre de barra histórica. La fecha identifica la barra, no la hora de una operación.",
        providerPrice: "Precio del proveedor. No se especifica el tipo de operación.",
        midpoint: "Punto medio de compra/venta informado por la API",
        unknown: "Tipo de precio no informado por la API",
      },
      change: "Variación",
      changeReference: "Referencia de la variación",
      rolling24h: "Referencia móvil de 24 horas",
      sessionOpen: "Apertura de la sesión",
      timestampNote:
        "Informado por la API. La hora de descarga no es la hora del mercado. El estado del mercado describe la sesión actual.",
      noComparable: "Referencia comparable no disponible",
    },
    strip: { marketCap: "Cap. merc.", btcDominance: "Dom. BTC", fearGreed: "Miedo y codicia" },
  },
  dashboard: {
    sentiment: {
      extremeFear: "Miedo extremo",
      fear: "Miedo",
      neutral: "Neutral",
      greed: "Codicia",
      extremeGreed: "Codicia extrema",
    },
  },
};
