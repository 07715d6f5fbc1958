export const en = {
  asset: {
    research: {
      section: {
        title: "Research",
        local: "Saved locally for this account. Transfers are manual. Export to keep a copy.",
        signIn: "Sign in to keep a research thesis for this asset on this browser.",
        thesis: "Thesis",
        thesisHint: "Why you hold or watch this asset",
        invalidation: "Invalidation condition",
        invalidationHint: "What would prove the thesis wrong",
        save: "Save version",
        export: "Export my thesis and questions (JSON)",
        exportFailed:
          "Nothing was exported: research saved on this browser could not be read completely, so the file would miss content.",
        history: "History",
        empty: "No saved versions yet.",
        savedLocal: "saved locally",
        basedOn: "based on v{n}",
        view: "View",
        hide: "Hide",
        latest: "latest",
        chars: "{n} / {max}",
        saved: "Saved v{n} on this browser at {time}.",
        unchanged: "No changes since v{n}; nothing saved.",
        forked: "Two versions were saved from the same parent in different tabs; both are kept.",
        newer:
          "Saved research changed. Your draft is kept with its original base. Review the latest version before saving.",
        rebase: "Base my draft on the latest version",
        retry: "Retry",
      },
      thesisError: {
        unconfirmed:
          "The saved head changed but its verification failed. Keep your text and export local recovery before continuing.",
        locks: "This browser cannot coordinate authored saves between tabs. Your text is kept.",
        stale: "The account or workspace changed. Your text is kept.",
        legacyDrift:
          "An older tab changed the original research. Both copies are kept. Reload other tabs and export recovery from Manual sync.",
        identity: "No signed-in account. Nothing was saved.",
        corrupt:
          "Research stored on this browser for this asset is unreadable or from an unsupported version. Saves are refused so it is not overwritten. Your draft is kept.",
        storage:
          "This browser refused to read or save research (storage full or blocked). A completed write may need verification. Your draft is kept.",
        limit:
          "Not saved: each field allows 16,384 characters, up to 20 versions and 256 KiB per asset. The thesis cannot be empty. Your draft is kept.",
        conflict: "Not saved: another tab saved a newer version first. Your draft is kept.",
      },
      questions: {
        title: "My questions",
        hint: "Questions you want to research for this asset. Answered is only your own label for filing a question; Zuvo does not answer it.",
        new: "New question",
        placeholder: "What do you still need to find out?",
        save: "Save question",
        count: "{n} / {max} questions",
        empty: "No saved questions yet.",
        open: "Open",
        answered: "Answered",
        markAnswered: "Mark answered",
        reopen: "Reopen",
        edit: "Edit",
        saveEdit: "Save edit",
        cancel: "Cancel",
        savedText: "Saved text",
        removed:
          "This saved question was removed. Your edit is kept and cannot be attached to a different question.",
        editLimit:
          "Edits replace the saved text; there is no question history. If two tabs edit the same question at the same moment, the last save wins.",
        saved: "saved {time}",
        edited: "edited {time}",
        added: "Question saved on this browser.",
        updated: "Question updated on this browser.",
        markedAnswered: "Marked answered on this browser.",
        reopened: "Reopened on this browser.",
        unchanged: "No changes; nothing saved.",
        showLatest: "Show the latest saved question",
      },
      questionError: {
        identity: "No signed-in account. Nothing was saved.",
        corrupt:
          "Questions stored on this browser for this asset are unreadable or from an unsupported version. Question saves are refused so they are not overwritten. Your text is kept.",
        storage:
          "This browser refused to read or save questions (storage full or blocked). A completed write may need verification. Your text is kept.",
        limit:
          "Not saved: a question cannot be empty and allows 16,384 characters, up to 30 questions and 256 KiB per asset. Your text is kept.",
        conflict:
          "Not saved: this question was changed in another tab. Your text is kept. Show the latest saved question, then save again to replace it.",
      },
      chat: {
        open: "Draft in chat",
        title: "Prepare an editable chat draft",
        version: "Saved thesis version",
        choose: "Choose a saved version",
        hint: "Opens a new chat tab with this saved question and the chosen saved thesis version as an editable draft. Nothing is sent until you press Send there. The draft is not saved.",
        noVersions: "Save a thesis version first; a chat draft uses a saved version, never unsaved text.",
        prepare: "Prepare draft",
        prepared: "Draft prepared in a new chat tab. Nothing was sent.",
      },
      chatError: {
        identity: "The account or workspace changed. Nothing was prepared.",
        corrupt:
          "Research stored on this browser for this asset is unreadable or from an unsupported version. Nothing was prepared.",
        storage: "This browser refused to read research (storage full or blocked). Nothing was prepared.",
        limit: "Nothing was prepared.",
        conflict:
          "This question was changed in another tab. Nothing was prepared. Show the latest saved question, then try again.",
        missing:
          "The question or the chosen thesis version is no longer saved on this browser. Nothing was prepared.",
        tooLong:
          "Too long for one chat message (10,000 characters including the asset context). Nothing was prepared and nothing was cut. Choose a shorter version or shorten the saved question.",
      },
      sync: {
        title: "Manual sync",
        local: "Local only",
        linked: "Linked to",
        unavailable: "Manual transfer requires a registered account session.",
        account: "Account",
        workspace: "Local workspace",
        none: "No local workspace",
        destination: "Research space",
        choose: "Choose a space",
        more: "Load more",
        reload: "Reload spaces",
        label: "New space name",
        create: "Create space",
        link: "Use this space",
        disconnect: "Disconnect",
        about:
          "Linking uploads nothing. Only saved thesis versions and questions for this asset transfer. Drafts, ordinary notes, documents, comparisons and AI context stay here.",
        replace:
          "Sending replaces all remote saved content. Pulling replaces all local saved content after keeping a complete previous copy. There is no automatic merge or background sync.",
        preview: "Compare saved content",
        content: "Show complete authored content",
        hide: "Hide complete authored content",
        localContent: "Local saved content",
        remoteContent: "Remote saved content",
        missing:
          "No remote document at this destination, revision 0, or the space is no longer available. Sending requires an owned space.",
        versions: "Saved versions",
        questions: "Saved questions",
        bytes: "UTF-8 bytes",
        revision: "Revision",
        details: "Technical details",
        created: "Created",
        push: "Send saved content",
        pull: "Replace saved local content",
        retry: "Retry the same send",
        review: "Review remote again",
        cancel: "Close",
        busy: "Working…",
        confirmed: "Revision confirmed here",
        pulled: "Imported remote revision",
        at: "at",
        ephemeral:
          "This confirmation is kept only in this open notebook. It does not certify the latest remote version or a production backup.",
        unsent: "There are local changes since this transfer.",
        linkedNotice: "Destination saved locally. No research uploaded.",
        unlinkedNotice: "Local link removed. Local and remote research are kept.",
        unknown:
          "Result not confirmed. Local content is kept. Retry only the same send or explicitly compare again. Matching remote content alone cannot confirm this operation.",
        createUnknown:
          "Space creation was not confirmed. Reload spaces and choose the actual ID. Do not infer success from its name.",
        conflict:
          "Remote content changed. Local content and your draft are kept. Compare again before another send.",
        stale: "The account, workspace, asset or destination changed. This operation cannot continue here.",
        invalid:
          "Saved content cannot be transferred. It may be unreadable, too large, or have unsupported identifiers or dates. Nothing was trimmed or repaired. Valid local content stays available.",
        storage: "Storage refused the operation. Your draft is kept. No transfer is confirmed.",
        drift:
          "An older tab changed the original research. Both branches are kept. Reload other tabs and export recovery. Changes and transfers are blocked until reviewed.",
        published:
          "The complete saved local content was replaced, but could not be verified. The previous copy is kept. Export recovery before further work.",
        locks: "This browser cannot coordinate this transfer between tabs. No operation started.",
        error:
          "The request failed. Local research and drafts are kept. You can compare or reload spaces explicitly.",
        recovery: "Export previous copies and local recovery",
        recoveryHint:
          "Local-only recovery file with original keys and bytes. Keys can include account and workspace identifiers if you share this file. Never uploaded as research.",
        empty: "Compare before transferring. Only saved content transfers.",
        limits:
          "Transfer v1 limits: 20 versions, 30 questions, 16,384 characters per field, 256 KiB combined authored content and 1 MiB per request.",
        spaceLimit:
          "You have reached the limit of {n} research spaces. No space was created. Use one of your existing spaces.",
        documentLimit:
          "This research space has reached its limit of {n} assets. Nothing was saved remotely and local content is kept. Choose or create another space.",
      },
      revisit: {
        title: "Changes when revisiting",
        toggle: "Compare SEC filings and reported periods when I view them here",
        about:
          "Compares only what this panel loads while you are looking at those sections, on this browser. It is not a monitor: nothing is checked in the background, and an item marked new is new to your earlier views here, not necessarily newly published. Items that disappear are not tracked.",
        off: "Off. Nothing is compared or recorded.",
        on: "On for this asset on this browser.",
        turnedOff: "Off. Earlier comparisons and alerts are kept.",
        filings: "SEC filings",
        earnings: "Reported periods",
        notYet: "Not compared yet. Scroll to that section to record what is loaded.",
        checked: "Last compared on {date} at {time}",
        firstNote: "The first loaded sample of each section is recorded without alerts.",
        newTitle: "New in the loaded sample",
        none: "Nothing new so far.",
        filing: "Filing {accession}",
        period: "Period ending {date}",
        fiscalYear: "fiscal year {year}",
        observed: "Observed here on {date} at {time}",
        review: "Mark as reviewed",
        reviewed: "Reviewed on {date} at {time}",
        show: "Show section",
        retry: "Retry",
      },
      revisitError: {
        identity: "No signed-in account. Nothing was saved.",
        corrupt:
          "Comparisons saved on this browser for this asset are unreadable or from an unsupported version. They are not overwritten, so new comparisons are not saved.",
        storage:
          "This browser refused to read or save comparisons (storage full or blocked). Nothing was saved; earlier comparisons are kept.",
        limit:
          "Not saved: each section keeps at most 512 items and this asset at most 512 alerts (128 KiB). Earlier comparisons are kept and nothing is removed.",
        locks: "This browser cannot coordinate saves between tabs, so comparisons are not saved here.",
        stale: "The account, workspace or asset changed before saving. Nothing was saved.",
      },
    },
  },
};
