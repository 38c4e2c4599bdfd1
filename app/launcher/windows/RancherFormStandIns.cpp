// Stand-ins for what the launcher grid's branch builds (the entry dialog
// and its registration), so that the list view builds and is tested on its
// own. The grid's branch replaces this file.
#include "RancherForm.h"

void RancherForm::openRegistration(const QString& folder, const QString& file)
{
    registrationsAsked.push_back(folder + u'|' + file);
}
