#pragma once
// A main window over drive letters mapped onto temporary folders, for tests
// of its folder trees. The test builds its drives and files first, then
// load() creates the window and runs its start-up, which builds the trees
// from the drive map. The Windows directory lies on W:, an empty drive, so
// that the start-up lists W: and leaves the other drives unexpanded.
#include "app/main/form1/Form1.h"
#include "app/main/logic/SettingsFile.h"
#include "TreePoint.h"

#include "platform/core/FileService.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TreeModel.h"
#include "platform/ui/Twips.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"

#include <QCoreApplication>
#include <QTreeView>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

class TreeFormFixture : public ::testing::Test {
protected:
    explicit TreeFormFixture(const QString& letters = QStringLiteral("CW"))
        : app_((ui::testApp(), 0)), drives(letters)
    {
        qputenv("TAVO_WINDIR", QByteArray::fromStdString(drives.root(u'W') + "/WINDOWS"));
        qputenv("TAVO_HOME", QByteArray::fromStdString(drives.root(u'W') + "/tavo5"));
    }
    ~TreeFormFixture() override
    {
        form.reset();
        ui::Keyboard::reset();
        unsetenv("XDG_DATA_HOME");
    }

    Form1& load()
    {
        form = std::make_unique<Form1>(state);
        form->startUpProbeWait = std::chrono::seconds(30);
        // The start-up reads the desktop's recently-used list: never the real one.
        setenv("XDG_DATA_HOME", drives.scratch().c_str(), 1);
        if (!core::exists(SettingsFile::defaultPath()))
            dialogs.expectMsgBox(QStringLiteral("イニシャルファイルが見つかりません．\rシステムの初期値で開きます．"),
                                 ui::vbOK);
        form->Load();
        messagesAtLoad = dialogs.log().size();
        return *form;
    }
    // Shown and laid out, for hit tests at real rows.
    Form1& loadShown()
    {
        load();
        form->Show();
        // Room for every row in both trees.
        form->TreeView2.setHeight(form->TreeView1.Height());
        QCoreApplication::processEvents();
        return *form;
    }
    // Opens a node in the view (its Expand event reads it) and lays out the rows.
    static void open(ui::Node node)
    {
        node.setExpanded(true);
        QCoreApplication::processEvents();
    }

    ui::Node node1(const QString& fullPath) const { return find(form->TreeView1, fullPath); }
    ui::Node node2(const QString& fullPath) const { return find(form->TreeView2, fullPath); }
    static ui::Node find(const ui::TreeView& tree, const QString& fullPath)
    {
        for (int i = 1; i <= tree.Nodes.Count(); ++i)
            if (tree.Nodes(i).FullPath() == fullPath)
                return tree.Nodes(i);
        return {};
    }

    // "name" for each child in display order, "name(...)" for a child that
    // holds only the placeholder, "name(n)" for one with n children read;
    // "*" after a name with the trash image.
    static QStringList shape(const ui::Node& node)
    {
        QStringList out;
        for (ui::Node c = node.Child(); c; c = c.Next()) {
            QString s = c.Text();
            if (c.Image() == 22)
                s += u'*';
            if (c.Children() == 1 && c.Child().Text() == QStringLiteral("..."))
                s += QStringLiteral("(...)");
            else if (c.Children() > 0)
                s += QStringLiteral("(%1)").arg(c.Children());
            out << s;
        }
        return out;
    }

    // Both trees hold the same nodes at the same indexes.
    void expectTwinsAlike() const
    {
        const ui::NodeStore& t1 = form->TreeView1.Nodes;
        const ui::NodeStore& t2 = form->TreeView2.Nodes;
        ASSERT_EQ(t1.Count(), t2.Count());
        for (int i = 1; i <= t1.Count(); ++i) {
            EXPECT_EQ(t1(i).Text(), t2(i).Text()) << "node " << i;
            EXPECT_EQ(t1(i).Key(), t2(i).Key()) << "node " << i;
            EXPECT_EQ(t1(i).Image(), t2(i).Image()) << "node " << i;
            EXPECT_EQ(t1(i).Parent().Index(), t2(i).Parent().Index()) << "node " << i;
            EXPECT_EQ(shape(t1(i)), shape(t2(i))) << "node " << i;
        }
    }

    // Texts of the file list's rows.
    QStringList rows() const
    {
        QStringList out;
        for (int i = 1; i <= form->ListView1.ListItems.Count(); ++i)
            out << form->ListView1.ListItems(i).Text();
        return out;
    }

    // The tree's event coordinates (twips) of the middle of a node's row.
    static QPoint pointOf(const ui::TreeView& tree, const ui::Node& node) { return treePointOf(tree, node); }

private:
    int app_;

protected:
    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedPopups popups;
    AppState state;
    std::unique_ptr<Form1> form;
    size_t messagesAtLoad = 0;

    // No message since the load (which names a missing settings file).
    bool noMessagesSinceLoad() const { return dialogs.log().size() == messagesAtLoad; }
};
