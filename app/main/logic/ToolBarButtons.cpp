/*
 * Holds the tool bar as two fixed tables and looks their rows up by name. Both tables are built on
 * the first call and kept until the program ends, so the references and pointers handed out stay
 * valid. An overlay row leads to its button through covers, which has to match a button's name
 * exactly.
 */
#include "app/main/logic/ToolBarButtons.h"

namespace {

const QString Kinou = QStringLiteral("\\kinou.wav");

}  // namespace

const std::vector<ToolBarButton>& toolBarButtons()
{
    // Each button stands 510 twips to the right of the one before, from 1470 to 7080, so a button
    // put in between moves all that follow it.
    static const std::vector<ToolBarButton> buttons = {
        {QStringLiteral("reformicon"), ToolCommand::Reform, 1470, QStringLiteral("Image25"), QStringLiteral("ﾘﾌｫｰﾑ"),
         false, Kinou},
        {QStringLiteral("BackUp"), ToolCommand::BackUp, 1980, QStringLiteral("BackUpDown"), QStringLiteral("BackUp"),
         true, Kinou},
        {QStringLiteral("MyRancher"), ToolCommand::Launcher, 2490, QStringLiteral("Image11"),
         QStringLiteral("ランチャー"), false, QStringLiteral("\\rancher.wav")},
        // The drag stock parks drags; it has no pressed look and no sound of its own.
        {QStringLiteral("DragStock"), ToolCommand::DragStock, 3000, QString(), QStringLiteral("ﾄﾞﾛｯﾌﾟ待"), true,
         QString()},
        {QStringLiteral("Prece"), ToolCommand::Search, 3510, QStringLiteral("Image9"), QStringLiteral("検索"), true,
         Kinou},
        // The encryption and the split play their cue when they start, not on release.
        {QStringLiteral("Ango"), ToolCommand::Encrypt, 4020, QStringLiteral("Image4"), QStringLiteral("暗号化"), true,
         QString()},
        {QStringLiteral("objFileSeparate"), ToolCommand::Split, 4530, QStringLiteral("Image8"),
         QStringLiteral("ﾌｧｲﾙ分割"), true, QString()},
        {QStringLiteral("Castamize"), ToolCommand::Options, 5040, QStringLiteral("Image7"), QStringLiteral("ｵﾌﾟｼｮﾝ"),
         true, Kinou},
        {QStringLiteral("TrashBox"), ToolCommand::Trash, 5550, QStringLiteral("Image5"), QStringLiteral("削除"), true,
         Kinou},
        {QStringLiteral("SysInfo"), ToolCommand::SysInfo, 6060, QStringLiteral("Image6"), QStringLiteral("ｼｽﾃﾑ情報"),
         true, Kinou},
        {QStringLiteral("Image12"), ToolCommand::Help, 6570, QStringLiteral("Image3"), QStringLiteral("ヘルプ"), false,
         Kinou},
        {QStringLiteral("SystemEnd"), ToolCommand::Exit, 7080, QStringLiteral("Image10"), QStringLiteral("終了"), true,
         QStringLiteral("\\end.wav")},
    };
    return buttons;
}

const std::vector<ToolBarOverlay>& toolBarOverlays()
{
    // An overlay's own left need not be its button's: Image16 stands at 3990, the button Ango at
    // 4020. Code that needs the button's place has to go through covers.
    static const std::vector<ToolBarOverlay> overlays = {
        {QStringLiteral("Image16"), 3990, QStringLiteral("Ango")},
        {QStringLiteral("Image17"), 5040, QStringLiteral("Castamize")},
        {QStringLiteral("Image18"), 5550, QStringLiteral("TrashBox")},
        {QStringLiteral("Image19"), 4530, QStringLiteral("objFileSeparate")},
        {QStringLiteral("Image20"), 6060, QStringLiteral("SysInfo")},
        {QStringLiteral("Image22"), 3510, QStringLiteral("Prece")},
        {QStringLiteral("Image23"), 2490, QStringLiteral("MyRancher")},
        {QStringLiteral("Image24"), 1980, QStringLiteral("BackUp")},
    };
    return overlays;
}

const ToolBarButton* toolBarButton(QStringView name)
{
    // The comparison is case-sensitive: "BackUp" finds its row, "backup" finds none.
    for (const ToolBarButton& b : toolBarButtons())
        if (b.name == name)
            return &b;
    return nullptr;
}

const ToolBarOverlay* toolBarOverlay(QStringView name)
{
    for (const ToolBarOverlay& o : toolBarOverlays())
        if (o.name == name)
            return &o;
    return nullptr;
}

// The top is the same for each button and only the left follows it: a button at 1980 gives {640,
// 1660}. A left below 320 would give a negative place; the leftmost button, at 1470, gives 1150.
HintPlace hintPlaceFor(int buttonLeft) { return {640, buttonLeft - 320}; }
