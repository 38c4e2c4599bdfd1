#pragma once
// The platform's set-up before the main window loads: drives, program
// folder, Windows directory, shipped files, recent documents, dialogs. The
// program runs it once, after its QApplication exists; so does the timing
// program that starts the main window as the program does.
//
// A dialog service installed before the call is kept (the timing program
// answers the start-up's questions itself); otherwise the desktop's own.
void setUpProgram();

// Whether a thread of the program that works on a drive is still running:
// a search's, a long operation's, a drive lane's. Once the event loop has
// ended, any such thread is one that a drive holds in a request.
bool driveThreadsRunning();

// The program's end once its event loop has ended: the windows are closed
// and the settings written. A thread that a drive holds is never waited
// for: while one runs, the process ends here and now (its standard streams
// flushed), without the teardown of the windows and the statics, which
// could wait for that thread or be reached by it when its drive answers.
// Otherwise it returns code and the teardown runs, and should the teardown
// take longer than a moment, the process ends all the same: the program
// calls exit within 2 s of the end of its loop whatever it meets. (The
// kernel may keep a process listed while one of its threads waits in a
// request to a drive that does not answer.)
int endProgram(int code);
