/*
 * Sorts files into programs, desktop entries and documents, and turns a list entry with its
 * documents into a command. Paths come in as program paths and go through core::toNative wherever
 * the file itself must be looked at. Nothing is started here: launchFor only returns the program
 * and its arguments, and makeCurrent sets the folder separately.
 */
#include "LauncherPrograms.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/DesktopEntry.h"
#include "platform/core/DesktopStarter.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

namespace launcherprograms {

bool hasProgramName(const QString& name)
{
    // No dot is asked for, so a file named just "exe" counts too.
    const QString last = name.right(3).toUpper();
    return last == u"EXE" || last == u"COM" || last == u"BAT" || last == u"PIF";
}

bool isDesktopEntryName(const QString& name) { return name.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive); }

Kind kindOf(const QString& programPath)
{
    // Without a backslash lastIndexOf gives -1, and mid(0) keeps the whole text as the name.
    const QString name = programPath.mid(programPath.lastIndexOf(u'\\') + 1);
    if (isDesktopEntryName(name))
        return Kind::DesktopEntry;
    if (hasProgramName(name))
        return Kind::Program;
    // The file is examined only when its name settles nothing; a path that cannot be converted is
    // a document.
    const auto native = core::toNative(programPath);
    return native && core::DesktopStarter::isProgramFile(*native) ? Kind::Program : Kind::Document;
}

bool canStore(const QString& text) { return core::DataFileWriter::canHold(text); }

std::optional<Launch> launchFor(const LauncherEntry& e, const QStringList& documents)
{
    QStringList files;
    for (const QString& document : documents) {
        const auto shortPath = core::shortPathName(document);
        const auto native = shortPath ? core::toNative(*shortPath) : std::nullopt;
        // One document that cannot be converted gives up the whole launch, so none is silently
        // dropped.
        if (!native)
            return std::nullopt;
        files << QString::fromStdString(*native);
    }
    if (!isDesktopEntryName(e.file))
        return Launch{e.programPath(), files};
    const auto location = core::toNative(e.programPath());
    const auto desktop = location ? core::readDesktopEntry(*location) : std::nullopt;
    if (!desktop)
        return std::nullopt;
    auto args = core::DesktopStarter::entryCommand(*desktop, QString::fromStdString(*location), files);
    if (!args)
        return std::nullopt;
    const QString program = args->takeFirst();
    return Launch{program, *args};
}

bool makeCurrent(const QString& folder)
{
    core::CurrentFolder& current = core::currentFolder();
    // The order matters: the empty check guards at(0), and the folder is tried only after its
    // drive was accepted.
    return !folder.isEmpty() && current.changeDrive(folder.at(0)) && current.changeFolder(folder);
}

}  // namespace launcherprograms
