#pragma once
// The format command of a removable drive: the program named by
// TAVO_FORMAT_COMMAND (a path or a name on PATH, taken whole, never split at
// blanks), with the drive's Linux folder as its one argument.
#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace names {

struct FormatCommand {
    QString program;
    QStringList args;
};

// nullopt without the variable or without a mapped drive of that letter.
std::optional<FormatCommand> formatCommandFor(QChar driveLetter);

}  // namespace names
