#pragma once
// Starting programs and opening documents (Shell, ShellExecute,
// FindExecutable). Never through a shell: a program, an argument list and
// a working folder, so blanks in paths need no quoting.
#include "FsError.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace core {

// Window states as the program passes them (vbHide .. vbMinimizedNoFocus).
// The desktop decides how a new window shows; the state is passed on where
// it can be and recorded by the test double.
enum WindowState : int {
    WindowHide = 0,
    WindowNormalFocus = 1,
    WindowMinimizedFocus = 2,
    WindowMaximizedFocus = 3,
    WindowNormalNoFocus = 4,
    WindowMinimizedNoFocus = 6,
};

// Results in the Windows convention of FindExecutable and ShellExecute.
enum StartCode : int {
    StartFileNotFound = 2,
    StartPathNotFound = 3,
    StartAccessDenied = 5,
    StartNoAssociation = 31,
    StartOk = 42,   // anything above 32 means success
};

struct FoundProgram {
    int code = StartFileNotFound;   // > 32 found, 2 not found, 31 no association
    QString program;                // program path, or a Linux path outside every drive
};

class ProgramStarter {
public:
    virtual ~ProgramStarter();

    // Starts program (a program path "C:\x\y.exe", a Linux path, or a bare
    // command name looked up on PATH) with args, in workingFolder (a program
    // path; empty: the current folder of the layer). A program file must
    // carry the execute bit. Arguments go through as given. > 32 on success.
    virtual int start(const QString& program, const QStringList& args, const QString& workingFolder,
                      int windowState) = 0;
    // The program that opens document: the document itself when it is a
    // program (execute bit), else the desktop's default application for
    // its type.
    virtual FoundProgram findExecutable(const QString& document) = 0;
    // Opens document with its associated program (ShellExecute "open").
    virtual int openDocument(const QString& document, const QString& workingFolder, int windowState) = 0;
};

// The process-wide starter: the desktop one unless a test set another.
ProgramStarter& programStarter();
// Takes a starter for the process (nullptr: back to the desktop one).
void setProgramStarter(std::unique_ptr<ProgramStarter> starter);

}  // namespace core
