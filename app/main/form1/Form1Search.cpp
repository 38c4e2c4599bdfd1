// The search button: shows the search window, which lives from its first
// show until the program ends.
#include "app/main/form1/Form1.h"

#include "app/tools/search/SarchForm.h"

#include "platform/ui/DialogService.h"

::SarchForm& Form1::searchWindow()
{
    if (!sarchForm_)
        sarchForm_ = std::make_unique<::SarchForm>(state, *this, Form4);
    return *sarchForm_;
}

void Form1::Prece_MouseUp(int, int, int, int)
{
    releaseToolButton(Prece);
    ::SarchForm& window = searchWindow();
    window.Show();
    window.ZOrder(0);
    ui::DoEvents();
}
