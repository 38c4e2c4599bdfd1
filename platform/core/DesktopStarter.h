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
    int start(const QString& program, const QStringList& args, const QString& workingFolder,
              int windowState) override;
    FoundProgram findExecutable(const QString& document) override;
    int openDocument(const QString& document, const QString& workingFolder, int windowState) override;

    // The Linux file a program argument names: a program path, a Linux
    // path, or a bare name searched on PATH. nullopt when there is none.
    static std::optional<std::string> locateProgram(const QString& program);
    // The file has an execute bit and is a regular file.
    static bool isRunnable(const std::string& native);
    // Runnable, and starts as a program does (ELF image or "#!" script).
    static bool isProgramFile(const std::string& native);

    // An entry that runs in a terminal, when GIO would find none for it:
    // GIO looks for its own list of terminals by name, and Debian's
    // x-terminal-emulator is not among them.
    struct TerminalCommand {
        std::string terminal;                   // x-terminal-emulator's Linux path
        std::optional<QStringList> arguments;   // "-e", the program, its arguments; nullopt: the files cannot go in
    };
    // nullopt when GIO starts the entry as it stands: not a terminal entry,
    // one of GIO's terminals on PATH, or no x-terminal-emulator either.
    static std::optional<TerminalCommand> terminalCommand(const DesktopEntry& entry, const QString& location,
                                                          const QStringList& files);
};

}  // namespace core
