/*
 * Turns a drive letter into a program and its argument, reading the environment and looking up the
 * drive on each call; it starts nothing itself.
 */
#include "app/fileops/names/FormatCommand.h"

#include "platform/core/DriveMap.h"

#include <QFile>
#include <cstdlib>

namespace names {

std::optional<FormatCommand> formatCommandFor(QChar driveLetter)
{
    const char* program = std::getenv("TAVO_FORMAT_COMMAND");
    // A variable set to nothing counts as not set.
    if (!program || !*program)
        return std::nullopt;
    const std::optional<core::Drive> drive = core::driveMap().find(driveLetter);
    if (!drive || drive->folder.empty())
        return std::nullopt;
    FormatCommand command;
    command.program = QFile::decodeName(program);
    command.args << QFile::decodeName(QByteArray::fromStdString(drive->folder));
    return command;
}

}  // namespace names
