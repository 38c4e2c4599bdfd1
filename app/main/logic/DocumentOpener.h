#pragma once
// Opening a document with the program the desktop associates with its type
// (FindExecutable, ShellExecute "open") or with a program the user picks in
// the open dialog. Shared by the file list and the recent files. Never
// through a shell: the document goes to the program as one argument, so
// blanks in paths need nothing.
#include "platform/core/ProgramStarter.h"

#include <QString>
#include <QStringList>

class DocumentOpener {
public:
    enum Outcome {
        Opened,
        Failed,      // the associated program could not be started; the user was told
        NoProgram,   // no associated program, or no such file: the caller offers the program dialog
    };

    // The associated program of a document (a program path): > 32 found,
    // 2 no such file, 31 no association. An empty path is not found.
    static core::FoundProgram find(const QString& document);

    // Opens the document with what find() answered (> 32). A failure shows
    // "アプリケーション(No:<code>)<program>　を実行できません" with the error
    // icon. The starter's code.
    static int open(const core::FoundProgram& found, const QString& document);

    // find(), then open() when a program was found.
    static Outcome openWithAssociatedApp(const QString& document);

    // The open dialog "アプリケーションの指定": the chosen program starts
    // with the document as its only argument (the file's own path on this
    // system, which is what a program can open) and a normal window, in
    // the document's folder. The dialog opens on the document's drive and
    // offers every ready drive as a place. False when the user cancelled or
    // nothing could start; the one message is UnnamedProgramMessage, for a
    // program chosen outside every drive.
    static bool openWithChosenProgram(const QString& document);
    static const QString UnnamedProgramMessage;

    // Where the program dialog opens: the system's program folder when it
    // lies on the document's drive, else that drive's root.
    static QString programFolderFor(const QString& document);
    // The roots of the ready drives ("C:\", "D:\", ...).
    static QStringList driveRoots();
};
