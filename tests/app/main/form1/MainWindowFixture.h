#pragma once
// A main window over drive letters in temporary folders, with scripted
// dialogs and recorded sounds. The Windows directory and the program folder
// lie on a chosen drive, so the start-up picks that drive's node.
#include "tests/app/main/form1/TreeNodeLookup.h"
#include "app/main/form1/Form1.h"
#include "app/main/logic/SettingsFile.h"

#include "platform/core/FileService.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingSoundPlayer.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A start without a settings file says so first; the start values stay.
inline void expectSettingsMessageIfMissing(testkit::ScriptedDialogs& dialogs)
{
    if (!core::exists(SettingsFile::defaultPath()))
        dialogs
            .expectMsgBox(QStringLiteral("イニシャルファイルが見つかりません．\rシステムの初期値で開きます．"),
                          ui::vbOK)
            .withStyle(ui::vbOKOnly | ui::vbCritical);
}

class MainWindowTest : public ::testing::Test {
protected:
    explicit MainWindowTest(const QString& letters = QStringLiteral("CD")) : app(ui::testApp()), drives(letters)
    {
        // The start-up reads the desktop's recently-used list: never the real one.
        setenv("XDG_DATA_HOME", drives.scratch().c_str(), 1);
        form.startUpProbeWait = std::chrono::seconds(30);
    }

    ~MainWindowTest() override
    {
        ui::Keyboard::reset();
        ui::Application::setEndHandler({});
        unsetenv("TAVO_HOME");
        unsetenv("TAVO_WINDIR");
        unsetenv("XDG_DATA_HOME");
    }

    // The Windows directory at X:\WINDOWS, the program folder at X:\tavo.
    void placeWindowsDirectory(QChar letter)
    {
        const std::string root = drives.root(letter);
        setenv("TAVO_WINDIR", (root + "/WINDOWS").c_str(), 1);
        setenv("TAVO_HOME", (root + "/tavo").c_str(), 1);
        drives.build({QString(letter) + QStringLiteral(":\\WINDOWS\\"), QString(letter) + QStringLiteral(":\\tavo\\")});
    }

    // Runs the start-up as the program does, with the Windows directory on C:
    // unless the test placed it.
    void start()
    {
        if (!getenv("TAVO_WINDIR"))
            placeWindowsDirectory(u'C');
        ui::Application::setEndHandler([this] { ++ends; });
        expectSettingsMessageIfMissing(dialogs);
        form.Load();
        form.finishStartUpListing();
        messagesAtStart = dialogs.log().size();
    }

    // No message since the start-up (which names a missing settings file).
    bool noMessagesSinceStart() const { return dialogs.log().size() == messagesAtStart; }

    // The drive node of TreeView1 for the letter.
    ui::Node driveNode(QChar letter) const { return testkit::driveNode(form, letter); }

    // The child of node named text, after expanding node.
    ui::Node child(ui::Node node, const QString& text) { return testkit::childNamed(form, node, text); }

    // Lists the folder of node, as a click on it does.
    void list(const ui::Node& node)
    {
        state.CurrentNode = node;
        form.DrawListView1();
    }

    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
            texts.append(form.ListView1.ListItems(i).Text());
        return texts;
    }

    ui::ListItem row(const QString& text) const
    {
        for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
            if (form.ListView1.ListItems(i).Text() == text)
                return form.ListView1.ListItems(i);
        return {};
    }

    // Selects the row as a click does.
    ui::ListItem select(const QString& text)
    {
        ui::ListItem r = row(text);
        EXPECT_TRUE(r) << text.toStdString();
        form.ListView1.setSelectedItem(r);
        return r;
    }

    QApplication& app;
    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    testkit::RecordingSoundPlayer sounds;
    AppState state;
    Form1 form{state};
    int ends = 0;
    size_t messagesAtStart = 0;
};
