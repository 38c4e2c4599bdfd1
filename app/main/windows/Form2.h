#pragma once
// The splash window: a borderless logo shown while the main window starts.
#include "platform/ui/Form.h"

class Form2 : public ui::Form {
public:
    Form2();

    void Form_Load() override;

protected:
    void design() override;
};
