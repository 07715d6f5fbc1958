import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const de: DictionaryShape<typeof en> = {
  asset: {
    research: {
      section: {
        title: "Recherche",
        local:
          "Lokal für dieses Konto gespeichert. Übertragungen erfolgen manuell. Exportiere, um eine Kopie zu behalten.",
        signIn: "Melde dich an, um in diesem Browser eine Anlagethese zu diesem Wert zu speichern.",
        thesis: "These",
        thesisHint: "Warum du diesen Wert hältst oder beobachtest",
        invalidation: "Widerlegungsbedingung",
        invalidationHint: "Was die These widerlegen würde",
        save: "Version speichern",
        export: "Meine These und Fragen exportieren (JSON)",
        exportFailed:
          "Nichts wurde exportiert: Die in diesem Browser gespeicherte Recherche konnte nicht vollständig gelesen werden, der Datei würde also Inhalt fehlen.",
        history: "Verlauf",
        empty: "Noch keine gespeicherten Versionen.",
        savedLocal: "lokal gespeichert",
        basedOn: "basiert auf v{n}",
        view: "Anzeigen",
        hide: "Ausblenden",
        latest: "neueste",
        chars: "{n} / {max}",
        saved: "v{n} um {time} in diesem Browser gespeichert.",
        unchanged: "Keine Änderungen seit v{n}; nichts gespeichert.",
        forked:
          "Zwei Versionen wurden in verschiedenen Tabs von derselben Vorgängerversion gespeichert; beide bleiben erhalten.",
        newer:
          "Die gespeicherte Recherche hat sich geändert. Dein Entwurf bleibt mit seiner ursprünglichen Basis erhalten. Prüfe die neueste Version vor dem Speichern.",
        rebase: "Meinen Entwurf auf die neueste Version stützen",
        retry: "Erneut versuchen",
      },
      thesisError: {
        unconfirmed:
          "Der gespeicherte Stand hat sich geändert, aber seine Prüfung ist fehlgeschlagen. Behalte deinen Text und exportiere die lokale Wiederherstellung, bevor du weitermachst.",
        locks:
          "Dieser Browser kann das Speichern deiner Texte nicht zwischen Tabs abstimmen. Dein Text bleibt erhalten.",
        stale: "Das Konto oder der Arbeitsbereich hat sich geändert. Dein Text bleibt erhalten.",
        legacyDrift:
          "Ein älterer Tab hat die ursprüngliche Recherche geändert. Beide Kopien bleiben erhalten. Lade die anderen Tabs neu und exportiere die Wiederherstellung unter Manueller Abgleich.",
        identity: "Kein angemeldetes Konto. Nichts wurde gespeichert.",
        corrupt:
          "Die in diesem Browser gespeicherte Recherche zu diesem Wert ist unlesbar oder stammt aus einer nicht unterstützten Version. Speichern wird abgelehnt, damit sie nicht überschrieben wird. Dein Entwurf bleibt erhalten.",
        storage:
          "Dieser Browser hat das Lesen oder Speichern der Recherche verweigert (Speicher voll oder gesperrt). Ein abgeschlossener Schreibvorgang muss eventuell geprüft werden. Dein Entwurf bleibt erhalten.",
        limit:
          "Nicht gespeichert: Jedes Feld erlaubt 16.384 Zeichen, bis zu 20 Versionen und 256 KiB pro Wert. Die These darf nicht leer sein. Dein Entwurf bleibt erhalten.",
        conflict:
          "Nicht gespeichert: Ein anderer Tab hat zuerst eine neuere Version gespeichert. Dein Entwurf bleibt erhalten.",
      },
      questions: {
        title: "Meine Fragen",
        hint: "Fragen, die du zu diesem Wert recherchieren willst. „Beantwortet“ ist nur deine eigene Markierung zum Ablegen einer Frage; Zuvo beantwortet sie nicht.",
        new: "Neue Frage",
        placeholder: "Was musst du noch herausfinden?",
        save: "Frage speichern",
        count: "{n} / {max} Fragen",
        empty: "Noch keine gespeicherten Fragen.",
        open: "Offen",
        answered: "Beantwortet",
        markAnswered: "Als beantwortet markieren",
        reopen: "Wieder öffnen",
        edit: "Bearbeiten",
        saveEdit: "Änderung speichern",
        cancel: "Abbrechen",
        savedText: "Gespeicherter Text",
        removed:
          "Diese gespeicherte Frage wurde entfernt. Deine Änderung bleibt erhalten und kann keiner anderen Frage zugeordnet werden.",
        editLimit:
          "Änderungen ersetzen den gespeicherten Text; es gibt keinen Fragenverlauf. Bearbeiten zwei Tabs dieselbe Frage gleichzeitig, gewinnt das letzte Speichern.",
        saved: "gespeichert {time}",
        edited: "bearbeitet {time}",
        added: "Frage in diesem Browser gespeichert.",
        updated: "Frage in diesem Browser aktualisiert.",
        markedAnswered: "In diesem Browser als beantwortet markiert.",
        reopened: "In diesem Browser wieder geöffnet.",
        unchanged: "Keine Änderungen; nichts gespeichert.",
        showLatest: "Die zuletzt gespeicherte Frage anzeigen",
      },
      questionError: {
        identity: "Kein angemeldetes Konto. Nichts wurde gespeichert.",
        corrupt:
          "Die in diesem Browser gespeicherten Fragen zu diesem Wert sind unlesbar oder stammen aus einer nicht unterstützten Version. Das Speichern von Fragen wird abgelehnt, damit sie nicht überschrieben werden. Dein Text bleibt erhalten.",
        storage:
          "Dieser Browser hat das Lesen oder Speichern der Fragen verweigert (Speicher voll oder gesperrt). Ein abgeschlossener Schreibvorgang muss eventuell geprüft werden. Dein Text bleibt erhalten.",
        limit:
          "Nicht gespeichert: Eine Frage darf nicht leer sein und erlaubt 16.384 Zeichen, bis zu 30 Fragen und 256 KiB pro Wert. Dein Text bleibt erhalten.",
        conflict:
          "Nicht gespeichert: Diese Frage wurde in einem anderen Tab geändert. Dein Text bleibt erhalten. Zeige die zuletzt gespeicherte Frage an und speichere dann erneut, um sie zu ersetzen.",
      },
      chat: {
        open: "Im Chat entwerfen",
        title: "Einen bearbeitbaren Chat-Entwurf vorbereiten",
        version: "Gespeicherte Thesenversion",
        choose: "Gespeicherte Version wählen",
        hint: "Öffnet einen neuen Chat-Tab mit dieser gespeicherten Frage und der gewählten gespeicherten Thesenversion als bearbeitbaren Entwurf. Nichts wird gesendet, bis du dort auf Senden drückst. Der Entwurf wird nicht gespeichert.",
        noVersions:
          "Speichere zuerst eine Thesenversion; ein Chat-Entwurf verwendet eine gespeicherte Version, nie ungespeicherten Text.",
        prepare: "Entwurf vorbereiten",
        prepared: "Entwurf in einem neuen Chat-Tab vorbereitet. Nichts wurde gesendet.",
      },
      chatError: {
        identity: "Das Konto oder der Arbeitsbereich hat sich geändert. Nichts wurde vorbereitet.",
        corrupt:
          "Die in diesem Browser gespeicherte Recherche zu diesem Wert ist unlesbar oder stammt aus einer nicht unterstützten Version. Nichts wurde vorbereitet.",
        storage:
          "Dieser Browser hat das Lesen der Recherche verweigert (Speicher voll oder gesperrt). Nichts wurde vorbereitet.",
        limit: "Nichts wurde vorbereitet.",
        conflict:
          "Diese Frage wurde in einem anderen Tab geändert. Nichts wurde vorbereitet. Zeige die zuletzt gespeicherte Frage an und versuche es erneut.",
        missing:
          "Die Frage oder die gewählte Thesenversion ist in diesem Browser nicht mehr gespeichert. Nichts wurde vorbereitet.",
        tooLong:
          "Zu lang für eine Chat-Nachricht (10.000 Zeichen einschließlich des Kontexts zum Wert). Nichts wurde vorbereitet und nichts gekürzt. Wähle eine kürzere Version oder kürze die gespeicherte Frage.",
      },
      sync: {
        title: "Manueller Abgleich",
        local: "Nur lokal",
        linked: "Verknüpft mit",
        unavailable: "Die manuelle Übertragung erfordert eine Sitzung mit registriertem Konto.",
        account: "Konto",
        workspace: "Lokaler Arbeitsbereich",
        none: "Kein lokaler Arbeitsbereich",
        destination: "Rechercheraum",
        choose: "Raum wählen",
        more: "Mehr laden",
        reload: "Räume neu laden",
        label: "Name des neuen Raums",
        create: "Raum erstellen",
        link: "Diesen Raum verwenden",
        disconnect: "Trennen",
        about:
          "Verknüpfen lädt nichts hoch. Übertragen werden nur gespeicherte Thesenversionen und Fragen zu diesem Wert. Entwürfe, normale Notizen, Dokumente, Vergleiche und KI-Kontext bleiben hier.",
        replace:
          "Senden ersetzt den gesamten gespeicherten Inhalt im Raum. Holen ersetzt den gesamten lokal gespeicherten Inhalt, nachdem eine vollständige Kopie des vorherigen Stands behalten wurde. Es gibt kein automatisches Zusammenführen und keinen Abgleich im Hintergrund.",
        preview: "Gespeicherten Inhalt vergleichen",
        content: "Vollständigen verfassten Inhalt anzeigen",
        hide: "Vollständigen verfassten Inhalt ausblenden",
        localContent: "Lokal gespeicherter Inhalt",
        remoteContent: "Im Raum gespeicherter Inhalt",
        missing:
          "Kein Dokument an diesem Ziel, Revision 0, oder der Raum ist nicht mehr verfügbar. Senden erfordert einen eigenen Raum.",
        versions: "Gespeicherte Versionen",
        questions: "Gespeicherte Fragen",
        bytes: "UTF-8-Bytes",
        revision: "Revision",
        details: "Technische Details",
        created: "Erstellt",
        push: "Gespeicherten Inhalt senden",
        pull: "Lokal gespeicherten Inhalt ersetzen",
        retry: "Dieselbe Sendung wiederholen",
        review: "Raum erneut prüfen",
        cancel: "Schließen",
        busy: "In Arbeit…",
        confirmed: "Hier bestätigte Revision",
        pulled: "Importierte Revision",
        at: "um",
        ephemeral:
          "Diese Bestätigung wird nur in diesem geöffneten Notizbuch behalten. Sie bescheinigt weder die neueste Version im Raum noch eine Sicherung im Produktivsystem.",
        unsent: "Seit dieser Übertragung gibt es lokale Änderungen.",
        linkedNotice: "Ziel lokal gespeichert. Keine Recherche hochgeladen.",
        unlinkedNotice:
          "Lokale Verknüpfung entfernt. Lokale Recherche und Recherche im Raum bleiben erhalten.",
        unknown:
          "Ergebnis nicht bestätigt. Der lokale Inhalt bleibt erhalten. Wiederhole nur dieselbe Sendung oder vergleiche ausdrücklich erneut. Übereinstimmender Inhalt im Raum allein kann diesen Vorgang nicht bestätigen.",
        createUnknown:
          "Die Erstellung des Raums wurde nicht bestätigt. Lade die Räume neu und wähle die tatsächliche ID. Schließe nicht aus dem Namen auf Erfolg.",
        conflict:
          "Der Inhalt im Raum hat sich geändert. Lokaler Inhalt und dein Entwurf bleiben erhalten. Vergleiche vor einer weiteren Sendung erneut.",
        stale:
          "Konto, Arbeitsbereich, Wert oder Ziel haben sich geändert. Dieser Vorgang kann hier nicht fortgesetzt werden.",
        invalid:
          "Der gespeicherte Inhalt kann nicht übertragen werden. Er ist vielleicht unlesbar, zu groß oder hat nicht unterstützte Kennungen oder Daten. Nichts wurde gekürzt oder repariert. Gültiger lokaler Inhalt bleibt verfügbar.",
        storage:
          "Der Speicher hat den Vorgang verweigert. Dein Entwurf bleibt erhalten. Keine Übertragung ist bestätigt.",
        drift:
          "Ein älterer Tab hat die ursprüngliche Recherche geändert. Beide Zweige bleiben erhalten. Lade die anderen Tabs neu und exportiere die Wiederherstellung. Änderungen und Übertragungen sind bis zur Prüfung gesperrt.",
        published:
          "Der gesamte lokal gespeicherte Inhalt wurde ersetzt, konnte aber nicht geprüft werden. Die vorherige Kopie bleibt erhalten. Exportiere die Wiederherstellung, bevor du weiterarbeitest.",
        locks:
          "Dieser Browser kann diese Übertragung nicht zwischen Tabs abstimmen. Kein Vorgang wurde gestartet.",
        error:
          "Die Anfrage ist fehlgeschlagen. Lokale Recherche und Entwürfe bleiben erhalten. Du kannst ausdrücklich vergleichen oder die Räume neu laden.",
        recovery: "Vorherige Kopien und lokale Wiederherstellung exportieren",
        recoveryHint:
          "Nur lokale Wiederherstellungsdatei mit den ursprünglichen Schlüsseln und Bytes. Die Schlüssel können Konto- und Arbeitsbereichskennungen enthalten, wenn du diese Datei weitergibst. Wird nie als Recherche hochgeladen.",
        empty: "Vor dem Übertragen vergleichen. Nur gespeicherter Inhalt wird übertragen.",
        limits:
          "Grenzen der Übertragung v1: 20 Versionen, 30 Fragen, 16.384 Zeichen pro Feld, 256 KiB verfasster Inhalt insgesamt und 1 MiB pro Anfrage.",
        spaceLimit:
          "Du hast die Grenze von {n} Rechercheräumen erreicht. Es wurde kein Raum erstellt. Verwende einen deiner vorhandenen Räume.",
        documentLimit:
          "Dieser Rechercheraum hat seine Grenze von {n} Werten erreicht. Im Raum wurde nichts gespeichert, der lokale Inhalt bleibt erhalten. Wähle oder erstelle einen anderen Raum.",
      },
      revisit: {
        title: "Änderungen beim erneuten Ansehen",
        toggle: "SEC-Einreichungen und berichtete Perioden vergleichen, wenn ich sie hier ansehe",
        about:
          "Vergleicht nur, was dieses Panel lädt, während du diese Abschnitte ansiehst, in diesem Browser. Es ist keine Überwachung: Im Hintergrund wird nichts geprüft, und ein als neu markierter Eintrag ist neu gegenüber deinen früheren Ansichten hier, nicht unbedingt neu veröffentlicht. Verschwundene Einträge werden nicht verfolgt.",
        off: "Aus. Nichts wird verglichen oder aufgezeichnet.",
        on: "An für diesen Wert in diesem Browser.",
        turnedOff: "Aus. Frühere Vergleiche und Hinweise bleiben erhalten.",
        filings: "SEC-Einreichungen",
        earnings: "Berichtete Perioden",
        notYet: "Noch nicht verglichen. Scrolle zu diesem Abschnitt, um das Geladene aufzuzeichnen.",
        checked: "Zuletzt verglichen am {date} um {time}",
        firstNote: "Die erste geladene Stichprobe jedes Abschnitts wird ohne Hinweise aufgezeichnet.",
        newTitle: "Neu in der geladenen Stichprobe",
        none: "Bisher nichts Neues.",
        filing: "Einreichung {accession}",
        period: "Periode bis {date}",
        fiscalYear: "Geschäftsjahr {year}",
        observed: "Hier gesehen am {date} um {time}",
        review: "Als geprüft markieren",
        reviewed: "Geprüft am {date} um {time}",
        show: "Abschnitt zeigen",
        retry: "Erneut versuchen",
      },
      revisitError: {
        identity: "Kein angemeldetes Konto. Nichts wurde gespeichert.",
        corrupt:
          "Die in diesem Browser für diesen Wert gespeicherten Vergleiche sind unlesbar oder aus einer nicht unterstützten Version. Sie werden nicht überschrieben, daher werden keine neuen Vergleiche gespeichert.",
        storage:
          "Dieser Browser hat das Lesen oder Speichern von Vergleichen verweigert (Speicher voll oder blockiert). Nichts wurde gespeichert; frühere Vergleiche bleiben erhalten.",
        limit:
          "Nicht gespeichert: Jeder Abschnitt behält höchstens 512 Einträge und dieser Wert höchstens 512 Hinweise (128 KiB). Frühere Vergleiche bleiben erhalten, nichts wird entfernt.",
        locks:
          "Dieser Browser kann Speichervorgänge zwischen Tabs nicht abstimmen, daher werden hier keine Vergleiche gespeichert.",
        stale:
          "Konto, Arbeitsbereich oder Wert haben sich vor dem Speichern geändert. Nichts wurde gespeichert.",
      },
    },
  },
};
