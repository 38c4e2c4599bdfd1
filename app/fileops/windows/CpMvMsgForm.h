#pragma once
// The overwrite question: shown modal by the copy engines' asker when a
// file is about to be copied onto an existing one. The asker fills the six
// value labels; each button leaves its OverwriteAnswerCode in the window's
// OverwriteAnswer, for the asker that opened it, and hides the window (the
// labels stay until the next caller fills them). Closing the window with
// its close box answers "cancel all": an engine must never act on whatever
// answer an earlier question left behind. What the answer means for the
// operation (skip all, cancel) the operation's context keeps.
#include "app/fileops/engine/OverwriteAnswerCode.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"

#include <utility>
#include <vector>

class CpMvMsgForm : public ui::Form {
public:
    CpMvMsgForm();

    ui::Label Label1{this, "Label1", QStringLiteral("コピー元")};
    ui::Label Label2{this, "Label2", QStringLiteral("ファイル名")};
    ui::Label objBaseFileName{this, "objBaseFileName"};
    ui::Label Label3{this, "Label3", QStringLiteral("日　付")};
    ui::Label objBaseFileDate{this, "objBaseFileDate"};
    ui::Label Label4{this, "Label4", QStringLiteral("サイズ")};
    ui::Label objBaseFileSize{this, "objBaseFileSize"};
    ui::PictureBox Picture1{this, "Picture1"};
    ui::Label Label8{&Picture1, "Label8", QStringLiteral("こちらにコピーします")};
    ui::Label Label5{this, "Label5", QStringLiteral("コピー先")};
    ui::Label Label6{this, "Label6", QStringLiteral("ファイル名")};
    ui::Label objDestFileName{this, "objDestFileName"};
    ui::Label Label7{this, "Label7", QStringLiteral("日　付")};
    ui::Label objDestFileDate{this, "objDestFileDate"};
    ui::Label Label9{this, "Label9", QStringLiteral("サイズ")};
    ui::Label objDestFileSize{this, "objDestFileSize"};
    ui::Label Label10{this, "Label10", QStringLiteral("選択されたファイルの処理法：")};
    ui::CommandButton objOverWrite{this, "objOverWrite", QStringLiteral("上書きする")};
    ui::CommandButton objAllOverWrite{this, "objAllOverWrite", QStringLiteral("全て上書きする")};
    ui::CommandButton objNotOverWirte{this, "objNotOverWirte", QStringLiteral("上書きしない")};
    ui::CommandButton objAllNotOverWrite{this, "objAllNotOverWrite", QStringLiteral("全て上書きしない")};
    ui::CommandButton objCancel{this, "objCancel", QStringLiteral("コピー処理を 全て中止")};

    void objOverWrite_Click();
    void objNotOverWirte_Click();
    void objAllOverWrite_Click();
    void objAllNotOverWrite_Click();
    void objCancel_Click();
    void Form_QueryUnload(bool& cancel, int unloadMode) override;

    // After the names are filled: both paths show whole, each name row as
    // tall as its path needs; the rows and buttons below move down and the
    // window grows with them. A window that would stand taller than the
    // screen gets wider name rows instead; it stays on the screen.
    void fitNames();

    // The answer to the question in hand.
    OverwriteAnswerCode OverwriteAnswer = AnswerNone;

protected:
    void design() override;

private:
    void answer(OverwriteAnswerCode code);
    // Lays the window out with name rows extraWidth twips wider than
    // designed; returns the client height.
    int layOutNames(int extraWidth);

    // The controls below the source name row, at their designed tops.
    std::vector<std::pair<ui::Control*, int>> below_;
};
