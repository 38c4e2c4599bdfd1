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

    // Loads Qt's own Japanese translations (qtbase_ja), so that standard
    // dialogs and buttons speak the program's language. False when they
    // are not installed (the dialogs then stay in English).
    static bool installJapaneseTranslations();
};

// A QApplication for tests (offscreen unless QT_QPA_PLATFORM says otherwise),
// made once and kept for the process.
QApplication& testApp();

}  // namespace ui
