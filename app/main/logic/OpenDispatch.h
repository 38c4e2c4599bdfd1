#pragma once
// What a double click (or Enter) on a file row of the file list does. Only
// the last three characters of the name count, in any case: "SETUP_EXE"
// is a program, "README.TXT" a document.
#include <QString>

struct OpenAction {
    enum Kind {
        RunProgram,      // exe, com, bat: started in the listed folder
        ShowHelp,        // hlp: the help viewer
        ProtectedFile,   // tpf: the encryption front end decides by the contents
        Shortcut,        // lnk: the shortcut's target is opened
        Document,        // anything else: the associated program
    };
    Kind kind = Document;
    QString path;            // folder prefix and name
    QString workingFolder;   // the listed folder without its "\" ("C:" for a drive root)
};

// folderPrefix ends in "\" (the listed folder).
OpenAction DecideOpen(const QString& folderPrefix, const QString& name);

// Starts a program with no arguments and a normal window, with the listed
// folder as its working folder; the process's own current folder is never
// changed. The starter's code (> 32 started).
int RunProgram(const OpenAction& action);
