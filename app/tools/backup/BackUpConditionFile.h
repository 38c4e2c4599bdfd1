#pragma once
// The backup window's condition slots: "BACKUP1.TBK" to "BACKUP3.TBK" in the
// program folder. Line 1 the destination, line 2 the row count, then a path
// line and a kind line per source row; one quoted value per line.
#include "platform/core/DataFileReader.h"

#include <QList>
#include <QString>

// The kind text of a folder row; every other kind text names a file.
inline const QString BackUpFolderKind = QStringLiteral("ﾌｫﾙﾀﾞｰ");

struct BackUpSourceRow {
    QString path;   // no trailing "\" (a drive root is its letter and colon)
    QString kind;   // BackUpFolderKind, or the file's kind text
    bool isFolder() const { return kind == BackUpFolderKind; }
    bool operator==(const BackUpSourceRow&) const = default;
};

struct BackUpCondition {
    QString destination;
    QList<BackUpSourceRow> rows;
};

QString backUpConditionPath(int slot);

struct BackUpConditionRead {
    enum Status {
        Ok,
        Unreadable,   // missing or cannot be opened: the window beeps and keeps what it shows
        Broken,       // breaks off, or the count is no whole number
    };
    Status status = Ok;
    // What was read before a fault: the destination and the rows up to it stay.
    BackUpCondition condition;
    bool destinationRead = false;
};

BackUpConditionRead readBackUpCondition(const QString& path);

// Writes atomically. ValueRefused when a path or kind holds a double quote or
// a line break (the old file stays); WriteFailed when the disk refuses.
core::DataFileStatus writeBackUpCondition(const QString& path, const BackUpCondition& condition,
                                          core::Error* err = nullptr);
