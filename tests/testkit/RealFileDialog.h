#pragma once
// A real file dialog as a user sees it, for tests of the dialogs that both
// programs open: `answerRealDialog` runs `act` in the dialog that `ask`
// opens; `lookOf` reads what its detail view shows once Qt's file model has
// read the folder (a thread of its own) with `rows` rows.
#include <QFileDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace testkit {

std::optional<QString> answerRealDialog(const std::function<std::optional<QString>()>& ask,
                                        std::function<void(QFileDialog&)> act);

struct FileDialogLook {
    bool ownDialog = false;            // Qt's own, not the desktop's
    QList<QUrl> places;                // the side bar
    QStringList titles;                // the column titles
    QHash<QString, QStringList> rows;  // name: size, type, date
    // Columns narrower than their title or a text in them, with that text.
    QStringList cutColumns;
    // Side-bar entries narrower than their text, and the side bar's
    // horizontal scroll bar when it shows.
    QStringList cutPlaces;
};
FileDialogLook lookOf(QFileDialog& dialog, int rows);

// Long Japanese names as a split onto a disk leaves them: a folder on C:
// (a program path) whose name is long, and, for DriveFixture::build, the
// lines that make it with two files of long names in it.
QString longNamedFolder();
QStringList longNamedFiles();

// The size, type and date column of one dialog in Japanese: "12 バイト",
// "2.93 KB", "フォルダー", dates year first; all of it whole.
void expectJapaneseRows(const FileDialogLook& look);

// Every column of the list and every entry of the side bar whole.
void expectShownWhole(const FileDialogLook& look);

}  // namespace testkit
