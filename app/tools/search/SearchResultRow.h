#pragma once
// One found file as the search window lists it and a result file keeps it.
#include <QString>

struct SearchResultRow {
    QString name;       // as the folder listing gives it
    QString folder;     // the folder searched, no trailing "\" (a drive root as "C:")
    QString size;       // length in bytes, plain digits
    QString date;       // the program's date-time text
    QString extension;  // the name after its first dot; the whole name when it has none

    QString path() const { return folder + u'\\' + name; }
    bool operator==(const SearchResultRow&) const = default;
};
