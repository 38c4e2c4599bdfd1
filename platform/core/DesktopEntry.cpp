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
    if (error)
        g_error_free(error);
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
    if (error)
        g_error_free(error);
    std::optional<DesktopEntry> entry;
    if (loaded && g_key_file_has_group(file, G_KEY_FILE_DESKTOP_GROUP)) {
        entry = DesktopEntry{
            keyText(file, G_KEY_FILE_DESKTOP_KEY_NAME, true),      keyText(file, G_KEY_FILE_DESKTOP_KEY_EXEC, false),
            keyText(file, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, false), keyText(file, G_KEY_FILE_DESKTOP_KEY_ICON, true),
            keyText(file, G_KEY_FILE_DESKTOP_KEY_TYPE, false),     keyFlag(file, G_KEY_FILE_DESKTOP_KEY_HIDDEN),
            keyFlag(file, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY),      keyFlag(file, G_KEY_FILE_DESKTOP_KEY_TERMINAL)};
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

// A word's text with a stand-in for each field code: what the line itself
// says, before any value goes in.
QString wordText(const Word& w)
{
    QString text;
    for (const Section& s : w)
        for (const Piece& p : s.pieces)
            text += p.code.isNull() ? p.text : QString(QChar::ObjectReplacementCharacter);
    return text;
}

// A non-ASCII character that some shell takes as a blank or a separator
// (yash splits words at U+3000 under a UTF-8 locale).
bool isForeignBlank(QChar c)
{
    if (c.unicode() < 128)
        return false;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    const char16_t u = c.unicode();
    return u == 0x0085 || u == 0x180E || (u >= 0x200B && u <= 0x200D) || u == 0x2060 || u == 0xFEFF;
}

// A program's file name that is a shell: every name ending in "sh" (ssh
// too), rc, es and fish, also with a version or "-static" after it
// (ksh93, bash-5.2, mksh-static).
bool isShell(QString program)
{
    for (bool chopped = true; chopped;) {
        chopped = false;
        while (!program.isEmpty() && (program.back().isDigit() || program.back() == u'.' || program.back() == u'-')) {
            program.chop(1);
            chopped = true;
        }
        if (program.endsWith(QStringLiteral("-static"))) {
            program.chop(7);
            chopped = true;
        }
    }
    return program.endsWith(QStringLiteral("sh")) || program == u"rc" || program == u"es" || program == u"fish";
}

bool isOption(const QString& text) { return text.size() > 1 && (text.front() == u'-' || text.front() == u'+'); }

// fish's --command, also shortened as its option parser allows, with
// the text after it or after "=".
bool isCommandOption(const QString& option)
{
    const QString name = option.mid(2).section(u'=', 0, 0);
    return !name.isEmpty() && QStringLiteral("command").startsWith(name);
}

// The shell at `shell` takes a command text after -c (also in a cluster
// such as -ec or -lc, before or after other options) or --command, or in
// --command=text: every word from its first option through that text is
// read by the shell. An option's own argument (-o name, --rcfile file) is
// never taken for the text; where it is unclear, the reach ends later,
// never earlier.
void markShellScript(const QStringList& texts, qsizetype shell, QList<bool>& read)
{
    bool command = false;
    qsizetype end = -1;
    for (qsizetype j = shell + 1; j < texts.size() && end < 0; ++j) {
        const QString& t = texts[j];
        if (t == u"--" || t == u"-") {
            if (command)
                end = j + 1;
        } else if (!isOption(t)) {
            if (command)
                end = j;
        } else if (t.startsWith(u"--") && isCommandOption(t)) {
            command = true;
            if (t.contains(u'='))
                end = j;
        } else if (t.startsWith(u"--")) {
            if (command)
                ++j;
        } else {
            command = command || t.contains(u'c');
            if (command)
                j += t.count(u'o') + t.count(u'O');
        }
    }
    if (!command)
        return;
    if (end < 0 || end >= texts.size())
        end = texts.size() - 1;
    for (qsizetype j = shell + 1; j <= end; ++j)
        read[j] = true;
}

// env -S splits its string and expands variables in it, a shell of its
// own: everything after env counts as read by a shell.
bool envSplitsAString(const QStringList& texts, qsizetype env)
{
    for (qsizetype j = env + 1; j < texts.size(); ++j) {
        const QString& t = texts[j];
        if (t == u"--" || (!isOption(t) && !t.contains(u'=')))
            return false;
        if (t.startsWith(u"--")) {
            const QString name = t.mid(2).section(u'=', 0, 0);
            if (QStringLiteral("split-string").startsWith(name))
                return true;
            const bool takesValue =
                QStringLiteral("unset").startsWith(name) || QStringLiteral("chdir").startsWith(name);
            if (takesValue && !t.contains(u'='))
                ++j;
        } else if (t.front() == u'-') {
            for (qsizetype k = 1; k < t.size(); ++k) {
                if (t[k] == u'S')
                    return true;
                if (t[k] == u'u' || t[k] == u'C') {
                    if (k + 1 == t.size())
                        ++j;
                    break;
                }
            }
        }
    }
    return false;
}

// Which words a shell reads as commands: the -c text of a shell named
// anywhere in the line (as the program, after env or any other program
// that starts one), everything after env -S, and, since something may
// well hand it to a shell, a word that holds a code beside a blank.
QList<bool> shellRead(const QList<Word>& words)
{
    QStringList texts;
    for (const Word& w : words)
        texts << wordText(w);
    QList<bool> read(words.size(), false);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString program = texts[i].mid(texts[i].lastIndexOf(u'/') + 1);
        if (isShell(program))
            markShellScript(texts, i, read);
        else if (program == u"env" && envSplitsAString(texts, i))
            std::fill(read.begin() + i + 1, read.end(), true);
        const bool blank =
            std::any_of(texts[i].begin(), texts[i].end(), [](QChar c) { return isBlank(c) || isForeignBlank(c); });
        if (blank && texts[i].contains(QChar::ObjectReplacementCharacter))
            read[i] = true;
    }
    return read;
}

// A value a shell may read, even twice, and find nothing to run in it:
// letters, digits, non-ASCII characters other than blanks and separators,
// and ._-+,@%=:/ only.
bool safeForShell(const QString& value)
{
    static const QString punctuation = QStringLiteral("._-+,@%=:/");
    return std::all_of(value.begin(), value.end(), [](QChar c) {
        if (c.unicode() >= 128)
            return !isForeignBlank(c);
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
               || punctuation.contains(c);
    });
}

struct Expansion {
    const QStringList& files;
    QStringList uris;
    const DesktopEntry& entry;
    const QString& location;

    // What a code gives inside a word: one value, or in text a shell reads,
    // every file of %F and %U.
    QStringList values(QChar code, bool all) const
    {
        switch (code.unicode()) {
        case u'f': return files.mid(0, 1);
        case u'F': return all ? files : files.mid(0, 1);
        case u'u': return uris.mid(0, 1);
        case u'U': return all ? uris : uris.mid(0, 1);
        case u'c': return {entry.name};
        case u'k': return {location};
        default: return {};  // %i inside a word, %d %D %n %N %v %m and unknown codes
        }
    }

    // What a code alone (bare or in quotes of its own) gives as arguments of
    // its own, or several, or none; nullopt for the codes that give one value.
    std::optional<QStringList> whole(QChar code) const
    {
        switch (code.unicode()) {
        case u'F': return files;
        case u'U': return uris;
        case u'i': return entry.icon.isEmpty() ? QStringList() : QStringList{QStringLiteral("--icon"), entry.icon};
        default: return std::nullopt;
        }
    }

    // The arguments a word gives; nullopt when a value would go into text a
    // shell reads and is not safe there.
    std::optional<QStringList> word(const Word& w, bool readByShell) const
    {
        auto fit = [&](const QStringList& v) { return !readByShell || std::all_of(v.begin(), v.end(), safeForShell); };
        if (w.size() == 1 && w[0].pieces.size() == 1 && !w[0].pieces[0].code.isNull()) {
            if (const auto args = whole(w[0].pieces[0].code))
                return fit(*args) ? args : std::nullopt;
        }
        QString out;
        bool coded = false;
        for (const Section& s : w)
            for (const Piece& p : s.pieces) {
                if (p.code.isNull()) {
                    out += p.text;
                    continue;
                }
                coded = true;
                const QStringList v = values(p.code, readByShell);
                if (!fit(v))
                    return std::nullopt;
                out += v.join(u' ');
            }
        // A code that gave nothing is no argument; quotes of nothing are one.
        if (coded && out.isEmpty())
            return QStringList();
        return QStringList{out};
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
    const QList<bool> readByShell = shellRead(*words);
    QStringList out;
    for (qsizetype i = 0; i < words->size(); ++i) {
        const std::optional<QStringList> args = expansion.word((*words)[i], readByShell[i]);
        if (!args)
            return std::nullopt;
        out << *args;
    }
    if (out.isEmpty() || out.first().isEmpty())
        return std::nullopt;
    return out;
}

}  // namespace core
