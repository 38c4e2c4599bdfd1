#pragma once
// What the standard dialogs of both programs (tavo5 and the restore program
// joinback) share: the program's language, and Qt's own file dialog set up
// as the program shows it. A library of its own, linked by tavoui and by
// joinback, which links its own core: it links no core itself.
#include <QStringList>

class QFileDialog;

namespace ui {

// The Japanese locale, Qt's Japanese translations and the type words they
// lack; false when the translations are not installed (the dialogs' own
// words then stay in English). Once per process is enough.
bool installJapaneseLocale();

// Qt's own dialog, never the desktop's (the desktop's would show none of
// what follows); sizes and dates in the program's locale; the columns as
// wide as their contents; the mapped drives' folders (places: program
// paths; empty: every ready drive's root) in the side bar, as wide as the
// widest of them.
void prepareFileDialog(QFileDialog& dialog, const QStringList& places);

}  // namespace ui
