import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  asset: {
    research: {
      section: {
        title: "Investigación",
        local:
          "Guardado localmente para esta cuenta. Las transferencias son manuales. Exporta para conservar una copia.",
        signIn: "Inicia sesión para guardar una tesis de inversión para este activo en este navegador.",
        thesis: "Tesis",
        thesisHint: "Por qué mantienes o sigues este activo",
        invalidation: "Condición de invalidación",
        invalidationHint: "Qué demostraría que la tesis es errónea",
        save: "Guardar versión",
        export: "Exportar mi tesis y mis preguntas (JSON)",
        exportFailed:
          "No se exportó nada: la investigación guardada en este navegador no se pudo leer por completo, así que al archivo le faltaría contenido.",
        history: "Historial",
        empty: "Aún no hay versiones guardadas.",
        savedLocal: "guardada localmente",
        basedOn: "basada en v{n}",
        view: "Ver",
        hide: "Ocultar",
        latest: "última",
        chars: "{n} / {max}",
        saved: "v{n} guardada en este navegador a las {time}.",
        unchanged: "Sin cambios desde v{n}; no se guardó nada.",
        forked:
          "Se guardaron dos versiones a partir de la misma versión en pestañas distintas; se conservan ambas.",
        newer:
          "La investigación guardada cambió. Tu borrador se conserva con su base original. Revisa la última versión antes de guardar.",
        rebase: "Basar mi borrador en la última versión",
        retry: "Reintentar",
      },
      thesisError: {
        unconfirmed:
          "La cabecera guardada cambió, pero su verificación falló. Conserva tu texto y exporta la recuperación local antes de continuar.",
        locks:
          "Este navegador no puede coordinar entre pestañas los guardados de lo que escribes. Tu texto se conserva.",
        stale: "La cuenta o el espacio de trabajo cambió. Tu texto se conserva.",
        legacyDrift:
          "Una pestaña más antigua cambió la investigación original. Se conservan ambas copias. Recarga las demás pestañas y exporta la recuperación desde Sincronización manual.",
        identity: "No hay ninguna cuenta con sesión iniciada. No se guardó nada.",
        corrupt:
          "La investigación guardada en este navegador para este activo no se puede leer o es de una versión no compatible. Se rechazan los guardados para no sobrescribirla. Tu borrador se conserva.",
        storage:
          "Este navegador rechazó leer o guardar la investigación (almacenamiento lleno o bloqueado). Una escritura completada puede necesitar verificación. Tu borrador se conserva.",
        limit:
          "No guardado: cada campo admite 16.384 caracteres, hasta 20 versiones y 256 KiB por activo. La tesis no puede estar vacía. Tu borrador se conserva.",
        conflict: "No guardado: otra pestaña guardó antes una versión más reciente. Tu borrador se conserva.",
      },
      questions: {
        title: "Mis preguntas",
        hint: "Preguntas que quieres investigar sobre este activo. «Respondida» es solo tu propia etiqueta para archivar una pregunta; Zuvo no la responde.",
        new: "Nueva pregunta",
        placeholder: "¿Qué te falta por averiguar?",
        save: "Guardar pregunta",
        count: "{n} / {max} preguntas",
        empty: "Aún no hay preguntas guardadas.",
        open: "Abierta",
        answered: "Respondida",
        markAnswered: "Marcar como respondida",
        reopen: "Reabrir",
        edit: "Editar",
        saveEdit: "Guardar cambios",
        cancel: "Cancelar",
        savedText: "Texto guardado",
        removed:
          "Esta pregunta guardada se eliminó. Tu edición se conserva y no puede unirse a otra pregunta.",
        editLimit:
          "Las ediciones sustituyen el texto guardado; no hay historial de preguntas. Si dos pestañas editan la misma pregunta a la vez, gana el último guardado.",
        saved: "guardada {time}",
        edited: "editada {time}",
        added: "Pregunta guardada en este navegador.",
        updated: "Pregunta actualizada en este navegador.",
        markedAnswered: "Marcada como respondida en este navegador.",
        reopened: "Reabierta en este navegador.",
        unchanged: "Sin cambios; no se guardó nada.",
        showLatest: "Mostrar la última pregunta guardada",
      },
      questionError: {
        identity: "No hay ninguna cuenta con sesión iniciada. No se guardó nada.",
        corrupt:
          "Las preguntas guardadas en este navegador para este activo no se pueden leer o son de una versión no compatible. Se rechazan los guardados de preguntas para no sobrescribirlas. Tu texto se conserva.",
        storage:
          "Este navegador rechazó leer o guardar las preguntas (almacenamiento lleno o bloqueado). Una escritura completada puede necesitar verificación. Tu texto se conserva.",
        limit:
          "No guardado: una pregunta no puede estar vacía y admite 16.384 caracteres, hasta 30 preguntas y 256 KiB por activo. Tu texto se conserva.",
        conflict:
          "No guardado: esta pregunta se cambió en otra pestaña. Tu texto se conserva. Muestra la última pregunta guardada y vuelve a guardar para sustituirla.",
      },
      chat: {
        open: "Borrador en el chat",
        title: "Preparar un borrador de chat editable",
        version: "Versión guardada de la tesis",
        choose: "Elige una versión guardada",
        hint: "Abre una nueva pestaña de chat con esta pregunta guardada y la versión de la tesis elegida como borrador editable. No se envía nada hasta que pulses Enviar allí. El borrador no se guarda.",
        noVersions:
          "Guarda primero una versión de la tesis; un borrador de chat usa una versión guardada, nunca texto sin guardar.",
        prepare: "Preparar borrador",
        prepared: "Borrador preparado en una nueva pestaña de chat. No se envió nada.",
      },
      chatError: {
        identity: "La cuenta o el espacio de trabajo cambió. No se preparó nada.",
        corrupt:
          "La investigación guardada en este navegador para este activo no se puede leer o es de una versión no compatible. No se preparó nada.",
        storage:
          "Este navegador rechazó leer la investigación (almacenamiento lleno o bloqueado). No se preparó nada.",
        limit: "No se preparó nada.",
        conflict:
          "Esta pregunta se cambió en otra pestaña. No se preparó nada. Muestra la última pregunta guardada e inténtalo de nuevo.",
        missing:
          "La pregunta o la versión de la tesis elegida ya no está guardada en este navegador. No se preparó nada.",
        tooLong:
          "Demasiado largo para un mensaje de chat (10.000 caracteres incluido el contexto del activo). No se preparó nada ni se recortó nada. Elige una versión más corta o acorta la pregunta guardada.",
      },
      sync: {
        title: "Sincronización manual",
        local: "Solo local",
        linked: "Vinculado a",
        unavailable: "La transferencia manual requiere una sesión de cuenta registrada.",
        account: "Cuenta",
        workspace: "Espacio de trabajo local",
        none: "Ningún espacio de trabajo local",
        destination: "Espacio de investigación",
        choose: "Elige un espacio",
        more: "Cargar más",
        reload: "Recargar espacios",
        label: "Nombre del nuevo espacio",
        create: "Crear espacio",
        link: "Usar este espacio",
        disconnect: "Desconectar",
        about:
          "Vincular no sube nada. Solo se transfieren las versiones guardadas de la tesis y las preguntas de este activo. Los borradores, las notas normales, los documentos, las comparaciones y el contexto de IA se quedan aquí.",
        replace:
          "Enviar sustituye todo el contenido guardado remoto. Traer sustituye todo el contenido guardado local tras conservar una copia completa anterior. No hay fusión automática ni sincronización en segundo plano.",
        preview: "Comparar el contenido guardado",
        content: "Mostrar todo el contenido escrito",
        hide: "Ocultar todo el contenido escrito",
        localContent: "Contenido guardado local",
        remoteContent: "Contenido guardado remoto",
        missing:
          "No hay documento remoto en este destino, revisión 0, o el espacio ya no está disponible. Enviar requiere un espacio propio.",
        versions: "Versiones guardadas",
        questions: "Preguntas guardadas",
        bytes: "Bytes UTF-8",
        revision: "Revisión",
        details: "Detalles técnicos",
        created: "Creado",
        push: "Enviar el contenido guardado",
        pull: "Sustituir el contenido guardado local",
        retry: "Reintentar el mismo envío",
        review: "Revisar de nuevo el remoto",
        cancel: "Cerrar",
        busy: "Trabajando…",
        confirmed: "Revisión confirmada aquí",
        pulled: "Revisión remota importada",
        at: "a las",
        ephemeral:
          "Esta confirmación solo se conserva en este cuaderno abierto. No certifica la última versión remota ni una copia de seguridad de producción.",
        unsent: "Hay cambios locales desde esta transferencia.",
        linkedNotice: "Destino guardado localmente. No se subió ninguna investigación.",
        unlinkedNotice: "Vínculo local eliminado. Se conservan la investigación local y la remota.",
        unknown:
          "Resultado no confirmado. El contenido local se conserva. Reintenta solo el mismo envío o vuelve a comparar de forma explícita. Que el contenido remoto coincida no basta para confirmar esta operación.",
        createUnknown:
          "No se confirmó la creación del espacio. Recarga los espacios y elige el ID real. No deduzcas el éxito por su nombre.",
        conflict:
          "El contenido remoto cambió. Se conservan el contenido local y tu borrador. Vuelve a comparar antes de otro envío.",
        stale:
          "La cuenta, el espacio de trabajo, el activo o el destino cambió. Esta operación no puede continuar aquí.",
        invalid:
          "El contenido guardado no se puede transferir. Puede ser ilegible, demasiado grande o tener identificadores o fechas no compatibles. No se recortó ni se reparó nada. El contenido local válido sigue disponible.",
        storage:
          "El almacenamiento rechazó la operación. Tu borrador se conserva. No se confirma ninguna transferencia.",
        drift:
          "Una pestaña más antigua cambió la investigación original. Se conservan ambas ramas. Recarga las demás pestañas y exporta la recuperación. Los cambios y las transferencias quedan bloqueados hasta revisarlo.",
        published:
          "Se sustituyó todo el contenido guardado local, pero no se pudo verificar. La copia anterior se conserva. Exporta la recuperación antes de seguir trabajando.",
        locks:
          "Este navegador no puede coordinar esta transferencia entre pestañas. No se inició ninguna operación.",
        error:
          "La solicitud falló. Se conservan la investigación local y los borradores. Puedes comparar o recargar los espacios de forma explícita.",
        recovery: "Exportar copias anteriores y recuperación local",
        recoveryHint:
          "Archivo de recuperación solo local con las claves y los bytes originales. Las claves pueden incluir identificadores de cuenta y de espacio de trabajo si compartes este archivo. Nunca se sube como investigación.",
        empty: "Compara antes de transferir. Solo se transfiere el contenido guardado.",
        limits:
          "Límites de la transferencia v1: 20 versiones, 30 preguntas, 16.384 caracteres por campo, 256 KiB de contenido escrito en total y 1 MiB por solicitud.",
        spaceLimit:
          "Has alcanzado el límite de {n} espacios de investigación. No se creó ningún espacio. Usa uno de tus espacios existentes.",
        documentLimit:
          "Este espacio de investigación alcanzó su límite de {n} activos. No se guardó nada en remoto y el contenido local se conserva. Elige o crea otro espacio.",
      },
      revisit: {
        title: "Cambios al volver",
        toggle: "Comparar los informes de la SEC y los periodos publicados cuando los vea aquí",
        about:
          "Solo compara lo que este panel carga mientras miras esas secciones, en este navegador. No es un monitor: nada se comprueba en segundo plano, y un elemento marcado como nuevo es nuevo respecto a tus vistas anteriores aquí, no necesariamente recién publicado. Los elementos que desaparecen no se siguen.",
        off: "Desactivado. No se compara ni se registra nada.",
        on: "Activado para este activo en este navegador.",
        turnedOff: "Desactivado. Se conservan las comparaciones y avisos anteriores.",
        filings: "Informes de la SEC",
        earnings: "Periodos publicados",
        notYet: "Aún sin comparar. Desplázate a esa sección para registrar lo cargado.",
        checked: "Comparado por última vez el {date} a las {time}",
        firstNote: "La primera muestra cargada de cada sección se registra sin avisos.",
        newTitle: "Nuevo en la muestra cargada",
        none: "Nada nuevo por ahora.",
        filing: "Informe {accession}",
        period: "Periodo que termina el {date}",
        fiscalYear: "ejercicio {year}",
        observed: "Visto aquí el {date} a las {time}",
        review: "Marcar como revisado",
        reviewed: "Revisado el {date} a las {time}",
        show: "Mostrar sección",
        retry: "Reintentar",
      },
      revisitError: {
        identity: "No hay una cuenta con sesión iniciada. No se guardó nada.",
        corrupt:
          "Las comparaciones guardadas en este navegador para este activo son ilegibles o de una versión no admitida. No se sobrescriben, así que no se guardan comparaciones nuevas.",
        storage:
          "Este navegador se negó a leer o guardar comparaciones (almacenamiento lleno o bloqueado). No se guardó nada; se conservan las comparaciones anteriores.",
        limit:
          "No guardado: cada sección guarda como máximo 512 elementos y este activo como máximo 512 avisos (128 KiB). Se conservan las comparaciones anteriores y no se elimina nada.",
        locks:
          "Este navegador no puede coordinar guardados entre pestañas, así que aquí no se guardan comparaciones.",
        stale: "La cuenta, el espacio de trabajo o el activo cambiaron antes de guardar. No se guardó nada.",
      },
    },
  },
};
