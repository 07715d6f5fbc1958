import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  backup: {
    heading: "Copia de seguridad y restauración",
    intro:
      "Exporta tus espacios de trabajo, widgets fijados, lista de seguimiento, filtros de noticias y diseño a un archivo JSON. Impórtalo en un dispositivo nuevo o tras reinstalar. Ningún dato sale de tu equipo: no hay sincronización en la nube.",
    advanced: "Avanzado",
    export: {
      title: "Exportar configuración",
      text: "Guarda un archivo JSON que puedes conservar para auditoría o restaurar más tarde.",
      privateLead: "Trátalo como privado.",
      privateText:
        "El archivo puede incluir resultados fijados de herramientas de IA, nombres de espacios de trabajo, notas de alertas y tu lista de seguimiento: guárdalo sin conexión o en un almacenamiento de confianza.",
      includeMemory: "Incluir los datos de memoria de la IA",
      sensitive: "(sensible)",
      button: "Exportar a archivo",
      busy: "Exportando…",
      doneOne: "Exportado {count} elemento",
      doneOther: "Exportados {count} elementos",
      doneMemory: "(incl. {count} datos de memoria)",
      failed: "Error al exportar: {message}",
    },
    import: {
      title: "Importar configuración",
      text: "Restaura una copia anterior. Verás una vista previa antes de aplicar nada.",
      choose: "Elegir archivo…",
      fileLabel: "Archivo de copia",
      unsupportedVersion: "Esta copia se creó con una versión más nueva o más antigua de Zuvo Terminal.",
      invalidJson: "El archivo no es JSON válido.",
      missingRequired: "Al archivo le faltan campos obligatorios.",
      unreadable: "No se pudo leer el archivo",
    },
    preview: {
      title: "Importar copia",
      created: "Copia creada el {time}",
      fromVersion: "desde la versión v{version}",
      memoryWarning: "La copia contiene datos de memoria de la IA.",
      memoryWarningText:
        "Al importarla se volverán a añadir a la memoria de tu IA. Los duplicados se omiten automáticamente.",
      mode: "Modo de aplicación",
      merge: "Combinar",
      mergeHint: "Añadir a lo existente",
      replace: "Reemplazar",
      replaceHint: "Sobrescribir lo existente",
      sections: "Secciones",
      requiresConfirm: "requiere confirmar abajo",
      confirmMemory:
        "Sí, volver a añadir mis datos de memoria. El modo reemplazar también borra los existentes antes de añadirlos.",
      replaceWarnBefore: "El modo reemplazar",
      discard: "descartará",
      replaceWarnAfter:
        "tus espacios de trabajo, widgets fijados, lista de seguimiento y pestañas actuales en las secciones elegidas arriba.",
      cancel: "Cancelar",
      apply: "Aplicar",
      applyFailed: "No se pudo aplicar la copia",
    },
    section: {
      workspaces: "espacios de trabajo",
      dashboardPins: "widgets fijados",
      dashboardLayout: "Diseño del panel",
      newsFilters: "Filtros de noticias",
      watchlistSymbols: "símbolos de la lista",
      sidebarWidths: "Anchos de las barras laterales",
      sidebarStates: "Barras laterales abiertas/cerradas",
      openTabs: "pestañas abiertas",
      memoryFacts: "datos de memoria de la IA (sensible)",
    },
    result: {
      importedOne: "Importado {count} elemento",
      importedOther: "Importados {count} elementos",
      rolledBack: "Aplicación revertida",
      noChanges: "No se aplicó ningún cambio.",
      tooLarge:
        "La copia es demasiado grande para aplicarla: quita primero widgets fijados o pestañas abiertas y vuelve a exportar.",
      setterFailed: "Un paso falló a mitad de la importación; se restauró tu estado anterior.",
      skipped: "omitido",
      noHook: "sin soporte del servicio",
      serverError: "error del servidor",
      duplicates: "{count} duplicados",
      malformed: "{count} mal formados",
      reload:
        "Recarga la aplicación para ver todos los cambios (las pestañas abiertas y el diseño del panel solo cambian tras recargar).",
      done: "Listo",
    },
  },
};
