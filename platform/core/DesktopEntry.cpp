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

// A program word's file name, without its folder.
QString programName(const QString& word) { return word.mid(word.lastIndexOf(u'/') + 1); }

// A program's name without a trailing version or "-static" (ksh93,
// bash-5.2, mksh-static).
QString withoutVersion(QString program)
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
    return program;
}

// A program's file name that is a shell: every name ending in "sh" (ssh
// too), rc, es and fish, also with a version or "-static" after it.
bool isShell(const QString& program)
{
    const QString name = withoutVersion(program);
    return name.endsWith(QStringLiteral("sh")) || name == u"rc" || name == u"es" || name == u"fish";
}

bool isOption(const QString& text) { return text.size() > 1 && (text.front() == u'-' || text.front() == u'+'); }

// A long option's name, without its dashes and any "=value".
QString longOptionName(const QString& option) { return option.mid(2).section(u'=', 0, 0); }

// Whether a long option's name, shortened as option parsers allow, is
// one of names.
bool isLongOption(const QString& option, const QStringList& names)
{
    const QString name = longOptionName(option);
    return !name.isEmpty()
           && std::any_of(names.begin(), names.end(), [&](const QString& n) { return n.startsWith(name); });
}

// fish's --command, with the text after it or after "=".
bool isCommandOption(const QString& option) { return isLongOption(option, {QStringLiteral("command")}); }

// Short options that take a value in some shell: -o and -O (sh, bash),
// -C, -d, -D, -f and -p (fish), -R and -T (ksh). Each is taken to take
// the next word whichever shell it is: a word too many moves the shell's
// parameters later, never a value into them.
bool takesValueInSomeShell(QChar letter) { return QStringLiteral("oOCdDfpRT").contains(letter); }

// How a shell takes the words after it: up to `firstParameter` as its
// options, their values and its command text (after -c, also in a cluster
// such as -ec, or --command); from there on as its script's name (without
// a command text) and its positional parameters, which it never reads as
// commands. Options after the text count as options too (fish reads -C
// there). A long option without "=" takes the next word that is no option.
struct ShellWords {
    bool command = false;
    qsizetype firstParameter = 0;
};

ShellWords shellWords(const QStringList& texts, qsizetype shell)
{
    ShellWords words;
    bool textPassed = false;
    qsizetype j = shell + 1;
    auto takeValue = [&] {
        if (j + 1 < texts.size() && !isOption(texts[j + 1]))
            ++j;
    };
    for (; j < texts.size(); ++j) {
        const QString& t = texts[j];
        const bool awaitingText = words.command && !textPassed;
        if (t == u"--" || t == u"-") {
            // The end of the options: the text (if still to come), then the parameters.
            if (awaitingText && j + 1 < texts.size())
                ++j;
            ++j;
            break;
        }
        if (!isOption(t)) {
            if (!awaitingText)
                break;
            textPassed = true;
        } else if (t.startsWith(u"--")) {
            if (isCommandOption(t)) {
                words.command = true;
                textPassed = textPassed || t.contains(u'=');
            } else if (!t.contains(u'=')) {
                takeValue();
            }
        } else {
            words.command = words.command || t.contains(u'c');
            for (const QChar letter : t.mid(1))
                if (takesValueInSomeShell(letter))
                    takeValue();
        }
    }
    words.firstParameter = std::min(j, texts.size());
    return words;
}

// A wrapper: a program that runs the program named after its options
// (and, for env and sudo, variable assignments).
struct Wrapper {
    const char16_t* name;
    const char16_t* valueLetters;  // its short options that take a value
    const char16_t* valueNames;    // its long ones, blank-separated
    bool assignments;
};

const Wrapper* wrapperNamed(const QString& program)
{
    static const Wrapper wrappers[] = {
        {u"env", u"uCS", u"unset chdir split-string", true},
        {u"exec", u"a", u"", false},
        {u"nice", u"n", u"adjustment", false},
        {u"sudo", u"CDghpRrTtUu",
         u"chdir chroot close-from command-timeout group host other-user prompt role type user", true},
    };
    for (const Wrapper& w : wrappers)
        if (program == QStringView(w.name))
            return &w;
    return nullptr;
}

// What a wrapper at `at` runs: the word of its program, or -1; whether
// it is env -S, which splits its string and expands variables in it, a
// shell of its own.
struct Wrapped {
    qsizetype program = -1;
    bool splitsAString = false;
};

Wrapped wrappedProgram(const QStringList& texts, qsizetype at, const Wrapper& wrapper)
{
    const bool env = QStringView(wrapper.name) == u"env";
    const QStringList valueNames = QString::fromUtf16(wrapper.valueNames).split(u' ', Qt::SkipEmptyParts);
    const QString valueLetters = QString::fromUtf16(wrapper.valueLetters);
    for (qsizetype j = at + 1; j < texts.size(); ++j) {
        const QString& t = texts[j];
        if (t == u"--")
            return {j + 1 < texts.size() ? j + 1 : -1};
        if (t == u"-")
            continue;  // env's own short for -i
        if (t.startsWith(u"--")) {
            if (env && isLongOption(t, {QStringLiteral("split-string")}))
                return {-1, true};
            if (!t.contains(u'=') && isLongOption(t, valueNames))
                ++j;
        } else if (isOption(t)) {
            // A value letter takes the rest of its cluster, or the next word.
            for (qsizetype k = 1; k < t.size(); ++k)
                if (valueLetters.contains(t[k])) {
                    if (env && t[k] == u'S')
                        return {-1, true};
                    if (k + 1 == t.size())
                        ++j;
                    break;
                }
        } else if (!(wrapper.assignments && (t.contains(u'=') || t.contains(QChar::ObjectReplacementCharacter)))) {
            // A word holding a code may hold "=" too: an assignment, as far
            // as anyone can tell before the files are known.
            return {j};
        }
    }
    return {};
}

// The program a terminal at `at` runs: the word after its -e, or -1.
qsizetype programOfTerminal(const QStringList& texts, qsizetype at)
{
    for (qsizetype j = at + 1; j + 1 < texts.size(); ++j)
        if (texts[j] == u"-e")
            return j + 1;
    return -1;
}

// The shell a line runs, or -1: its program word when that names a shell,
// else the program a wrapper runs (env, exec, nice, sudo, a terminal's
// -e), through any chain of them. A shell named anywhere else (a pattern
// of grep) is the other program's word.
qsizetype shellOfLine(const QStringList& texts)
{
    for (qsizetype i = 0; i >= 0 && i < texts.size();) {
        const QString program = programName(texts[i]);
        if (isShell(program))
            return i;
        const Wrapper* wrapper = wrapperNamed(program);
        i = wrapper ? wrappedProgram(texts, i, *wrapper).program : programOfTerminal(texts, i);
    }
    return -1;
}

// A code alone: bare or in quotes of its own.
bool isWholeCode(const Word& w) { return w.size() == 1 && w[0].pieces.size() == 1 && !w[0].pieces[0].code.isNull(); }

// In a line that runs a shell, the shell takes a whole word among its
// parameters as it is; everywhere else it may read a value as commands:
// before it (an assignment such as BASH_ENV=, which it expands, or a
// wrapper's option), among its options and their values (fish's -C, an rc
// file), in its text, and inside any word (X=%f, cmd;%f). ssh has no
// parameters: it hands every word after the host to the remote shell as
// one text.
void markShellLine(const QList<Word>& words, const QStringList& texts, QList<bool>& read)
{
    const qsizetype shell = shellOfLine(texts);
    if (shell < 0)
        return;
    const bool ssh = withoutVersion(programName(texts[shell])) == u"ssh";
    const qsizetype firstParameter = ssh ? texts.size() : shellWords(texts, shell).firstParameter;
    for (qsizetype j = 0; j < words.size(); ++j)
        if (j < firstParameter || !isWholeCode(words[j]))
            read[j] = true;
}

// Which words a shell may read as commands: all but the parameters in a
// line that runs a shell; the -c text of a shell named anywhere (after
// find -exec, nohup or any other program that starts one); everything
// after env -S; and, since something may well hand it to a shell, a word
// that holds a code beside a blank.
QList<bool> shellRead(const QList<Word>& words)
{
    QStringList texts;
    for (const Word& w : words)
        texts << wordText(w);
    QList<bool> read(words.size(), false);
    markShellLine(words, texts, read);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString program = programName(texts[i]);
        if (isShell(program)) {
            const ShellWords shell = shellWords(texts, i);
            if (shell.command)
                std::fill(read.begin() + i + 1, read.begin() + shell.firstParameter, true);
        } else if (program == u"env" && wrappedProgram(texts, i, *wrapperNamed(program)).splitsAString) {
            std::fill(read.begin() + i + 1, read.end(), true);
        }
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
        // Only dropped files are checked: the name, the location and the
        // icon are the entry's own, its author's to write.
        auto fit = [&](QChar code, const QStringList& v) {
            const bool dropped = code == u'f' || code == u'F' || code == u'u' || code == u'U';
            return !readByShell || !dropped || std::all_of(v.begin(), v.end(), safeForShell);
        };
        if (isWholeCode(w)) {
            const QChar code = w[0].pieces[0].code;
            if (const auto args = whole(code))
                return fit(code, *args) ? args : std::nullopt;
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
                if (!fit(p.code, v))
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
