#pragma once
// The real ProgramStarter: QProcess::startDetached with an explicit
// argument list and working folder, and GIO for the desktop's default
// application of a document's MIME type.
#include "DesktopEntry.h"
#include "ProgramStarter.h"

#include <optional>
#include <string>

namespace core {

class DesktopStarter : public ProgramStarter {
public:
    int start(const QString& program, const QStringList& args, const QString& workingFolder, int windowState) override;
    FoundProgram findExecutable(const QString& document) override;
    int openDocument(const QString& document, const QString& workingFolder, int windowState) override;

    // The Linux file a program argument names: a program path, a Linux
    // path, or a bare name searched on PATH. nullopt when there is none.
    static std::optional<std::string> locateProgram(const QString& program);
    // The file has an execute bit and is a regular file.
    static bool isRunnable(const std::string& native);
    // Runnable, and starts as a program does (ELF image or "#!" script).
    static bool isProgramFile(const std::string& native);

    // The terminal window a program that needs one (Terminal=true) runs in:
    // the terminal's Linux path and its flag, after which every argument is
    // the program or one of its arguments, each kept whole.
    struct Terminal {
        std::string program;
        QString flag;
    };
    // Debian's x-terminal-emulator with -e, else the first on PATH of
    // GLib's terminals whose flag keeps the arguments whole; nullopt when
    // there is none.
    static std::optional<Terminal> findTerminal();
    // A desktop entry's program and arguments from its Exec line with the
    // files in its field codes (execArguments), no shell between. An entry
    // that runs in a terminal gets the terminal, its flag and the program
    // by its Linux path in front. nullopt when the line refuses the files,
    // or the entry needs a terminal and there is none or no such program.
    static std::optional<QStringList> entryCommand(const DesktopEntry& entry, const QString& location,
                                                   const QStringList& files);
};

}  // namespace core
