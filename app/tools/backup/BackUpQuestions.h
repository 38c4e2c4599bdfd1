#pragma once
// What the backup and restore runs ask and tell the user, as typed calls.
// The runs never show a window: the program answers through message boxes
// (MessageBoxBackUpQuestions), tests through scripted answers. The
// overwrite question is the file operations' own (OperationQuestions).
#include <QString>

class BackUpQuestions {
public:
    virtual ~BackUpQuestions() = default;

    // Before a run: a restore without selected rows.
    virtual void tellNothingToRestore() = 0;
    // Before a run: no destination, or no rows.
    virtual void tellNotEnoughSelected() = 0;
    // Before a run: the rows are refused; why names the paths (backUpRefusal).
    virtual void tellRowsRefused(const QString& why) = 0;
    // The start question: true asks before each existing target is replaced.
    virtual bool askConfirmOverwrites() = 0;

    // The run ends here ("cancel all" or the cancel button).
    virtual void tellInterrupted() = 0;
    // A file row's copy failed and left no target.
    virtual void tellFileNotCopyable(const QString& source) = 0;
    // A file row's copy failed: true ends the run.
    virtual bool askStopAfterFileFailure(const QString& source, const QString& target) = 0;
    // An entry of a folder row (a file, a link, a folder) failed: true goes on.
    virtual bool askGoOnAfterFolderFailure(const QString& source, const QString& target) = 0;
};
