// The restore program's save dialog as it shows on screen: Qt's own dialog
// in the main program's language, sizes and dates, columns as wide as
// their contents, and the mapped drives in its side bar.
#include "restore/JoinbackDialogs.h"

#include "platform/ui/Application.h"
#include "platform/ui/StandardDialogs.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RealFileDialog.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

TEST(JoinbackSaveDialog, LooksAsTheMainProgramsDialogsDo)
{
    ui::testApp();
    const QLocale saved;
    // What the program sets up before its run.
    ASSERT_TRUE(ui::installJapaneseLocale());
    testkit::DriveFixture drives(QStringLiteral("CD"));
    drives.build({QStringLiteral("C:\\docs\\sub\\"),
                  QStringLiteral("C:\\docs\\small.dat=\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11"),
                  QStringLiteral("C:\\docs\\large.dat=") + QString(3000, u'x'), QStringLiteral("D:\\")});
    ui::FileDialogRequest request;
    request.title = QStringLiteral("復活フォルダを指定！！");
    request.initialFolder = QStringLiteral("C:\\docs");
    request.fileName = QStringLiteral("BIG.DAT");
    joinback::JoinbackDialogs dialogs;
    testkit::FileDialogLook look;
    const auto chosen = testkit::answerRealDialog([&] { return dialogs.saveFile(request); },
                                                  [&](QFileDialog& dialog) {
                                                      look = testkit::lookOf(dialog, 3);
                                                      dialog.reject();
                                                  });
    QLocale::setDefault(saved);

    EXPECT_EQ(chosen, std::nullopt);
    testkit::expectJapaneseRows(look);
    EXPECT_EQ(look.places, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(drives.root(u'C'))),
                                        QUrl::fromLocalFile(QString::fromStdString(drives.root(u'D')))}));
}

// What a split of a file with a long Japanese name leaves on a disk shows
// whole in the save dialog, and so does the disk's folder in its side bar.
TEST(JoinbackSaveDialog, LongJapaneseNamesShowWhole)
{
    ui::testApp();
    testkit::DriveFixture drives(QStringLiteral("CE"));
    drives.build(testkit::longNamedFiles() << QStringLiteral("E:\\"));
    ui::FileDialogRequest request;
    request.title = QStringLiteral("復活フォルダを指定！！");
    request.initialFolder = testkit::longNamedFolder();
    request.places = {QStringLiteral("C:\\"), testkit::longNamedFolder(), QStringLiteral("E:\\")};
    joinback::JoinbackDialogs dialogs;
    testkit::FileDialogLook look;
    testkit::answerRealDialog([&] { return dialogs.saveFile(request); },
                              [&](QFileDialog& dialog) {
                                  look = testkit::lookOf(dialog, 2);
                                  dialog.reject();
                              });
    EXPECT_EQ(look.places.size(), 3);
    testkit::expectShownWhole(look);
}

}  // namespace
