import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  dashboard: {
    screener: {
      form: "Consulta del filtro",
      exchange: "Bolsa",
      rowLimit: "Límite de filas",
      capAbove: "Capitalización mayor que",
      sort: "Orden",
      direction: "Dirección",
      asc: "Ascendente",
      desc: "Descendente",
      columns: "Columnas visibles",
      run: "Ejecutar filtro",
      runAgain: "Ejecutar de nuevo",
      invalidDraft: "Elige un límite de 1 a 50, una capitalización opcional positiva y al menos una columna.",
      applied: "Consulta aplicada",
      loading: "Cargando…",
      rowReturned: "fila devuelta",
      rowsReturned: "filas devueltas",
      received: "Recibido en este navegador",
      receiptNotMarket: "hora de recepción, no hora de mercado",
      unavailable: "Filtro no disponible.",
      noRows: "No se devolvieron filas. La consulta puede estar vacía o no disponible.",
      through: "hasta",
      noEndDate: "fecha final no indicada",
      noCurrency: "Símbolo de moneda no indicado",
      col: {
        symbol: "Símbolo",
        marketCap: "Cap. bursátil",
        refund1d: "1D %",
        refund5d: "5D %",
        dividendYield: "Div. %",
      },
      note: {
        title: "Muestra limitada",
        capDate: "Fecha de capitalización no verificada",
        coverage: "La cobertura es una muestra limitada de los valores de la bolsa, no todo el mercado.",
        currency: "Las capitalizaciones están en la moneda de cada valor; no se convierten entre monedas.",
        receipt:
          "La hora mostrada es cuando este navegador recibió las filas, no la hora de mercado de los datos.",
        current: "Los valores pueden tener retraso; comprueba los datos actuales antes de actuar.",
      },
      query: {
        export: "Exportar consulta",
        import: "Importar consulta",
        exported: "Consulta aplicada exportada.",
        exportFailed: "No se pudo exportar la consulta aplicada.",
        invalidFile:
          "Archivo de consulta no válido. Usa un archivo JSON de consulta compatible de hasta 64 KiB.",
        unreadable: "No se pudo leer el archivo de consulta.",
        imported: "Consulta importada como borrador. Los resultados actuales no cambian.",
      },
      sample: {
        export: "Exportar muestra",
        exported: "Filas visibles aplicadas exportadas.",
        exportFailed:
          "No se pudo exportar la muestra. Ejecuta el filtro de nuevo; los datos no válidos o demasiado grandes no se pueden exportar.",
      },
      saved: {
        title: "Recetas guardadas",
        name: "Nombre de la receta",
        save: "Guardar receta",
        delete: "Eliminar",
        scope: "Las recetas se guardan para este usuario solo en este navegador.",
        guestHint: "Inicia sesión para guardar recetas en este navegador.",
        bounds: "Usa un nombre de 1 a 60 caracteres y como máximo 20 recetas.",
        storage: "No se pudieron leer ni guardar las recetas en este navegador.",
        corrupt: "Las recetas guardadas no son válidas. Bórralas para volver a guardar.",
        clear: "Borrar recetas no válidas",
      },
    },
  },
};
