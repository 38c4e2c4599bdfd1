#pragma once
// A file row's type text and the image that stands for it in the file list.
#include <QString>

// The part of the name after its first dot; empty for a name without one.
QString TypeTextOf(const QString& name);

// The image index of a file row: the type text, upper-cased, is matched on
// its first three characters only (TXT.BAK gives 8, EXE1 4, HTML 16):
// EXE 4, COM 5, BAT 6, DLL 7, TXT 8, JPG/BMP/GIF/ICO 9, AVI 10, MID 11,
// MOD 12, WAV 13, TPF 14, SYS 15, anything else 16.
int IconIndexForExtension(const QString& typeText);

// Image indexes the file list and the trees share.
inline constexpr int FolderImage = 1;
inline constexpr int ListedFolderImage = 2;
inline constexpr int TrashFolderImage = 22;
