#pragma once
// The tool bar's buttons and overlays as data: where each button stands,
// what it does, its pressed look, its hint, whether its release hides the
// hint box and which sound cue the release plays. The main window wires
// each button and overlay from these; tests check them against it.
#include <QString>
#include <QStringView>
#include <vector>

// What a button is for; the window maps each to its handlers.
enum class ToolCommand {
    Reform,
    BackUp,
    Launcher,
    DragStock,
    Search,
    Encrypt,
    Split,
    Options,
    Trash,
    SysInfo,
    Help,
    Exit
};

struct ToolBarButton {
    QString name;                               // the button image, "BackUp"
    ToolCommand command = ToolCommand::Reform;  // what it is for
    int left = 0;                               // twips inside the tool bar
    QString pressedLook;                        // the image beneath it; empty for none
    QString hint;                               // the hint box's text
    bool hidesHint = true;                      // the release hides the hint box
    QString soundCue;                           // played on release ("\kinou.wav"); empty for none
};

struct ToolBarOverlay {
    QString name;  // "Image17"
    int left = 0;
    QString covers;  // the button it passes its clicks to
};

// Left to right.
const std::vector<ToolBarButton>& toolBarButtons();
const std::vector<ToolBarOverlay>& toolBarOverlays();
// nullptr when there is none of that name.
const ToolBarButton* toolBarButton(QStringView name);
const ToolBarOverlay* toolBarOverlay(QStringView name);

// Where the hint box hangs under a button: 115 twips below the tool bar,
// roughly centred under the button (whatever the left of an overlay).
struct HintPlace {
    int top = 0;
    int left = 0;
};
HintPlace hintPlaceFor(int buttonLeft);
