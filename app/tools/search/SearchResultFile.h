#pragma once
// Search result files ("NAME.SRF" in the program folder): the conditions of a
// search and its rows, one quoted value per line. Six lines of conditions
// (pattern, place, contained text, the two check boxes, the row count), then
// five lines per row.
#include "app/tools/search/SearchResultRow.h"

#include "platform/core/DataFileReader.h"

#include <QList>
#include <QString>
#include <optional>

struct SearchConditions {
    QString pattern;        // objSarchFileName
    QString place;          // Text1
    QString words;          // IncludeWords; empty for no content test
    int matchCase = 1;      // UpLowWord: 1 ticked, 0 not
    int subFolders = 1;     // Check1
    bool operator==(const SearchConditions&) const = default;
};

struct SearchResultFile {
    SearchConditions conditions;
    QList<SearchResultRow> rows;
};

// The file name the save box's text gives: up to and including its first
// dot, then "SRF" ("result.txt" gives "result.SRF"), or the text followed
// by ".SRF". nullopt for a text that cannot name a file of the program
// folder: empty before the dot, a wildcard, a separator or another
// character a file name cannot hold, a control character.
std::optional<QString> searchResultFileName(const QString& boxText);

// Writes atomically; ValueRefused when a value holds a double quote or a
// line break (the old file stays), WriteFailed when the disk refuses.
core::DataFileStatus writeSearchResultFile(const QString& path, const SearchResultFile& file,
                                           core::Error* err = nullptr);

// The first three values, as the chooser lists them; nullopt when the file
// cannot be read or holds fewer than three values.
std::optional<SearchConditions> readSearchResultHeader(const QString& path);

// The whole file; nullopt when it cannot be read, has broken quotes, lines 4
// to 6 that are not whole numbers, a negative count, or fewer rows than line
// 6 announces. A check-box value other than 0 reads as 1.
std::optional<SearchResultFile> readSearchResultFile(const QString& path);
