#pragma once
// What a double click on a found file does. Only the name's last three
// characters count, compared exactly: "NOTES.TXT" is not "txt" and opens
// with its associated program.
#include <QString>

enum class SearchOpenKind {
    TextEditor,   // "txt": the desktop's text editor
    Program,      // "exe", "com", "bat": started with the found file's folder as its working folder
    Help,         // "hlp": the program's help viewer
    Associated,   // anything else: the associated program, when there is one
};

SearchOpenKind decideSearchOpen(const QString& name);
