#pragma once
// The progress window of every long operation. It never blocks: the
// operation shows it modeless, writes the item in hand into FileCpMvName,
// yields, and polls CancelRequested, which DedEnd sets. The operation
// unloads it when it ends, so the next one starts again from "操作中".
#include "app/state/AppState.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

class Form4 : public ui::Form {
public:
    explicit Form4(AppState& state);

    ui::Label Label1{this, "Label1", QStringLiteral("処理中のファイル：　")};
    ui::Label FileCpMvName{this, "FileCpMvName"};
    ui::CommandButton DedEnd{this, "DedEnd", QStringLiteral("取り消し")};

    // Asks before cancelling; the operation notices the flags at its next check.
    void DedEnd_Click();

    // The place most operations show the window at: about the middle of the screen.
    void moveToCentre();

protected:
    void design() override;

private:
    AppState& state;
};
