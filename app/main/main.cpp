// tavo5: the file manager. Sets up the platform (setUpProgram), then loads
// the main window, whose load handler does the rest of the start-up.
#include "app/state/AppState.h"
#include "app/main/ProgramSetUp.h"
#include "app/main/form1/Form1.h"

#include "platform/ui/Application.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    setUpProgram();

    // End: every window goes with the event loop. The start-up itself may
    // end the program (a broken settings file), before the loop runs.
    bool ended = false;
    ui::Application::setEndHandler([&ended] {
        ended = true;
        QCoreApplication::exit(0);
    });

    AppState state;
    Form1 mainWindow(state);
    mainWindow.Load();
    if (ended)
        return endProgram(0);
    if (!mainWindow.StartedHidden)
        mainWindow.Show();
    // The loop ends with the windows closed and the settings written; no
    // thread that a drive holds is waited for after it.
    return endProgram(app.exec());
}
