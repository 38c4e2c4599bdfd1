#pragma once
// The program as a whole: its title, the End statement, and start-up of the
// desktop services (dialogs) for the running program or of a headless
// application object for tests.
#include <QString>
#include <functional>

class QApplication;

namespace ui {

class Application {
public:
    // The title of message boxes that name none ("Tavoファイル管理").
    static QString title();
    static void setTitle(const QString& title);

    // What End does; by default it quits the event loop. The program's main
    // window installs its own (unload windows, write nothing, quit).
    static void setEndHandler(std::function<void()> handler);
    static void End();

    // Installs QtDialogService when no dialog service is installed.
    static void installDesktopServices();

    // Makes Japanese the program's locale (the sizes and dates of the
    // standard dialogs) and loads Qt's own Japanese translations
    // (qtbase_ja) with the few words of the file dialogs they lack, so that
    // standard dialogs and buttons speak the program's language. False when
    // the translations are not installed (the dialogs' texts then stay in
    // English).
    static bool installJapaneseLocale();
};

// A QApplication for tests (offscreen unless QT_QPA_PLATFORM says otherwise),
// made once and kept for the process.
QApplication& testApp();

}  // namespace ui
