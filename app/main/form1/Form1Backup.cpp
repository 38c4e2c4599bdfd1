// The backup button: shows the backup window, which lives from its first
// show until the program ends.
#include "app/main/form1/Form1.h"

#include "app/tools/backup/BackUpForm.h"

::BackUpForm& Form1::backUpWindow()
{
    if (!backUpForm_)
        backUpForm_ = std::make_unique<::BackUpForm>(state, *this, Form4, CpMvMsgForm);
    return *backUpForm_;
}

void Form1::BackUp_MouseUp(int, int, int, int)
{
    releaseToolButton(BackUp);
    backUpWindow().Show();
}
