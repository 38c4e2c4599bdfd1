#pragma once
// The progress window of every long operation. It never blocks: the
// operation shows it modeless, writes the item in hand into FileCpMvName,
// yields, and polls its own CancelRequested, which DedEnd sets through the
// operation attached to the window. The operation unloads it when it ends,
// so the next one starts again from "操作中".
#include "app/fileops/engine/OperationContext.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

class Form4 : public ui::Form {
public:
    Form4();

    ui::Label Label1{this, "Label1", QStringLiteral("処理中のファイル：　")};
    ui::Label FileCpMvName{this, "FileCpMvName"};
    ui::CommandButton DedEnd{this, "DedEnd", QStringLiteral("取り消し")};

    // Asks before cancelling; the running operation waits while the question
    // is open and notices Yes at its next check.
    void DedEnd_Click();

    // The running operation that DedEnd reaches (none: the question changes
    // nothing); returns the one attached before.
    fileops::Cancellable* attach(fileops::Cancellable* operation);

    // The place most operations show the window at: about the middle of the screen.
    void moveToCentre();

protected:
    void design() override;

private:
    fileops::Cancellable* operation_ = nullptr;
};
