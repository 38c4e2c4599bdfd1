/*
 * Creates shortcuts as desktop entry files, which start a program directly or open any other file
 * through xdg-open. createShellLink finds the folder and passes it to createShortcut, which checks
 * the names, has the text built on the target's drive's lane and then writes the file. Text for
 * the Exec line is quoted as an argument first and escaped as a value second. An empty folder
 * string means failure throughout, so callers test for it before adding a name.
 */
#include "app/fileops/names/Shortcuts.h"

#include "platform/core/DesktopStarter.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DriveWait.h"

#include <QFile>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace names {

namespace {

// Where a desktop shows its icons to be started: such files need the
// execute bit there.
constexpr int DesktopFileMode = 0755;
constexpr int MenuFileMode = 0644;

std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromNative(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// A string value of a desktop entry: the escapes of the format.
QString escapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        default: out += c;
        }
    }
    // A value may not begin with a blank that the reader would drop.
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("\\s"));
    return out;
}

// The MIME lookup may read the file's content, so this belongs on the target's drive's lane, where
// createShortcut has it run.
QString iconNameFor(const std::string& targetNative, bool isProgram)
{
    if (isProgram)
        return QStringLiteral("application-x-executable");
    const QString icon = QMimeDatabase().mimeTypeForFile(fromNative(targetNative)).iconName();
    return icon.isEmpty() ? QStringLiteral("text-x-generic") : icon;
}

// "/a/b" gives "/a" and "/b" gives "/"; a path without a slash gives an empty string.
std::string parentFolder(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// Looks up the folder and makes sure it exists. The result is empty for an unknown folder number,
// a location that is not absolute, or a folder that cannot be made.
std::string specialFolderPath(int folder)
{
    QString path;
    switch (folder) {
    case DesktopFolder:
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case ProgramsFolder:
        path = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        break;
    case StartupFolder: {
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // Without this test an empty config location would become "/autostart", which passes the
        // check for an absolute path below.
        if (!config.isEmpty())
            path = config + QStringLiteral("/autostart");
        break;
    }
    default:
        break;
    }
    if (path.isEmpty() || !path.startsWith(u'/'))
        return std::string();
    const std::string folderPath = native(path);
    if (!core::createFolderTree(folderPath))
        return std::string();
    return folderPath;
}

QString shortcutName(const QString& fileName) { return fileName + QStringLiteral("へのｼｮｰﾄｶｯﾄ"); }

std::string shortcutFilePath(const std::string& folder, const QString& linkName)
{
    // The name is joined as it stands, so it must have been checked before; createShortcut does
    // this with isAcceptableName.
    return folder + '/' + native(linkName) + ".desktop";
}

QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes as well, or it would vanish from the command line.
    bool quoted = argument.isEmpty();
    for (const QChar c : argument)
        quoted = quoted || reserved.contains(c);
    QString out;
    for (const QChar c : argument) {
        // A single percent sign starts a field code in an Exec line, so it is doubled whether or
        // not the argument is quoted: "/a/50% b" becomes "/a/50%% b" inside quotes.
        if (c == u'%')
            out += QStringLiteral("%%");
        else if (quoted && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\', out += c;
        else
            out += c;
    }
    return quoted ? u'"' + out + u'"' : out;
}

QString desktopEntryText(const QString& linkName, const std::string& targetNative, bool isProgram)
{
    const QString target = fromNative(targetNative);
    QString exec = quoteExecArgument(target);
    // The prefix is added after quoting, so that its blank still separates the command from its
    // argument.
    if (!isProgram)
        exec = QStringLiteral("xdg-open ") + exec;
    QString text;
    text += QStringLiteral("[Desktop Entry]\n");
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + escapeValue(linkName) + u'\n';
    // The second layer doubles the backslashes of the first: a dollar sign quoted as "\$" is
    // written as "\\$", and a reader undoes the value escapes before the quoting.
    text += QStringLiteral("Exec=") + escapeValue(exec) + u'\n';
    text += QStringLiteral("Path=") + escapeValue(fromNative(parentFolder(targetNative))) + u'\n';
    text += QStringLiteral("Icon=") + escapeValue(iconNameFor(targetNative, isProgram)) + u'\n';
    text += QStringLiteral("Terminal=false\n");
    return text;
}

bool createShortcut(const std::string& folder, const QString& linkName, const QString& targetPath, bool onDesktop)
{
    // These checks come before the drive is asked, and keep a link name with a separator from
    // leading out of the folder.
    if (folder.empty() || !core::isAcceptableName(linkName))
        return false;
    const auto target = core::toNative(targetPath);
    if (!target)
        return false;
    // What the shortcut says comes from its target (whether it is there, runs,
    // its kind): read on the target's drive's lane. A drive not ready is
    // told as a missing target.
    const auto text = ui::askPathsDriveAndWait<std::optional<QString>>(
                          targetPath,
                          [linkName, targetPath, native = *target]() -> std::optional<QString> {
                              if (!core::exists(targetPath))
                                  return std::nullopt;
                              return desktopEntryText(linkName, native, core::DesktopStarter::isProgramFile(native));
                          })
                          .value_or(std::nullopt);
    // Two cases arrive here as one: the inner optional is empty when the target does not exist,
    // the outer when the drive gave no answer.
    if (!text)
        return false;
    const int mode = onDesktop ? DesktopFileMode : MenuFileMode;
    // The content is written as UTF-8, which the desktop entry format requires, while the file's
    // path is in the file system's encoding.
    return core::createFileNative(shortcutFilePath(folder, linkName), text->toUtf8().toStdString(), mode);
}

bool createProgramGroup(const QString& group)
{
    const std::string programs = specialFolderPath(ProgramsFolder);
    // The group name is appended to the path as one folder, so a name with a separator is refused.
    if (programs.empty() || !core::isAcceptableName(group))
        return false;
    return core::createFolderTree(programs + '/' + native(group));
}

bool createShellLink(const QString& group, const QString& linkName, const QString& targetPath)
{
    std::string folder = specialFolderPath(ProgramsFolder);
    if (folder.empty())
        return false;
    // An empty group puts the link directly into the programs folder. A named group is only added
    // to the path here; createProgramGroup is what makes its folder.
    if (!group.isEmpty()) {
        if (!core::isAcceptableName(group))
            return false;
        folder += '/' + native(group);
    }
    return createShortcut(folder, linkName, targetPath);
}

}  // namespace names
