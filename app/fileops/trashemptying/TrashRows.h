#pragma once
// What the trash window lists: one row for each entry directly inside the
// trash folder of a drive, read from disk. No widgets.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace core {
class LaneQuery;
}

namespace trash {

// The choice of Combo1 that stands for every drive.
inline const QString AllDrivesItem = QStringLiteral("全てのドライブの");

struct TrashRow {
    QString key;        // folders: "DIR" and a running number; files: empty
    QString name;       // the entry's name in the trash
    QString driveText;  // the drive list's entry, "c: [HOME]": letter and colon first
    bool isFolder = false;
    int64_t size = 0;
    int64_t lastWriteTime = 0;

    // "X:\TRASHQVL\name".
    QString path() const;
    // The letter and colon, as the drive text begins.
    QString drive() const { return driveText.left(2); }
};

// What one drive's trash folder holds, in the order read, without keys:
// nothing when the drive has no trash folder, when its trash cannot be read
// (no disk), or when its trash folder's name is held by anything but a real
// folder (a link). Plain values only, so that the drive's lane may read it;
// asker, when given, hears of the drive's first answer (the trash folder
// looked up) and is asked whether the listing is still wanted.
QList<TrashRow> readDriveTrash(const QString& driveText, core::LaneQuery* asker = nullptr);

// The list's rows of what the drives' trash folders hold, drives in the
// drive list's order: first the folders of all drives, each keyed, then the
// files.
QList<TrashRow> trashListRows(const QList<QList<TrashRow>>& drives);

// The rows of every drive's trash, read one drive after another
// (readDriveTrash, trashListRows).
QList<TrashRow> readTrashRows(const QStringList& driveEntries);

// Combo1's item for a drive: "C:ドライブの".
QString driveChoiceText(const QString& driveText);
// The drive a choice of Combo1 names ("C:"), or empty for every drive.
QString chosenDrive(const QString& choiceText);

// The drive texts of two rows name one drive (letters without case).
bool sameDrive(const QString& driveTextA, const QString& driveTextB);

}  // namespace trash
