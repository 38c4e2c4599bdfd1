#pragma once
// The password window. The caller chooses the mode through PasswordBuffer
// before the modal show (empty: the password is typed twice; any other
// text: once) and reads the password back from it afterwards (empty: the
// user gave up). The window unloads itself when it ends, so every show
// starts from Form_Load.
#include "app/state/AppState.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

class Form5 : public ui::Form {
public:
    explicit Form5(AppState& state);

    ui::TextBox PassWordText{this, "PassWordText"};
    ui::Label Label1{this, "Label1", QStringLiteral("最大８文字までです．日本語は使えません半角英数字で入力")};
    ui::CommandButton PswOk{this, "PswOk", QStringLiteral("確　　　定")};

    void Form_Load() override;
    // The close box gives up, in both modes.
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void PswOk_Click();

    // Window variables, fresh at every load.
    QString FirstEntry;
    QString ModeText;
    bool AwaitingFirstEntry = true;

protected:
    void design() override;

private:
    // Empties the entry and puts the focus back into it.
    void takeEntryAgain();
    void closeWith(const QString& password);

    AppState& state;
};
