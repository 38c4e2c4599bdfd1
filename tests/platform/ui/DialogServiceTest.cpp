// The dialog service and its scripted answerer.
#include "UiTest.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/InputGate.h"
#include "platform/ui/QtDialogService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RealFileDialog.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <fstream>
#include <functional>

using namespace ui;

namespace {

// A long loop as the engines write it: ask, work, yield, poll a cancel flag.
struct DeleteLoop {
    // Written from inside a yield and read right after it, so the flag reaches the loop without
    // the loop knowing who set it.
    bool CancelRequested = false;
    // Counts finished files and is not reset by run, so a second run on the same object would go
    // on from the first total.
    int done = 0;
    int run(int files)
    {
        // The question comes before the first yield. Answering Cancel therefore returns 0 with no
        // DoEvents made and nothing counted.
        if (MsgBox(QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), vbOKCancel | vbQuestion)
            == vbCancel)
            return 0;
        for (int i = 0; i < files; ++i) {
            // The yield stands before the flag check and before the count, so a cancel raised
            // during yield n stops the loop with n - 1 files done.
            DoEvents();
            if (CancelRequested) {
                // Cleared before leaving, otherwise the next run of the same object would stop at
                // its first yield.
                CancelRequested = false;
                MsgBox(QStringLiteral("中断しました"), vbOKOnly);
                return done;
            }
            ++done;
        }
        return done;
    }
};

class DialogServiceTest : public UiTest {};

}  // namespace

TEST_F(DialogServiceTest, AScriptedSequenceIsAnsweredAndLoggedInOrder)
{
    // The script must exist before the loop runs, since MsgBox and DoEvents in the loop are
    // answered by it.
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), vbOK)
        .withButtons(vbOKCancel)
        .withIcon(vbQuestion)
        .withTitle(QStringLiteral("Tavoファイル管理"));
    dialogs.expectMsgBox(QStringLiteral("中断しました"), vbOK).withStyle(vbOKOnly);
    DeleteLoop loop;
    // The action runs inside the third DoEvents, standing in for a user who presses a cancel
    // button while the loop works.
    dialogs.atYield(3, [&] { loop.CancelRequested = true; });
    // Yields 1 and 2 are each followed by a count. Yield 3 sets the flag, so the loop asks the
    // second question and returns 2, not 3.
    EXPECT_EQ(loop.run(10), 2);
    EXPECT_EQ(dialogs.yieldCount(), 3);
    // An ASSERT, because the next line indexes the log and a shorter one would be read out of
    // range.
    ASSERT_EQ(dialogs.log().size(), 2u);
    const testkit::Question& q = dialogs.log()[0];
    EXPECT_EQ(q.text, QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"));
    // The style is one number holding buttons and icon together, so each part is taken out before
    // it is compared.
    EXPECT_EQ(msgBoxButtons(q.style), vbOKCancel);
    EXPECT_EQ(msgBoxIcon(q.style), vbQuestion);
    // The loop passes no title, so this is the default that MsgBox fills in.
    EXPECT_EQ(q.title, QStringLiteral("Tavoファイル管理"));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(DialogServiceTest, AnUnexpectedQuestionFailsTheTestAndGetsTheSafestAnswer)
{
    testkit::ScriptedDialogs dialogs;
    int answer = 0;
    // The failure is the expected result here. The macro catches it and fails the test itself
    // unless exactly one non-fatal failure containing this text is raised. The non-fatal form also
    // lets the statement assign to a local variable.
    EXPECT_NONFATAL_FAILURE(
        answer = MsgBox(QStringLiteral("完全削除です．\rごみ箱には移動しません．"), vbOKCancel | vbQuestion),
        "unexpected question");
    // The safest answer depends on the buttons: Cancel for OK/Cancel here, No for Yes/No below.
    // Either way the caller does not go ahead with what it asked about.
    EXPECT_EQ(answer, vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("終了しますか？"), vbYesNo), "unexpected question");
    EXPECT_EQ(answer, vbNo);
    // The script keeps its own list of failures, which still holds both although the macros kept
    // them from failing this test.
    EXPECT_EQ(dialogs.failures().size(), 2);
    ASSERT_EQ(dialogs.log().size(), 2u);
    EXPECT_TRUE(dialogs.log()[0].answer.contains(QStringLiteral("unscripted")));
}

TEST_F(DialogServiceTest, AQuestionThatDiffersFromTheScriptFails)
{
    testkit::ScriptedDialogs dialogs;
    // The text will match and the icon will not, so the failure below can come from the icon
    // alone.
    dialogs.expectMsgBox(QStringLiteral("A\rB"), vbOK).withIcon(vbCritical);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("A\rB"), vbOKOnly | vbExclamation), "icon Critical");
    // The variable started at 0, so this shows that the mismatched question still got a real
    // answer, the one button its box has.
    EXPECT_EQ(answer, vbOK);
    // The expectation was not used up: the right question still gets it.
    EXPECT_EQ(MsgBox(QStringLiteral("A\rB"), vbOKOnly | vbCritical), vbOK);
}

TEST_F(DialogServiceTest, ExpectationsNeverAskedFailWhenTheScriptEnds)
{
    // The lambda gives the script a scope of its own. Its end destroys the script while the macro
    // below is still listening; declared in the test body, the script would end too late for the
    // failure to be caught.
    auto scriptThatEndsEarly = [] {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("never"), vbOK);
    };
    EXPECT_NONFATAL_FAILURE(scriptThatEndsEarly(), "was never asked");
}

TEST_F(DialogServiceTest, TheTitleDefaultsToTheProgramTitleAndCanBeChanged)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("a", vbOK).withTitle(QStringLiteral("Tavoファイル管理"));
    dialogs.expectMsgBox("b", vbOK).withTitle(QStringLiteral("名前の変更エラー"));
    dialogs.expectMsgBox("c", vbOK).withTitle(QStringLiteral("TavoRancher"));
    // No title is passed here, so the program title is used. The next call passes one, which wins
    // over it.
    MsgBox("a");
    MsgBox("b", vbCritical, QStringLiteral("名前の変更エラー"));
    // The program title outlives this test, so the old value is kept and put back at the end for
    // the tests that follow.
    const QString saved = programTitle();
    setProgramTitle(QStringLiteral("TavoRancher"));
    MsgBox("c");
    setProgramTitle(saved);
}

TEST_F(DialogServiceTest, InputBoxCancelIsANullText)
{
    testkit::ScriptedDialogs dialogs;
    // A null QString scripts the Cancel button, while the text in the next expectation is not null
    // and scripts OK with nothing typed.
    dialogs.expectInputBox(QStringLiteral("パスワード"), QString());
    dialogs.expectInputBox(QStringLiteral("パスワード"), QStringLiteral(""));
    // isNull is the test a caller needs, because isEmpty is true for a null QString too and cannot
    // tell Cancel from an empty entry.
    EXPECT_TRUE(InputBox(QStringLiteral("パスワード")).isNull());
    const QString empty = InputBox(QStringLiteral("パスワード"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(DialogServiceTest, FileAndColourDialogsAnswerProgramPathsAndColours)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral("C:\\apps\\edit.exe"));
    // No value at all is how a dismissed file dialog answers, distinct from a value that holds a
    // text.
    dialogs.expectSaveFile(std::nullopt);
    dialogs.expectColor(0x00C0C0C0u);
    FileDialogRequest open;
    open.title = QStringLiteral("アプリケーションの指定");
    open.filter = QStringLiteral("実行可能ファイル|*.exe;*.com");
    // The answer is compared as an optional, so a missing answer fails the check just as a wrong
    // path does, without being dereferenced.
    EXPECT_EQ(dialogs.openFile(open), std::optional<QString>(QStringLiteral("C:\\apps\\edit.exe")));
    EXPECT_EQ(dialogs.saveFile({}), std::nullopt);
    EXPECT_EQ(dialogs.chooseColor(0), std::optional<uint32_t>(0x00C0C0C0u));
    EXPECT_EQ(dialogs.log()[0].title, QStringLiteral("アプリケーションの指定"));
}

TEST(DialogServiceNoServiceTest, AskingWithoutAServiceThrowsInsteadOfHanging)
{
    // The call hands back the service it replaces, which is kept so that the last line can install
    // it again.
    DialogService* previous = setDialogService(nullptr);
    // The checks are EXPECT, not ASSERT, so a failing one does not skip the line that restores the
    // service.
    EXPECT_THROW(MsgBox("x"), std::logic_error);
    EXPECT_THROW(DoEvents(), std::logic_error);
    setDialogService(previous);
}

struct FilterCase {
    // Becomes part of the generated test name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    const char* windows;
    const char* qt;
};
// GoogleTest finds this by argument lookup and prints the filter text in reports; without it a
// failing case would be shown as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << '"' << c.windows << '"'; }

class QtFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFilterTest, WindowsFiltersBecomeQtFilters)
{
    // The Windows form alternates description and patterns between bars, with semicolons between
    // patterns. Qt wants the patterns in brackets with blanks between them, and two semicolons
    // between filters. So the four parts in "TwoFilters" become two Qt filters.
    EXPECT_EQ(QtDialogService::qtFilter(QString::fromUtf8(GetParam().windows)), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(Filters, QtFilterTest,
                         ::testing::Values(FilterCase{"TwoPatternsInOneFilter", "実行可能ファイル|*.exe;*.com",
                                                      "実行可能ファイル (*.exe *.com)"},
                                           FilterCase{"TwoFilters", "検索結果|*.SRF|すべて|*.*",
                                                      "検索結果 (*.SRF);;すべて (*.*)"},
                                           FilterCase{"None", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QtDialogServiceTest, CarriageReturnsBreakLines)
{
    // A carriage return followed by a line feed counts as one break: the input holds three breaks
    // and gives four lines, with no blank line between b and c.
    EXPECT_EQ(QtDialogService::displayText(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
}

namespace {

// Asks through the program's dialog service; while the real box is up,
// look sees it, then its first button answers.
void lookAtRealMessageBox(const QString& text, int style, std::function<void(QMessageBox&)> look)
{
    // Queued before the box is asked for, because msgBox does not return until it is answered. The
    // timer fires in the event loop that the box runs.
    QTimer::singleShot(0, [look] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                look(*box);
                // The click comes after look has finished with the box. It ends the box and lets
                // msgBox return.
                box->buttons().value(0)->click();
                return;
            }
        }
        ADD_FAILURE() << "no message box";
    });
    QtDialogService service;
    service.msgBox(text, style, QStringLiteral("Tavoファイル管理"));
}

// Removes zero-width spaces, which take no room on screen but let a line break inside a long name.
// Without this a text holding them would not compare equal to the original.
QString withoutBreakMarks(QString text) { return text.remove(QChar(0x200B)); }

}  // namespace

// A message box is answered, never minimised or maximised: what the window
// manager does to it is undone at once.
TEST(QtDialogServiceTest, AMessageBoxGoesBackToItsNormalState)
{
    testApp();
    for (Qt::WindowState wmState : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        // Starts as the unwanted state, so the check after the call also fails if the callback
        // never ran.
        Qt::WindowStates after = wmState;
        lookAtRealMessageBox(QStringLiteral("x"), vbOKOnly, [&](QMessageBox& box) {
            box.setWindowState(wmState);
            // The window manager's change and its undoing may take several rounds of events. The
            // loop stops as soon as the state is normal and gives up after 20 rounds rather than
            // hanging.
            for (int turn = 0; turn < 20 && box.windowState() != Qt::WindowNoState; ++turn)
                QCoreApplication::processEvents();
            // Copied out while the box is still up, since the check runs after it has been
            // answered.
            after = box.windowState();
        });
        EXPECT_EQ(after, Qt::WindowNoState) << wmState;
    }
}

// Every message shows its text whole inside its box, however long a name
// or a path without blanks in it is; a short message stays as it is.
TEST(QtDialogServiceTest, AMessageShowsLongNamesAndPathsWholeInsideTheBox)
{
    testApp();
    // 254 letters and a final Z make 255 characters of one byte each. The two names below reach
    // the same 255 bytes with 85 characters of three bytes in UTF-8.
    const QString ascii255 = QString(254, u'n') + u'Z';
    const QString kana255 = QString(85, QChar(0xFF71));   // "ｱ", three bytes each
    const QString kanji255 = QString(85, QChar(0x540D));  // "名"
    QString deep = QStringLiteral("c:");
    // Each level adds a backslash and 60 letters, so the path has 2 + 60 * 61 = 3662 characters
    // and not one blank to break a line at.
    for (int level = 0; level < 60; ++level)
        deep += u'\\' + QString(60, QChar(u'a' + level % 26));
    const QString stays = QStringLiteral("\rファイル，フォルダは元の場所に残っています．");
    const struct {
        const char* what;
        QString text;
        // Marks the cases whose label must hold the text unaltered, with no break marks and no
        // word wrap.
        bool shortText;
    } cases[] = {
        {"short", QStringLiteral("指定されたドライブ [c:\\] の準備が出来ていません．"), true},
        {"two short lines", QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), true},
        {"255-byte name", QStringLiteral("c:\\") + ascii255 + QStringLiteral("　ゴミ箱へ移動できません．") + stays,
         false},
        {"255-byte kana name", QStringLiteral("c:\\") + kana255 + QStringLiteral("　ゴミ箱へ移動できません．") + stays,
         false},
        {"255-byte kanji name",
         QStringLiteral("c:\\") + kanji255 + QStringLiteral("　ゴミ箱へ移動できません．") + stays, false},
        {"deep path", deep + QStringLiteral("　このフォルダが削除できません．作業を終了します．") + stays, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards against a callback that never runs, in which case none of the checks inside it
        // would have been made.
        bool looked = false;
        lookAtRealMessageBox(c.text, vbOKOnly | vbCritical, [&](QMessageBox& box) {
            looked = true;
            EXPECT_EQ(testkit::clippedParts(box), QStringList());
            const QRect screen = box.screen()->availableGeometry();
            // frameGeometry counts the title bar and borders too, so the whole window has to fit
            // the part of the screen left free by panels.
            EXPECT_LE(box.frameGeometry().width(), screen.width());
            EXPECT_LE(box.frameGeometry().height(), screen.height());
            // The object name Qt itself gives to the text label of a QMessageBox.
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            // A failing ASSERT leaves just this lambda. The helper still clicks the button
            // afterwards, so the box does not stay open.
            ASSERT_TRUE(label);
            // The label may hold break marks for the long texts, but apart from them no character
            // may be lost or changed.
            EXPECT_EQ(withoutBreakMarks(label->text()), QtDialogService::displayText(c.text));
            if (c.shortText) {
                // Each line on a line of its own, as before.
                EXPECT_EQ(label->text(), QtDialogService::displayText(c.text));
                EXPECT_FALSE(label->wordWrap());
            }
        });
        EXPECT_TRUE(looked);
    }
}

TEST(QtDialogServiceTest, NamesInAMessageAreNeverReadAsMarkup)
{
    testApp();
    // The angle brackets look like a bold tag. A label that guessed its format could take this for
    // rich text, and the user would see a file name without them.
    const QString text = QStringLiteral("c:\\<b>x</b>.txt　ファイルを削除できません．");
    lookAtRealMessageBox(text, vbOKOnly, [&](QMessageBox& box) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), text);
    });
}

namespace {

// Runs the open dialog with act working on it while it is up, and returns what openFile answered.
// The act must accept or reject the dialog, as the callers here do.
std::optional<QString> openWithRealDialog(const FileDialogRequest& request, std::function<void(QFileDialog&)> act)
{
    QtDialogService service;
    return testkit::answerRealDialog([&] { return service.openFile(request); }, std::move(act));
}

}  // namespace

// The program dialog offers the drives as places and names the file chosen
// by its program path; a file outside every drive comes back as an empty text.
TEST(QtDialogServiceTest, TheOpenDialogOffersTheDrivesAndTellsAFileNoDriveNames)
{
    testApp();
    testkit::DriveFixture drives(QStringLiteral("CD"));
    drives.build({QStringLiteral("C:\\bin\\tool=x")});
    const std::string outside = drives.scratch() + "/outside-tool";
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before the dialog looks for it.
    std::ofstream(outside) << "x";

    FileDialogRequest request;
    request.title = QStringLiteral("アプリケーションの指定");
    request.initialFolder = QStringLiteral("C:\\bin");
    request.places = {QStringLiteral("C:\\"), QStringLiteral("D:\\")};
    QList<QUrl> offered;
    QString openedIn;
    const auto inside = openWithRealDialog(request, [&](QFileDialog& dialog) {
        // The places and the folder are copied out here, because the dialog is finished by the
        // time they are checked.
        offered = dialog.sidebarUrls();
        openedIn = dialog.directory().absolutePath();
        dialog.selectFile(QString::fromStdString(drives.native(QStringLiteral("C:\\bin\\tool"))));
        // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own accept still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(inside, std::optional<QString>(QStringLiteral("C:\\bin\\tool")));
    // Both sides go through QDir's absolutePath, so they are written the same way before being
    // compared.
    EXPECT_EQ(openedIn, QDir(QString::fromStdString(drives.native(QStringLiteral("C:\\bin")))).absolutePath());
    EXPECT_EQ(offered, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(drives.root(u'C'))),
                                    QUrl::fromLocalFile(QString::fromStdString(drives.root(u'D')))}));

    const auto unnamed = openWithRealDialog(request, [&](QFileDialog& dialog) {
        dialog.selectFile(QString::fromStdString(outside));
        static_cast<QDialog&>(dialog).accept();
    });
    // An optional that holds an empty text: the user did choose a file, but it has no program
    // path. The cancelled dialog below gives no value instead, so a caller can tell the two apart.
    EXPECT_EQ(unnamed, std::optional<QString>(QString()));

    const auto cancelled = openWithRealDialog(request, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(cancelled, std::nullopt);
}

// The file dialogs speak the program's language: their column titles, the
// type of a folder, sizes and dates, once the program's set-up has made it
// Japanese, in columns as wide as their contents. Qt's own widget dialog,
// never the desktop's, whatever is asked; asked for no places, it offers
// every drive.
TEST(QtDialogServiceTest, TheFileDialogsShowSizesDatesAndTitlesInJapanese)
{
    testApp();
    // Copies the default locale in force now, which is put back after the dialog has closed.
    const QLocale saved;
    ASSERT_TRUE(Application::installJapaneseLocale());
    testkit::DriveFixture drives(QStringLiteral("CD"));
    // Twelve bytes of no known type.
    drives.build({QStringLiteral("C:\\docs\\sub\\"),
                  QStringLiteral("C:\\docs\\small.dat=\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11"),
                  QStringLiteral("C:\\docs\\large.dat=") + QString(3000, u'x'), QStringLiteral("D:\\")});
    FileDialogRequest request;
    // The places are left unset on purpose; the last check of this test expects C and D in the
    // side bar all the same.
    request.initialFolder = QStringLiteral("C:\\docs");
    testkit::FileDialogLook look;
    openWithRealDialog(request, [&](QFileDialog& dialog) {
        look = testkit::lookOf(dialog, 3);
        dialog.reject();
    });
    // Restored before the checks on the dialog's look, so a failure among those cannot leave the
    // Japanese locale behind for later tests.
    QLocale::setDefault(saved);

    testkit::expectJapaneseRows(look);
    EXPECT_EQ(look.places, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(drives.root(u'C'))),
                                        QUrl::fromLocalFile(QString::fromStdString(drives.root(u'D')))}));
}

// Long Japanese names show whole: the name column as wide as the longest
// name, the side bar as wide as its longest place.
TEST(QtDialogServiceTest, LongJapaneseNamesShowWholeInTheListAndTheSideBar)
{
    testApp();
    testkit::DriveFixture drives(QStringLiteral("CE"));
    // The drive root is appended to the list of long-named files, so that E exists as a place of
    // its own.
    drives.build(testkit::longNamedFiles() << QStringLiteral("E:\\"));
    FileDialogRequest request;
    request.initialFolder = testkit::longNamedFolder();
    // The long folder sits between two short drive roots, so the side bar has to take its width
    // from the middle entry.
    request.places = {QStringLiteral("C:\\"), testkit::longNamedFolder(), QStringLiteral("E:\\")};
    testkit::FileDialogLook look;
    openWithRealDialog(request, [&](QFileDialog& dialog) {
        look = testkit::lookOf(dialog, 2);
        dialog.reject();
    });
    EXPECT_EQ(look.places.size(), 3);
    testkit::expectShownWhole(look);
}

// Typing a path from "/" opens the dialog's completion list, which then
// takes every key. The open and save dialogs, asked while an operation
// keeps the program's windows from input, still take the typed path.
TEST(QtDialogServiceTest, APathTypedFromTheRootIsTakenWhileTheProgramIsBusy)
{
    testApp();
    testkit::DriveFixture drives(QStringLiteral("CE"));
    drives.build({QStringLiteral("C:\\bin\\tool=x"), QStringLiteral("E:\\")});
    // The gate's condition holds for as long as the gate lives, which covers both dialogs below.
    InputGate gate([] { return true; });
    QtDialogService service;
    FileDialogRequest request;
    request.places = {QStringLiteral("C:\\"), QStringLiteral("E:\\")};
    request.initialFolder = QStringLiteral("C:\\");
    // The name typed for saving already ends in .1, and the expected answer carries that ending
    // once.
    request.defaultExtension = QStringLiteral("1");

    auto typePath = [](const std::string& path) {
        // The path is captured by value, because this lambda is returned and runs after the
        // parameter it came from has gone.
        return [path](QFileDialog& dialog) {
            dialog.activateWindow();
            // Activation arrives as an event, so it is let through before the field is given the
            // focus and keys are sent.
            QCoreApplication::processEvents();
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Any name already in the field would otherwise run together with the typed path.
            name->clear();
            name->setFocus();
            // Sent to the window, not to the field, so that Qt directs the key as it would a real
            // one, including to an open popup.
            QTest::keyClick(dialog.windowHandle(), '/');
            // Without the completion list the rest would pass without testing the case this is
            // about.
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "no completion list";
            // The leading slash has been typed already, so the loop starts at the second
            // character.
            for (char c : path.substr(1))
                QTest::keyClick(dialog.windowHandle(), c);
            // Checked before Return, to tell keys that were lost on the way from a path that the
            // dialog refused.
            EXPECT_EQ(name->text().toStdString(), path);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            // A dialog that did not take the keys is closed by the test.
            while (QWidget* popUp = QApplication::activePopupWidget())
                popUp->close();
            if (dialog.isVisible())
                dialog.reject();
        };
    };
    EXPECT_EQ(testkit::answerRealDialog([&] { return service.openFile(request); },
                                        typePath(drives.native(QStringLiteral("C:\\bin\\tool")))),
              std::optional<QString>(QStringLiteral("C:\\bin\\tool")));
    // This file was not created beforehand: a save dialog has to accept a name that does not exist
    // yet.
    EXPECT_EQ(testkit::answerRealDialog([&] { return service.saveFile(request); },
                                        typePath(drives.root(u'E') + "/BIGFILE.1")),
              std::optional<QString>(QStringLiteral("E:\\BIGFILE.1")));
}
