// GIO before Qt: its headers use "signals" as a name, which Qt defines away.
#include <glib.h>

#include "DesktopEntry.h"

#include <QUrl>

#include <sys/stat.h>

namespace core {

namespace {

QString keyText(GKeyFile* file, const char* key, bool localized)
{
    GError* error = nullptr;
    char* value = localized ? g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP, key, nullptr, &error)
                            : g_key_file_get_string(file, G_KEY_FILE_DESKTOP_GROUP, key, &error);
    if (error) g_error_free(error);
    const QString text = value ? QString::fromUtf8(value) : QString();
    g_free(value);
    return text;
}

bool keyFlag(GKeyFile* file, const char* key)
{
    GError* error = nullptr;
    const gboolean value = g_key_file_get_boolean(file, G_KEY_FILE_DESKTOP_GROUP, key, &error);
    if (error) {
        g_error_free(error);
        return false;
    }
    return value;
}

// An entry is a few kilobytes; a file near this is none.
constexpr off_t MaxEntryBytes = 1024 * 1024;

QString fileUri(const QString& file) { return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded); }

}  // namespace

std::optional<DesktopEntry> readDesktopEntry(const std::string& native)
{
    // A FIFO of that name would never end the read.
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MaxEntryBytes)
        return std::nullopt;
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    const bool loaded = g_key_file_load_from_file(file, native.c_str(), G_KEY_FILE_NONE, &error);
    if (error) g_error_free(error);
    std::optional<DesktopEntry> entry;
    if (loaded && g_key_file_has_group(file, G_KEY_FILE_DESKTOP_GROUP)) {
        entry = DesktopEntry{keyText(file, G_KEY_FILE_DESKTOP_KEY_NAME, true),
                             keyText(file, G_KEY_FILE_DESKTOP_KEY_EXEC, false),
                             keyText(file, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, false),
                             keyText(file, G_KEY_FILE_DESKTOP_KEY_ICON, true),
                             keyText(file, G_KEY_FILE_DESKTOP_KEY_TYPE, false),
                             keyFlag(file, G_KEY_FILE_DESKTOP_KEY_HIDDEN),
                             keyFlag(file, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY)};
    }
    g_key_file_free(file);
    return entry;
}

std::optional<QStringList> execArguments(const QString& exec, const QStringList& files, const DesktopEntry& entry,
                                         const QString& location)
{
    int argc = 0;
    char** argv = nullptr;
    GError* error = nullptr;
    const QByteArray line = exec.toUtf8();
    if (!g_shell_parse_argv(line.constData(), &argc, &argv, &error)) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    g_strfreev(argv);

    QStringList uris;
    for (const QString& f : files)
        uris << fileUri(f);

    QStringList out;
    for (int w = 0; w < words.size(); ++w) {
        const QString& word = words[w];
        // Codes that stand alone as an argument expand to several, or none.
        if (word == u"%F" || word == u"%U") {
            out << (word == u"%F" ? files : uris);
            continue;
        }
        if (word == u"%i") {
            if (!entry.icon.isEmpty()) out << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        if ((word == u"%f" || word == u"%u") && files.isEmpty())
            continue;
        QString expanded;
        bool coded = false;
        for (int i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                expanded += word[i];
                continue;
            }
            const QChar code = word[++i];
            coded = true;
            switch (code.unicode()) {
            case u'%': expanded += u'%'; break;
            case u'f': case u'F': if (!files.isEmpty()) expanded += files.first(); break;
            case u'u': case u'U': if (!uris.isEmpty()) expanded += uris.first(); break;
            case u'c': expanded += entry.name; break;
            case u'k': expanded += location; break;
            default: break;   // %d %D %n %N %v %m and unknown codes
            }
        }
        // A code that stood alone and gave nothing is no argument.
        if (!(coded && expanded.isEmpty()))
            out << expanded;
    }
    if (out.isEmpty() || out.first().isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace core
