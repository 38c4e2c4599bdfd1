#pragma once
// The capacity window: shown modeless while a selection is measured, closed
// by the operation that showed it. Closing it, by code or by its close box,
// ends the main window's capacity-check mode.
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"

#include <functional>

class Form7 : public ui::Form {
public:
    // endCapacityCheckMode: what the Alt key's release does in the main window.
    explicit Form7(std::function<void()> endCapacityCheckMode);

    ui::PictureBox Picture1{this, "Picture1"};
    ui::Label Label1{&Picture1, "Label1", QStringLiteral("＊＊＊　容量確認中　＊＊＊")};

    void Form_Unload(bool& cancel) override;

protected:
    void design() override;

private:
    std::function<void()> endCapacityCheckMode;
};
