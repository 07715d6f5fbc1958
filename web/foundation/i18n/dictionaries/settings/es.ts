import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  g8: {
    aiLanguage: "Idioma de respuesta de la IA",
    aiLanguageAuto: "Automático (según la interfaz)",
    aiLanguageHeading: "Idioma de respuesta de la IA",
    aiLanguageHelp: "Idioma en el que responde el asistente. «Automático» sigue el idioma de la interfaz.",
    rightClick: "Clic derecho",
  },
  settings: {
    app: {
      title: "Aplicación",
      upToDate: " — Actualizada",
      updateTo: "Actualizar a v{version}",
      check: "Buscar actualizaciones",
      checking: "Buscando...",
    },
    account: { title: "Cuenta" },
    analytics: {
      heading: "Analítica",
      text: "Nos ayuda a mejorar la aplicación. Nunca se recogen datos de cartera ni posiciones.",
      group: "Analítica de uso",
      on: "Sí",
      off: "No",
    },
    shortcuts: {
      heading: "Atajos de teclado",
      externalKeyboard:
        "Los atajos de teclado requieren un teclado externo (Magic Keyboard, Smart Keyboard o Bluetooth).",
      group: {
        navigation: "Navegación",
        tabs: "Pestañas",
        watchlist: "Lista de seguimiento",
        aiChat: "Chat IA",
      },
      key: { click: "Clic" },
      action: {
        palette: "Abrir la paleta de comandos",
        searchAssets: "Buscar activos",
        dashboard: "Abrir el panel",
        portfolio: "Abrir la cartera",
        explorer: "Mostrar u ocultar el explorador",
        chatSidebar: "Mostrar u ocultar el chat IA",
        chatComposer: "Ir al cuadro de mensaje del chat IA",
        newChatTab: "Nueva pestaña de chat IA + foco",
        closeTab: "Cerrar la pestaña activa",
        nextTab: "Pestaña siguiente",
        previousTab: "Pestaña anterior",
        goToTab: "Ir a la pestaña N",
        toggleSelect: "Marcar o desmarcar elemento",
        rangeSelect: "Seleccionar un rango",
        selectAll: "Seleccionar todos los elementos",
        removeSelected: "Quitar los seleccionados",
        clearSelection: "Borrar la selección",
        contextMenu: "Menú contextual",
        send: "Enviar mensaje",
        newLine: "Nueva línea",
        pickSuggestion: "Elegir sugerencia",
        stop: "Detener la respuesta de la IA",
      },
    },
    contact: { heading: "Contacto", getInTouch: "Escríbenos" },
    logout: {
      button: "Cerrar sesión",
      title: "Cerrar sesión",
      message:
        "¿Seguro que quieres cerrar sesión? Tendrás que volver a iniciar sesión para acceder a tu cuenta.",
      cancel: "Cancelar",
      confirm: "Cerrar sesión",
    },
  },
};
