/*
 * Checks the values a new AppState starts with, then changes a range of them, the nested drag
 * session included, and checks that reset brings them back. The tests spell out the start values,
 * so a changed default has to be altered in both when both cover it.
 */
#include "app/state/AppState.h"

#include <gtest/gtest.h>

namespace {

TEST(AppState, StartsWithTheStartUpValues)
{
    const AppState s;
    EXPECT_FALSE(s.SoundOn);
    EXPECT_FALSE(s.Drag.DragFromTrash());
    EXPECT_FALSE(s.Drag.DragFromSearch());
    EXPECT_EQ(s.ListAttrMask, 39);
    EXPECT_EQ(s.ListPattern, QStringLiteral("*.*"));
    EXPECT_TRUE(s.ConfirmOverwrite);
    EXPECT_FALSE(s.Drag.FileListActive());
    EXPECT_FALSE(s.Drag.TreeView1Active());
    EXPECT_FALSE(s.Drag.TreeView2Active());
    EXPECT_FALSE(s.LauncherResident);
    EXPECT_EQ(s.ShowLogo, 1);
    EXPECT_EQ(s.LauncherAtStart, 0);
    EXPECT_EQ(s.LauncherFirst, 0);
    EXPECT_EQ(s.ScrollSpeed, 4);
    EXPECT_TRUE(s.TrashEnabled);
    EXPECT_TRUE(s.ReservedSetting);
    EXPECT_FALSE(s.FloppyFastDrag);
    EXPECT_EQ(s.IconInstance, 0);
    EXPECT_TRUE(s.CurrentFolderPath.isEmpty());
}

TEST(AppState, ResetPutsEveryChangedValueBack)
{
    AppState s;
    // The values set from here on differ from their start values, or the checks after reset would
    // pass without reset doing anything.
    s.ListAttrMask = 1;
    s.ListPattern = QStringLiteral("*.txt");
    s.TrashEnabled = false;
    s.ReservedSetting = false;
    s.ScrollSpeed = 9;
    s.ShowLogo = 0;
    // take has to come before holdShift, because taking a side ends move mode, and park needs a
    // side in hand to have something to store.
    s.Drag.take(DragSource::FileList);
    s.Drag.holdShift();
    ASSERT_TRUE(s.Drag.park());
    s.OperationDepth = 2;
    s.CurrentFolderPath = QStringLiteral("C:\\a");
    s.CurrentFolderPrefix = QStringLiteral("C:\\a\\");
    s.WindowsDir = QStringLiteral("C:\\WINDOWS");
    s.DefaultColorMain = 0x00C0C0C0;
    s.LauncherResident = true;
    s.PasswordBuffer = QStringLiteral("x");

    s.reset();

    EXPECT_EQ(s.ListAttrMask, 39);
    EXPECT_EQ(s.ListPattern, QStringLiteral("*.*"));
    EXPECT_TRUE(s.TrashEnabled);
    EXPECT_TRUE(s.ReservedSetting);
    EXPECT_EQ(s.ScrollSpeed, 4);
    EXPECT_EQ(s.ShowLogo, 1);
    EXPECT_FALSE(s.Drag.MoveMode());
    EXPECT_FALSE(s.Drag.DragStocked());
    EXPECT_EQ(s.OperationDepth, 0);
    EXPECT_TRUE(s.CurrentFolderPath.isEmpty());
    EXPECT_TRUE(s.CurrentFolderPrefix.isEmpty());
    EXPECT_TRUE(s.WindowsDir.isEmpty());
    EXPECT_EQ(s.DefaultColorMain, 0);
    EXPECT_FALSE(s.LauncherResident);
    EXPECT_TRUE(s.PasswordBuffer.isEmpty());
}

}  // namespace
