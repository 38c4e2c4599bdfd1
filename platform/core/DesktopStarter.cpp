// GIO before Qt: its headers use "signals" as a name, which Qt defines away.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "DesktopStarter.h"

#include <cstring>
#include <fstream>

#include "CurrentFolder.h"
#include "ProgramPath.h"

#include <QProcess>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

template <typename T>
struct GObjectPtr {
    T* p = nullptr;
    ~GObjectPtr()
    {
        if (p)
            g_object_unref(p);
    }
};

struct GFree {
    char* p = nullptr;
    ~GFree() { g_free(p); }
};

std::optional<std::string> workingFolderNative(const QString& workingFolder)
{
    const QString folder = workingFolder.isEmpty() ? currentFolder().folder() : workingFolder;
    auto native = toNative(folder);
    struct stat st;
    if (!native || ::stat(native->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return native;
}

// Where the document names a file: a program path or a Linux path.
std::optional<std::string> documentNative(const QString& document)
{
    if (!driveLetterOf(document).isNull())
        return toNative(document);
    if (document.startsWith(u'/'))
        return document.toStdString();
    return std::nullopt;
}

QString shownPath(const std::string& native) { return toProgramPath(native).value_or(QString::fromStdString(native)); }

}  // namespace

std::optional<std::string> DesktopStarter::locateProgram(const QString& program)
{
    if (!driveLetterOf(program).isNull())
        return toNative(program);
    if (program.startsWith(u'/'))
        return program.toStdString();
    if (program.isEmpty() || program.contains(u'/') || program.contains(u'\\'))
        return std::nullopt;
    GFree found{g_find_program_in_path(program.toUtf8().constData())};
    if (!found.p)
        return std::nullopt;
    return std::string(found.p);
}

bool DesktopStarter::isRunnable(const std::string& native)
{
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

int DesktopStarter::start(const QString& program, const QStringList& args, const QString& workingFolder,
                          int /*windowState*/)
{
    const auto native = locateProgram(program);
    if (!native)
        return StartFileNotFound;
    struct stat st;
    if (::stat(native->c_str(), &st) != 0)
        return StartFileNotFound;
    if (!isRunnable(*native))
        return StartAccessDenied;
    const auto folder = workingFolderNative(workingFolder);
    if (!folder)
        return StartPathNotFound;
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(*native), args, QString::fromStdString(*folder), &pid))
        return StartAccessDenied;
    return StartOk;
}

// A document on a FAT or NTFS stick carries the execute bit like every file
// there; only a file that starts as a program does (an ELF image or a "#!"
// script) is one.
bool DesktopStarter::isProgramFile(const std::string& native)
{
    if (!isRunnable(native))
        return false;
    char head[4] = {};
    std::ifstream in(native, std::ios::binary);
    in.read(head, sizeof head);
    const std::streamsize n = in.gcount();
    return (n >= 4
            && std::memcmp(head,
                           "\x7f"
                           "ELF",
                           4)
                   == 0)
           || (n >= 2 && head[0] == '#' && head[1] == '!');
}

std::optional<DesktopStarter::Terminal> DesktopStarter::findTerminal()
{
    // Debian policy keeps the arguments after x-terminal-emulator's -e as
    // they are. Then the terminals GLib 2.74 tries, in its order, with the
    // flag each takes the rest of its arguments after; not tilix, whose -e
    // joins them into one text, nor a -e that takes one text and splits it
    // (gnome-terminal's).
    static const struct {
        const char* name;
        const char* flag;
    } terminals[] = {{"x-terminal-emulator", "-e"},
                     {"gnome-terminal", "--"},
                     {"mate-terminal", "-x"},
                     {"xfce4-terminal", "-x"},
                     {"konsole", "-e"},
                     {"nxterm", "-e"},
                     {"color-xterm", "-e"},
                     {"rxvt", "-e"},
                     {"dtterm", "-e"},
                     {"xterm", "-e"}};
    for (const auto& t : terminals) {
        const GFree found{g_find_program_in_path(t.name)};
        if (found.p)
            return Terminal{found.p, QString::fromLatin1(t.flag)};
    }
    return std::nullopt;
}

std::optional<QStringList> DesktopStarter::entryCommand(const DesktopEntry& entry, const QString& location,
                                                        const QStringList& files)
{
    std::optional<QStringList> command = execArguments(entry.exec, files, entry, location);
    if (!command || !entry.terminal)
        return command;
    const auto terminal = findTerminal();
    // By its path: xterm runs a lone argument it cannot start through a
    // shell, and konsole splits one it does not find.
    const auto program = locateProgram(command->first());
    if (!terminal || !program || !isRunnable(*program))
        return std::nullopt;
    command->first() = QString::fromStdString(*program);
    command->prepend(terminal->flag);
    command->prepend(QString::fromStdString(terminal->program));
    return command;
}

FoundProgram DesktopStarter::findExecutable(const QString& document)
{
    FoundProgram found;
    const auto native = documentNative(document);
    struct stat st;
    if (!native || ::stat(native->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        found.code = StartFileNotFound;
        return found;
    }
    if (isProgramFile(*native)) {
        found.code = StartOk;
        found.program = shownPath(*native);
        return found;
    }
    gboolean uncertain = FALSE;
    GFree type{g_content_type_guess(native->c_str(), nullptr, 0, &uncertain)};
    GObjectPtr<GAppInfo> app{type.p ? g_app_info_get_default_for_type(type.p, FALSE) : nullptr};
    const char* exe = app.p ? g_app_info_get_executable(app.p) : nullptr;
    if (!exe) {
        found.code = StartNoAssociation;
        return found;
    }
    GFree path{g_find_program_in_path(exe)};
    found.code = StartOk;
    found.program = path.p ? shownPath(path.p) : QString::fromUtf8(exe);
    return found;
}

int DesktopStarter::openDocument(const QString& document, const QString& workingFolder, int windowState)
{
    const auto native = documentNative(document);
    struct stat st;
    if (!native || ::stat(native->c_str(), &st) != 0)
        return StartFileNotFound;
    if (S_ISREG(st.st_mode) && isProgramFile(*native))
        return start(document, {}, workingFolder, windowState);
    const auto folder = workingFolderNative(workingFolder);
    if (!folder)
        return StartPathNotFound;

    gboolean uncertain = FALSE;
    GFree type{g_content_type_guess(native->c_str(), nullptr, 0, &uncertain)};
    if (S_ISDIR(st.st_mode)) {
        g_free(type.p);
        type.p = g_strdup("inode/directory");
    }
    GObjectPtr<GAppInfo> app{type.p ? g_app_info_get_default_for_type(type.p, FALSE) : nullptr};
    if (!app.p)
        return StartNoAssociation;

    if (G_IS_DESKTOP_APP_INFO(app.p)) {
        const char* location = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app.p));
        const auto entry = location ? readDesktopEntry(location) : std::nullopt;
        if (entry && entry->terminal) {
            const auto command = entryCommand(*entry, QString::fromUtf8(location), {QString::fromStdString(*native)});
            if (!command)
                return StartAccessDenied;
            return start(command->first(), command->mid(1), workingFolder, windowState);
        }
    }

    // The desktop entry's own command line; its field codes take the
    // document, and the child starts in the working folder.
    GObjectPtr<GFile> file{g_file_new_for_path(native->c_str())};
    GList uris{};
    GFree uri{g_file_get_uri(file.p)};
    uris.data = uri.p;
    GError* error = nullptr;
    gboolean ok;
    if (G_IS_DESKTOP_APP_INFO(app.p)) {
        ok = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(app.p), &uris, nullptr, G_SPAWN_SEARCH_PATH,
            [](gpointer dir) { [[maybe_unused]] int r = ::chdir(static_cast<const char*>(dir)); },
            const_cast<char*>(folder->c_str()), nullptr, nullptr, &error);
    } else {
        ok = g_app_info_launch_uris(app.p, &uris, nullptr, &error);
    }
    if (error)
        g_error_free(error);
    return ok ? StartOk : StartAccessDenied;
}

}  // namespace core
