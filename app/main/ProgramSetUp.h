#pragma once
// The platform's set-up before the main window loads: drives, program
// folder, Windows directory, shipped files, recent documents, dialogs. The
// program runs it once, after its QApplication exists; so does the timing
// program that starts the main window as the program does.
//
// A dialog service installed before the call is kept (the timing program
// answers the start-up's questions itself); otherwise the desktop's own.
void setUpProgram();
