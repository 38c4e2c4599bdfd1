#pragma once
// The real ProgramStarter: QProcess::startDetached with an explicit
// argument list and working folder, and GIO for the desktop's default
// application of a document's MIME type.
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
};

}  // namespace core
