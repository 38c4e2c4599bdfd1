#pragma once
// What the launcher takes as a program and how it starts one. A program is
// a name ending in EXE, COM, BAT or PIF (any case), an ELF file or "#!"
// script with the execute bit, or a desktop entry; anything else dropped
// on an entry is a document for it. An entry starts as a program, an
// argument list and its own folder, never through a shell.
#include "LauncherList.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace launcherprograms {

// By the last three characters of the name, upper-cased.
bool hasProgramName(const QString& name);
// A freedesktop desktop entry, by its ".desktop" name.
bool isDesktopEntryName(const QString& name);

enum class Kind { Program, DesktopEntry, Document };
// The kind of the file at a program path ("C:\dir\name").
Kind kindOf(const QString& programPath);

// A text the launcher list can store (no double quote, no line break).
bool canStore(const QString& text);

struct Launch {
    QString program;  // a program path, a Linux path, or a name found on PATH
    QStringList args;
};
// How entry e starts, with documents (program paths) as its arguments: a
// desktop entry by its Exec line (in a terminal when the entry asks for
// one), anything else with one argument per document. Documents are passed
// by the Linux path of their short form. nullopt when a document or the
// desktop entry cannot be read, its Exec line refuses the documents, or it
// needs a terminal and there is none.
std::optional<Launch> launchFor(const LauncherEntry& e, const QStringList& documents);

// ChDrive and ChDir to a folder (an entry's before it starts, the program's
// own after); false when either fails.
bool makeCurrent(const QString& folder);

}  // namespace launcherprograms
