// GIO before Qt: its headers use "signals" as a name, which Qt defines away.
#include <glib.h>

#include "DesktopEntry.h"

#include <QUrl>

#include <algorithm>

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

namespace {

// How a part of an Exec word was written.
enum class Quoting { None, Double, Single };

// Literal text, or one field code ("%f" gives 'f').
struct Piece {
    QString text;
    QChar code;
};

// A run of a word: the text between two quotes, or unquoted text.
struct Section {
    Quoting quoting = Quoting::None;
    QList<Piece> pieces;
};

using Word = QList<Section>;

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Splits an Exec line into words by the desktop-entry quoting rules, the
// shell's as GLib reads them: blanks part words; "..." keeps blanks, with
// \" \` \$ \\ escaped; '...' keeps everything; outside quotes a backslash
// takes the next character as it is. Field codes are kept apart, with
// where they stood. nullopt for an unbalanced quote or a trailing
// backslash.
std::optional<QList<Word>> splitExec(const QString& line)
{
    QList<Word> words;
    Word word;
    bool inWord = false;
    auto open = [&](Quoting q) {
        word.append(Section{q, {}});
        inWord = true;
    };
    auto put = [&](QChar c) {
        QList<Piece>& pieces = word.last().pieces;
        if (pieces.isEmpty() || !pieces.last().code.isNull())
            pieces.append(Piece{});
        pieces.last().text += c;
    };
    // A "%" at i: a code when a letter follows, "%%" a percent sign.
    auto percent = [&](qsizetype& i) {
        const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
        if (next == u'%' || (next.isLetter() && next.unicode() < 128)) {
            ++i;
            if (next == u'%')
                put(u'%');
            else
                word.last().pieces.append(Piece{QString(), next});
        } else {
            put(u'%');
        }
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (isBlank(c)) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == u'\'') {
            open(Quoting::Single);
            for (++i; i < line.size() && line[i] != u'\''; ++i)
                line[i] == u'%' ? percent(i) : put(line[i]);
            if (i >= line.size())
                return std::nullopt;
        } else if (c == u'"') {
            open(Quoting::Double);
            for (++i; i < line.size() && line[i] != u'"'; ++i) {
                const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
                if (line[i] == u'\\' && (next == u'"' || next == u'`' || next == u'$' || next == u'\\')) {
                    put(next);
                    ++i;
                } else if (line[i] == u'\\' && next == u'\n') {
                    ++i;
                } else {
                    line[i] == u'%' ? percent(i) : put(line[i]);
                }
            }
            if (i >= line.size())
                return std::nullopt;
        } else {
            if (!inWord || word.last().quoting != Quoting::None)
                open(Quoting::None);
            if (c == u'\\') {
                if (++i >= line.size())
                    return std::nullopt;
                if (line[i] != u'\n')
                    put(line[i]);
            } else if (c == u'%') {
                percent(i);
            } else {
                put(c);
            }
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

// Where a shell reading a command text stands: outside quotes, or inside
// '...' or "..." (the text before a field code decides how a value there
// is quoted).
struct ShellQuoting {
    enum State { Bare, InSingle, InDouble } state = Bare;
    bool escaped = false;

    void follow(const QString& text)
    {
        for (const QChar c : text) {
            if (escaped) {
                escaped = false;
            } else if (state == InSingle) {
                if (c == u'\'') state = Bare;
            } else if (c == u'\\') {
                escaped = true;
            } else if (c == u'"') {
                state = state == InDouble ? Bare : InDouble;
            } else if (c == u'\'' && state == Bare) {
                state = InSingle;
            }
        }
    }

    // The value as one word for the shell at this point.
    QString quote(const QString& value) const
    {
        if (state == InSingle)
            return QString(value).replace(u'\'', QStringLiteral("'\\''"));
        if (state == InDouble) {
            QString out;
            for (const QChar c : value) {
                if (c == u'\\' || c == u'"' || c == u'$' || c == u'`')
                    out += u'\\';
                out += c;
            }
            return out;
        }
        char* quoted = g_shell_quote(value.toUtf8().constData());
        const QString result = QString::fromUtf8(quoted);
        g_free(quoted);
        return result;
    }
};

struct Expansion {
    const QStringList& files;
    QStringList uris;
    const DesktopEntry& entry;
    const QString& location;

    // What a code gives inside a word; shell: the word is a command text,
    // and each value goes in quoted for the shell where the code stands.
    QString value(QChar code, const ShellQuoting* shell) const
    {
        auto one = [&](const QString& v) { return shell ? shell->quote(v) : v; };
        auto list = [&](const QStringList& values, bool all) {
            if (values.isEmpty())
                return QString();
            if (!all || !shell)
                return one(values.first());
            QStringList quoted;
            for (const QString& v : values)
                quoted << one(v);
            return quoted.join(u' ');
        };
        switch (code.unicode()) {
        case u'f': case u'F': return list(files, code == u'F');
        case u'u': case u'U': return list(uris, code == u'U');
        case u'c': return one(entry.name);
        case u'k': return one(location);
        default: return QString();   // %i inside a word, %d %D %n %N %v %m and unknown codes
        }
    }

    QStringList word(const Word& w) const
    {
        // A code alone, bare or in quotes of its own, is an argument of
        // its own, or several, or none.
        if (w.size() == 1 && w[0].pieces.size() == 1 && !w[0].pieces[0].code.isNull()) {
            const QChar code = w[0].pieces[0].code;
            if (code == u'F')
                return files;
            if (code == u'U')
                return uris;
            if (code == u'i')
                return entry.icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), entry.icon};
        }
        // Text with a blank in it, or a code among other quoted text, is a
        // command text for a shell ("sh -c \"script %f\""): a value in it is
        // quoted for that shell, so it stays one word and runs nothing.
        bool blank = false;
        for (const Section& s : w)
            for (const Piece& p : s.pieces)
                blank = blank || std::any_of(p.text.begin(), p.text.end(), isBlank);
        ShellQuoting shell;
        QString out;
        bool coded = false;
        for (const Section& s : w)
            for (const Piece& p : s.pieces) {
                if (p.code.isNull()) {
                    out += p.text;
                    shell.follow(p.text);
                    continue;
                }
                coded = true;
                const bool forShell = blank || (s.quoting != Quoting::None && s.pieces.size() > 1);
                out += value(p.code, forShell ? &shell : nullptr);
            }
        // A code that gave nothing is no argument; quotes of nothing are one.
        if (coded && out.isEmpty())
            return {};
        return {out};
    }
};

}  // namespace

std::optional<QStringList> execArguments(const QString& exec, const QStringList& files, const DesktopEntry& entry,
                                         const QString& location)
{
    const std::optional<QList<Word>> words = splitExec(exec);
    if (!words)
        return std::nullopt;
    Expansion expansion{files, {}, entry, location};
    for (const QString& f : files)
        expansion.uris << fileUri(f);
    QStringList out;
    for (const Word& w : *words)
        out << expansion.word(w);
    if (out.isEmpty() || out.first().isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace core
