import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  g8: {
    workspace: "Espacio de trabajo",
    workspaceNamed: "Espacio de trabajo: {name}",
    pickWorkspace: "Elige un espacio de trabajo",
    workspaces: "Espacios de trabajo",
    noWorkspaces: "Aún no hay espacios de trabajo",
    newWorkspace: "Nuevo espacio de trabajo",
    saveWorkspace: "Guardar el estado actual en «{name}»",
    manageWorkspaces: "Gestionar espacios de trabajo",
    detach: "Desvincular (usar diseño clásico)",
    macroDesk: "Mesa de macro",
    icon: {
      Globe: "Macro / global",
      Bitcoin: "Cripto",
      Flag: "Mesa regional",
      ChartBar: "Mercados",
      TrendingUp: "Operaciones / momentum",
      Briefcase: "Cartera",
      Landmark: "Banca / renta fija",
      Building2: "Acciones",
      Fuel: "Energía / materias primas",
      Zap: "Day trading",
      Layers: "Genérico",
    },
    snapshot: "Capturar panel, lista de seguimiento y pestañas actuales",
    activate: "Activar de inmediato",
    cancel: "Cancelar",
    create: "Crear",
    rename: "Renombrar",
    saveName: "Guardar",
    delete: "Eliminar",
    confirmDelete: "Confirmar eliminación",
    noWorkspacesHelp: "Aún no hay espacios de trabajo. Crea uno desde el selector.",
  },
  workspaces: {
    capExceeded: "No se puede guardar el espacio de trabajo: la instantánea supera el límite de {size}.",
  },
  templatePicker: {
    title: "Plantillas de diseño",
    subtitle: "Elige una de las mesas predefinidas disponibles.",
    note: "Más diseños y plantillas compartidas por la comunidad llegarán más adelante.",
    cancel: "Cancelar",
    widgets: "{count} widgets",
    confirmTitle: "¿Aplicar {name}?",
    confirmBody:
      "Tu diseño actual se reemplazará. Puedes reconstruirlo manualmente o aplicar otra plantilla más tarde.",
    back: "Atrás",
    saveAsNew: "Guardar como nuevo espacio de trabajo",
    apply: "Aplicar",
    applied: "{name} aplicada",
  },
  settings: {
    templates: {
      heading: "Plantillas de diseño",
      browse: "Explorar plantillas de diseño",
      line: "Macro · Cripto · IBEX · Resultados — aplica una mesa predefinida con un clic.",
    },
  },
};
