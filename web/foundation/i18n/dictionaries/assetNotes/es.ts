import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  asset: {
    notes: {
      heading: "Notas",
      placeholder: "Anota tu razonamiento, análisis o preguntas abiertas… (admite Markdown)",
      pin: "Fijar",
      pinned: "Fijada",
      unpin: "Desfijar",
      togglePin: "Fijar o desfijar",
      charsLeft: "Quedan {n} caracteres",
      save: "Guardar nota",
      saving: "Guardando…",
      help: "Admite Markdown. Las notas fijadas quedan arriba.",
      loading: "Cargando notas…",
      loadError: "No se pudieron cargar las notas.",
      retry: "Reintentar",
      empty: "Aún no hay notas para este símbolo.",
      emptyHint: "Registra tu razonamiento, niveles a vigilar o notas de resultados.",
      edit: "Editar",
      delete: "Eliminar",
      cancel: "Cancelar",
      confirmDelete: "¿Eliminar esta nota?",
      saveFailed: "La nota no se guardó: {message}",
      updateFailed: "La nota no se cambió: {message}",
      deleteFailed: "La nota no se eliminó: {message}",
    },
    research: {
      selection: {
        question: "Mi pregunta guardada",
        thesis: "Mi tesis guardada v{n} (guardada el {date})",
        invalidation: "Condición de invalidación",
      },
    },
  },
};
