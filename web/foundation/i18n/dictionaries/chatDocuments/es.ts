import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  chat: {
    documents: {
      attach: "Adjuntar PDF o imagen",
      recent: "Docs recientes",
      closeRecent: "Cerrar docs recientes",
      note: "Documentos de tu cuenta. Seleccionados solo para el próximo mensaje; el acceso caduca.",
      loading: "Cargando documentos…",
      unavailable: "Documento no disponible. Reintenta o quita la selección.",
      retry: "Reintentar",
      none: "No hay documentos recientes.",
      expired: "Caducado",
      processing: "Procesando",
      failed: "Fallido",
      ready: "Listo",
      expires: "Caduca",
      select: "Seleccionar",
      selected: "Seleccionado",
      selecting: "Comprobando…",
      checking: "Comprobando el acceso a los documentos antes de enviar…",
      searchError:
        "Los documentos requieren Rápido o Exhaustivo con Deep Search desactivado. Tu borrador se conserva.",
      turnOffSearch: "Desactivar Deep Search",
      unavailableError:
        "No se pudo confirmar el acceso al documento. Reintenta el envío o quita el documento. Tu borrador se conserva.",
      gate: "Los documentos requieren una cuenta registrada con sesión iniciada.",
      reused: "Reutilizado · seleccionado para el próximo mensaje · caduca",
      pageCount: "{count}p",
      pages: " — {count} páginas",
      detach: "Desvincular {file}",
      remove: "Quitar {file}",
      analyzing: "Analizando archivos...",
      fileError: "{file}: {message}",
      unsupported: "Tipo de archivo no admitido. Usa PDF, PNG, JPG, WEBP o AVIF.",
      tooLarge: "Archivo demasiado grande. Máx. 20 MB.",
      dismiss: "Cerrar",
    },
  },
};
