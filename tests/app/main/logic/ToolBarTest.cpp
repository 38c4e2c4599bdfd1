/*
 * Checks the toolbar's tables and its two small helpers, clockCaption and hintPlaceFor, against
 * literal values. Buttons and overlays are looked up by name through toolBarButton and
 * toolBarOverlay, which give nullptr for an unknown name, so a result is asserted before it is
 * dereferenced in the loops. Positions are in twips and are compared exactly, so moving a button
 * means changing the numbers here too.
 */
#include "app/main/logic/ClockText.h"
#include "app/main/logic/ToolBarButtons.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ClockTextTest, TwoDigitsEachWhileOn)
{
    // The last row carries 999 milliseconds: the caption cuts the fraction off, so 12:00:00.999
    // still reads 12:00:00.
    const struct {
        QTime time;
        const char* text;
    } cases[] = {
        {QTime(0, 0, 0), "00:00:00"},
        {QTime(9, 5, 3), "09:05:03"},
        {QTime(13, 45, 59), "13:45:59"},
        {QTime(23, 59, 59), "23:59:59"},
        {QTime(12, 0, 0, 999), "12:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clockCaption(true, c.time), QString::fromUtf8(c.text)) << c.text;
}

TEST(ClockTextTest, TimeWhileOff)
{
    EXPECT_EQ(clockCaption(false, QTime(13, 45, 59)), QStringLiteral("Time"));
}

TEST(ToolBarButtonsTest, ButtonsStandLeftToRightEveryFiveHundredTenTwips)
{
    const auto& buttons = toolBarButtons();
    ASSERT_EQ(buttons.size(), 12u);
    // Index 0 stands at 1470 and index 11, the last, at 1470 + 510 * 11 = 7080.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i].left, 1470 + 510 * int(i)) << buttons[i].name.toStdString();
}

TEST(ToolBarButtonsTest, HintsSoundsAndHidingAsThePatternSays)
{
    // Eleven of the twelve buttons; DragStock, the one without a pressed look, is checked after
    // the loop.
    const struct {
        const char* name;
        const char* hint;
        bool hides;
        const char* sound;
    } cases[] = {
        {"reformicon", "ﾘﾌｫｰﾑ", false, "\\kinou.wav"},  {"BackUp", "BackUp", true, "\\kinou.wav"},
        {"MyRancher", "ランチャー", false, "\\rancher.wav"}, {"Prece", "検索", true, "\\kinou.wav"},
        {"Ango", "暗号化", true, ""},                      {"objFileSeparate", "ﾌｧｲﾙ分割", true, ""},
        {"Castamize", "ｵﾌﾟｼｮﾝ", true, "\\kinou.wav"},     {"TrashBox", "削除", true, "\\kinou.wav"},
        {"SysInfo", "ｼｽﾃﾑ情報", true, "\\kinou.wav"},     {"Image12", "ヘルプ", false, "\\kinou.wav"},
        {"SystemEnd", "終了", true, "\\end.wav"},
    };
    for (const auto& c : cases) {
        const ToolBarButton* b = toolBarButton(QString::fromUtf8(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->hint, QString::fromUtf8(c.hint)) << c.name;
        EXPECT_EQ(b->hidesHint, c.hides) << c.name;
        EXPECT_EQ(b->soundCue, QString::fromUtf8(c.sound)) << c.name;
        EXPECT_FALSE(b->pressedLook.isEmpty()) << c.name;
    }
    EXPECT_TRUE(toolBarButton(u"DragStock")->pressedLook.isEmpty());
    EXPECT_EQ(toolBarButton(u"Nothing"), nullptr);
}

TEST(ToolBarButtonsTest, EveryOverlayCoversAButtonAndMostStandOnIt)
{
    // insert() reports false for a name already present, so a second overlay on one button fails;
    // the final size of 8 leaves four buttons without an overlay.
    std::set<QString> covered;
    for (const ToolBarOverlay& o : toolBarOverlays()) {
        const ToolBarButton* b = toolBarButton(o.covers);
        ASSERT_NE(b, nullptr) << o.name.toStdString();
        EXPECT_TRUE(covered.insert(o.covers).second) << o.covers.toStdString();
        // Only the encryption's overlay stands apart, 30 twips to the left.
        EXPECT_EQ(o.left, b->left - (o.covers == QStringLiteral("Ango") ? 30 : 0)) << o.name.toStdString();
    }
    EXPECT_EQ(covered.size(), 8u);
    EXPECT_EQ(toolBarOverlay(u"Image21"), nullptr);
}

// The window takes each button's handlers from its command: no two buttons share one.
TEST(ToolBarButtonsTest, EveryButtonHasACommandOfItsOwn)
{
    std::set<ToolCommand> commands;
    for (const ToolBarButton& b : toolBarButtons())
        EXPECT_TRUE(commands.insert(b.command).second) << b.name.toStdString();
    EXPECT_EQ(toolBarButton(u"Prece")->command, ToolCommand::Search);
    EXPECT_EQ(toolBarButton(u"TrashBox")->command, ToolCommand::Trash);
}

TEST(ToolBarButtonsTest, TheHintHangsUnderTheButton)
{
    // 5040 is the left edge of the button at index 7 (1470 + 510 * 7); its hint starts 320 twips
    // further left, at 4720.
    const HintPlace place = hintPlaceFor(5040);
    EXPECT_EQ(place.top, 640);
    EXPECT_EQ(place.left, 4720);
}

}  // namespace
