#pragma once
// The trash folder: "\TRASHQVL" at the root of each drive, created on
// demand, holding deleted items under their own names. The one place that
// knows its name and how a path is told to lie inside it.
#include <QChar>
#include <QString>

namespace trash {

inline const QString FolderName = QStringLiteral("TRASHQVL");

// The drive's trash folder: "X:\TRASHQVL" (the letter as given).
QString folderOf(QChar driveLetter);

// Whether a name is the trash folder's own: the whole name, exactly (names
// are case-sensitive here; the program creates it in capitals).
bool isFolderName(const QString& name);

// Whether a program path is a drive's trash folder or lies inside one,
// compared component by component after "." and ".." are resolved:
// "C:\TRASHQVL\a" is inside, "C:\TRASHQVL2\a" and "C:\x\TRASHQVL" are not.
bool isInside(const QString& programPath);

// Whether a folder row or node shows the trash picture: any name whose
// first eight characters are "TRASHQVL", as the trees and the file list
// have always drawn it (a "TRASHQVL2" too).
bool showsTrashImage(const QString& name);

}  // namespace trash
