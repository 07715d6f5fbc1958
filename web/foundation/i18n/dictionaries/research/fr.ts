import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const fr: DictionaryShape<typeof en> = {
  asset: {
    research: {
      section: {
        title: "Recherche",
        local:
          "Enregistré localement pour ce compte. Les transferts sont manuels. Exportez pour garder une copie.",
        signIn: "Connectez-vous pour garder une thèse d’investissement sur cet actif dans ce navigateur.",
        thesis: "Thèse",
        thesisHint: "Pourquoi vous détenez ou suivez cet actif",
        invalidation: "Condition d’invalidation",
        invalidationHint: "Ce qui prouverait que la thèse est fausse",
        save: "Enregistrer la version",
        export: "Exporter ma thèse et mes questions (JSON)",
        exportFailed:
          "Rien n’a été exporté : la recherche enregistrée dans ce navigateur n’a pas pu être lue entièrement, le fichier serait donc incomplet.",
        history: "Historique",
        empty: "Aucune version enregistrée pour l’instant.",
        savedLocal: "enregistrée localement",
        basedOn: "basée sur v{n}",
        view: "Voir",
        hide: "Masquer",
        latest: "dernière",
        chars: "{n} / {max}",
        saved: "v{n} enregistrée dans ce navigateur à {time}.",
        unchanged: "Aucun changement depuis v{n} ; rien n’a été enregistré.",
        forked:
          "Deux versions ont été enregistrées à partir de la même version dans des onglets différents ; les deux sont conservées.",
        newer:
          "La recherche enregistrée a changé. Votre brouillon est conservé avec sa base d’origine. Examinez la dernière version avant d’enregistrer.",
        rebase: "Baser mon brouillon sur la dernière version",
        retry: "Réessayer",
      },
      thesisError: {
        unconfirmed:
          "L’état enregistré a changé, mais sa vérification a échoué. Gardez votre texte et exportez la récupération locale avant de continuer.",
        locks:
          "Ce navigateur ne peut pas coordonner entre onglets l’enregistrement de vos textes. Votre texte est conservé.",
        stale: "Le compte ou l’espace de travail a changé. Votre texte est conservé.",
        legacyDrift:
          "Un onglet plus ancien a modifié la recherche d’origine. Les deux copies sont conservées. Rechargez les autres onglets et exportez la récupération depuis Synchronisation manuelle.",
        identity: "Aucun compte connecté. Rien n’a été enregistré.",
        corrupt:
          "La recherche enregistrée dans ce navigateur pour cet actif est illisible ou d’une version non prise en charge. Les enregistrements sont refusés pour ne pas l’écraser. Votre brouillon est conservé.",
        storage:
          "Ce navigateur a refusé de lire ou d’enregistrer la recherche (stockage plein ou bloqué). Une écriture terminée peut nécessiter une vérification. Votre brouillon est conservé.",
        limit:
          "Non enregistré : chaque champ accepte 16 384 caractères, jusqu’à 20 versions et 256 Kio par actif. La thèse ne peut pas être vide. Votre brouillon est conservé.",
        conflict:
          "Non enregistré : un autre onglet a d’abord enregistré une version plus récente. Votre brouillon est conservé.",
      },
      questions: {
        title: "Mes questions",
        hint: "Les questions que vous voulez étudier sur cet actif. « Répondue » n’est que votre propre étiquette pour classer une question ; Zuvo n’y répond pas.",
        new: "Nouvelle question",
        placeholder: "Que vous reste-t-il à découvrir ?",
        save: "Enregistrer la question",
        count: "{n} / {max} questions",
        empty: "Aucune question enregistrée pour l’instant.",
        open: "Ouverte",
        answered: "Répondue",
        markAnswered: "Marquer comme répondue",
        reopen: "Rouvrir",
        edit: "Modifier",
        saveEdit: "Enregistrer la modification",
        cancel: "Annuler",
        savedText: "Texte enregistré",
        removed:
          "Cette question enregistrée a été supprimée. Votre modification est conservée et ne peut pas être rattachée à une autre question.",
        editLimit:
          "Les modifications remplacent le texte enregistré ; il n’y a pas d’historique des questions. Si deux onglets modifient la même question au même moment, le dernier enregistrement l’emporte.",
        saved: "enregistrée {time}",
        edited: "modifiée {time}",
        added: "Question enregistrée dans ce navigateur.",
        updated: "Question mise à jour dans ce navigateur.",
        markedAnswered: "Marquée comme répondue dans ce navigateur.",
        reopened: "Rouverte dans ce navigateur.",
        unchanged: "Aucun changement ; rien n’a été enregistré.",
        showLatest: "Afficher la dernière question enregistrée",
      },
      questionError: {
        identity: "Aucun compte connecté. Rien n’a été enregistré.",
        corrupt:
          "Les questions enregistrées dans ce navigateur pour cet actif sont illisibles ou d’une version non prise en charge. Leur enregistrement est refusé pour ne pas les écraser. Votre texte est conservé.",
        storage:
          "Ce navigateur a refusé de lire ou d’enregistrer les questions (stockage plein ou bloqué). Une écriture terminée peut nécessiter une vérification. Votre texte est conservé.",
        limit:
          "Non enregistré : une question ne peut pas être vide et accepte 16 384 caractères, jusqu’à 30 questions et 256 Kio par actif. Votre texte est conservé.",
        conflict:
          "Non enregistré : cette question a été modifiée dans un autre onglet. Votre texte est conservé. Affichez la dernière question enregistrée, puis enregistrez de nouveau pour la remplacer.",
      },
      chat: {
        open: "Brouillon dans le chat",
        title: "Préparer un brouillon de chat modifiable",
        version: "Version enregistrée de la thèse",
        choose: "Choisir une version enregistrée",
        hint: "Ouvre un nouvel onglet de chat avec cette question enregistrée et la version de thèse choisie comme brouillon modifiable. Rien n’est envoyé avant que vous appuyiez sur Envoyer. Le brouillon n’est pas enregistré.",
        noVersions:
          "Enregistrez d’abord une version de la thèse ; un brouillon de chat utilise une version enregistrée, jamais un texte non enregistré.",
        prepare: "Préparer le brouillon",
        prepared: "Brouillon préparé dans un nouvel onglet de chat. Rien n’a été envoyé.",
      },
      chatError: {
        identity: "Le compte ou l’espace de travail a changé. Rien n’a été préparé.",
        corrupt:
          "La recherche enregistrée dans ce navigateur pour cet actif est illisible ou d’une version non prise en charge. Rien n’a été préparé.",
        storage:
          "Ce navigateur a refusé de lire la recherche (stockage plein ou bloqué). Rien n’a été préparé.",
        limit: "Rien n’a été préparé.",
        conflict:
          "Cette question a été modifiée dans un autre onglet. Rien n’a été préparé. Affichez la dernière question enregistrée, puis réessayez.",
        missing:
          "La question ou la version de thèse choisie n’est plus enregistrée dans ce navigateur. Rien n’a été préparé.",
        tooLong:
          "Trop long pour un seul message de chat (10 000 caractères avec le contexte de l’actif). Rien n’a été préparé ni coupé. Choisissez une version plus courte ou raccourcissez la question enregistrée.",
      },
      sync: {
        title: "Synchronisation manuelle",
        local: "Local uniquement",
        linked: "Lié à",
        unavailable: "Le transfert manuel nécessite une session de compte enregistré.",
        account: "Compte",
        workspace: "Espace de travail local",
        none: "Aucun espace de travail local",
        destination: "Espace de recherche",
        choose: "Choisir un espace",
        more: "Charger plus",
        reload: "Recharger les espaces",
        label: "Nom du nouvel espace",
        create: "Créer l’espace",
        link: "Utiliser cet espace",
        disconnect: "Déconnecter",
        about:
          "Lier n’envoie rien. Seules les versions de thèse et les questions enregistrées de cet actif sont transférées. Les brouillons, les notes ordinaires, les documents, les comparaisons et le contexte IA restent ici.",
        replace:
          "Envoyer remplace tout le contenu enregistré distant. Récupérer remplace tout le contenu enregistré local après avoir gardé une copie complète de l’état précédent. Il n’y a ni fusion automatique ni synchronisation en arrière-plan.",
        preview: "Comparer le contenu enregistré",
        content: "Afficher tout le contenu rédigé",
        hide: "Masquer tout le contenu rédigé",
        localContent: "Contenu enregistré local",
        remoteContent: "Contenu enregistré distant",
        missing:
          "Aucun document distant à cette destination, révision 0, ou l’espace n’est plus disponible. L’envoi nécessite un espace qui vous appartient.",
        versions: "Versions enregistrées",
        questions: "Questions enregistrées",
        bytes: "Octets UTF-8",
        revision: "Révision",
        details: "Détails techniques",
        created: "Créé",
        push: "Envoyer le contenu enregistré",
        pull: "Remplacer le contenu enregistré local",
        retry: "Réessayer le même envoi",
        review: "Réexaminer le distant",
        cancel: "Fermer",
        busy: "En cours…",
        confirmed: "Révision confirmée ici",
        pulled: "Révision distante importée",
        at: "à",
        ephemeral:
          "Cette confirmation n’est gardée que dans ce carnet ouvert. Elle ne certifie ni la dernière version distante ni une sauvegarde de production.",
        unsent: "Il y a des changements locaux depuis ce transfert.",
        linkedNotice: "Destination enregistrée localement. Aucune recherche envoyée.",
        unlinkedNotice: "Lien local supprimé. La recherche locale et la recherche distante sont conservées.",
        unknown:
          "Résultat non confirmé. Le contenu local est conservé. Réessayez uniquement le même envoi ou comparez de nouveau explicitement. Un contenu distant identique ne suffit pas à confirmer cette opération.",
        createUnknown:
          "La création de l’espace n’a pas été confirmée. Rechargez les espaces et choisissez l’identifiant réel. Ne déduisez pas le succès de son nom.",
        conflict:
          "Le contenu distant a changé. Le contenu local et votre brouillon sont conservés. Comparez de nouveau avant un autre envoi.",
        stale:
          "Le compte, l’espace de travail, l’actif ou la destination a changé. Cette opération ne peut pas continuer ici.",
        invalid:
          "Le contenu enregistré ne peut pas être transféré. Il est peut-être illisible, trop volumineux ou comporte des identifiants ou des dates non pris en charge. Rien n’a été coupé ni réparé. Le contenu local valide reste disponible.",
        storage:
          "Le stockage a refusé l’opération. Votre brouillon est conservé. Aucun transfert n’est confirmé.",
        drift:
          "Un onglet plus ancien a modifié la recherche d’origine. Les deux branches sont conservées. Rechargez les autres onglets et exportez la récupération. Les modifications et les transferts sont bloqués jusqu’à vérification.",
        published:
          "Tout le contenu enregistré local a été remplacé, mais n’a pas pu être vérifié. La copie précédente est conservée. Exportez la récupération avant de continuer.",
        locks:
          "Ce navigateur ne peut pas coordonner ce transfert entre onglets. Aucune opération n’a démarré.",
        error:
          "La requête a échoué. La recherche locale et les brouillons sont conservés. Vous pouvez comparer ou recharger les espaces explicitement.",
        recovery: "Exporter les copies précédentes et la récupération locale",
        recoveryHint:
          "Fichier de récupération uniquement local avec les clés et les octets d’origine. Les clés peuvent contenir des identifiants de compte et d’espace de travail si vous partagez ce fichier. Jamais envoyé comme recherche.",
        empty: "Comparez avant de transférer. Seul le contenu enregistré est transféré.",
        limits:
          "Limites du transfert v1 : 20 versions, 30 questions, 16 384 caractères par champ, 256 Kio de contenu rédigé au total et 1 Mio par requête.",
        spaceLimit:
          "Vous avez atteint la limite de {n} espaces de recherche. Aucun espace n’a été créé. Utilisez l’un de vos espaces existants.",
        documentLimit:
          "Cet espace de recherche a atteint sa limite de {n} actifs. Rien n’a été enregistré à distance et le contenu local est conservé. Choisissez ou créez un autre espace.",
      },
      revisit: {
        title: "Changements à la revisite",
        toggle: "Comparer les dépôts SEC et les périodes publiées quand je les consulte ici",
        about:
          "Compare uniquement ce que ce panneau charge pendant que vous regardez ces sections, dans ce navigateur. Ce n'est pas une surveillance : rien n'est vérifié en arrière-plan, et un élément marqué nouveau l'est par rapport à vos consultations précédentes ici, pas forcément nouvellement publié. Les éléments qui disparaissent ne sont pas suivis.",
        off: "Désactivé. Rien n'est comparé ni enregistré.",
        on: "Activé pour cet actif dans ce navigateur.",
        turnedOff: "Désactivé. Les comparaisons et alertes précédentes sont conservées.",
        filings: "Dépôts SEC",
        earnings: "Périodes publiées",
        notYet:
          "Pas encore comparé. Faites défiler jusqu'à cette section pour enregistrer ce qui est chargé.",
        checked: "Dernière comparaison le {date} à {time}",
        firstNote: "Le premier échantillon chargé de chaque section est enregistré sans alerte.",
        newTitle: "Nouveau dans l'échantillon chargé",
        none: "Rien de nouveau pour l'instant.",
        filing: "Dépôt {accession}",
        period: "Période close le {date}",
        fiscalYear: "exercice {year}",
        observed: "Vu ici le {date} à {time}",
        review: "Marquer comme examiné",
        reviewed: "Examiné le {date} à {time}",
        show: "Afficher la section",
        retry: "Réessayer",
      },
      revisitError: {
        identity: "Aucun compte connecté. Rien n'a été enregistré.",
        corrupt:
          "Les comparaisons enregistrées dans ce navigateur pour cet actif sont illisibles ou d'une version non prise en charge. Elles ne sont pas écrasées, donc les nouvelles comparaisons ne sont pas enregistrées.",
        storage:
          "Ce navigateur a refusé de lire ou d'enregistrer les comparaisons (stockage plein ou bloqué). Rien n'a été enregistré ; les comparaisons précédentes sont conservées.",
        limit:
          "Non enregistré : chaque section garde au plus 512 éléments et cet actif au plus 512 alertes (128 Kio). Les comparaisons précédentes sont conservées et rien n'est supprimé.",
        locks:
          "Ce navigateur ne peut pas coordonner les enregistrements entre onglets, donc les comparaisons ne sont pas enregistrées ici.",
        stale:
          "Le compte, l'espace de travail ou l'actif a changé avant l'enregistrement. Rien n'a été enregistré.",
      },
    },
  },
};
