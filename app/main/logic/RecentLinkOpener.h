#pragma once
// Opening the document behind a shortcut file of the Recent folder (or one
// chosen in the file list): the support library reads the document's
// folder from the shortcut, then the document opens with its associated
// program, or with one the user picks when it has none.
#include <QString>
#include <optional>

struct RecentLink {
    QString linkPath;       // the shortcut file (a program path)
    QString documentName;   // the document's name, handed to the library
};

class RecentLinkOpener {
public:
    // A name up to its first ".lnk" (letter case ignored); nullopt when it
    // holds none.
    static std::optional<QString> nameBeforeLnk(const QString& fileName);

    // The library's answer for the shortcut: the document's full path, or
    // "?" when the shortcut file cannot be opened. Throws FshelpUnavailable
    // when the library cannot be bound.
    static QString resolve(const RecentLink& link);

    // Resolves the link and opens its document, reporting a shortcut that
    // cannot be read and a document that no longer exists. fromFileList:
    // the shortcut was chosen in the file list (its own wording of a
    // missing document). Throws FshelpUnavailable as resolve().
    static void open(const RecentLink& link, bool fromFileList);
};
