/*
 * Translates between drive-letter paths and the Linux folders that the drive map gives for each
 * letter. parse() is the gate on the way in: toNative() and normalizePath() both build on the
 * components it has already resolved, so "." and ".." are gone before a folder is looked up. The
 * way back compares whole components with each mapped folder. The small helpers work on the text
 * alone, without asking the drive map, and the elision at the end searches for the longest
 * shortened form that the caller's measure accepts.
 */
#include "ProgramPath.h"

#include "DriveMap.h"
#include "Utf8.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace core {

namespace {

bool isControl(QChar c) { return utf8::isControl(c.unicode()); }

bool isDriveLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Splits "X:\a\b" into its letter and resolved components.
bool parse(const QString& path, QChar& letter, QStringList& components)
{
    // The size is tested first so that both index reads stay in range. Unpaired surrogates are
    // refused because they have no valid UTF-8 form for the Linux path.
    if (path.size() < 2 || !isDriveLetter(path[0]) || path[1] != u':' || !path.isValidUtf16())
        return false;
    if (path.size() > 2 && path[2] != u'\\')
        return false;  // "C:name" is relative to a current folder, not a full path
    letter = path[0].toUpper();
    components.clear();
    // Skipping empty parts makes "C:\a\\b\" and "C:\a\b" give the same two components, while "C:"
    // and "C:\" give none.
    for (QStringView part : QStringView(path).mid(2).split(u'\\', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        // Each name is checked as it is met, so "C:\a/b\.." is refused although ".." would have
        // removed the bad name. On a refusal letter and components may be partly filled; callers
        // use them only after true.
        for (QChar c : part)
            if (c == u'/' || isControl(c))
                return false;
        components.append(part.toString());
    }
    return true;
}

// The parts are views into path, so its text must outlive them. ".." is resolved on the text
// alone, without following links: "/a/./b//../c" gives a and c.
std::vector<std::string_view> splitNative(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos)
            j = path.size();
        const std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        // With no slash left j is path.size(), and this steps past the end and finishes the loop.
        i = j + 1;
    }
    return parts;
}

}  // namespace

std::optional<std::string> toNative(const QString& programPath)
{
    QChar letter;
    QStringList components;
    if (!parse(programPath, letter, components))
        return std::nullopt;
    auto folder = driveMap().folder(letter);
    if (!folder)
        return std::nullopt;
    std::string native = std::move(*folder);
    for (const QString& c : components) {
        // A drive mapped to "/" already ends in a slash, so "C:\a" becomes "/a" and not "//a".
        if (native.empty() || native.back() != '/')
            native.push_back('/');
        native += c.toStdString();
    }
    return native;
}

std::optional<QString> toProgramPath(const std::string& nativePath)
{
    if (nativePath.empty() || nativePath[0] != '/')
        return std::nullopt;
    const auto parts = splitNative(nativePath);

    // Kept in a local because best points into it until the letter is read below.
    const std::vector<Drive> drives = driveMap().drives();
    const Drive* best = nullptr;
    size_t bestDepth = 0;
    for (const Drive& d : drives) {
        const auto folder = splitNative(d.folder);
        // This must come before std::equal, which goes by the length of the first range and would
        // read past the end of a shorter parts.
        if (folder.size() > parts.size())
            continue;
        // Whole components are compared, so a drive on /home/al does not claim /home/alice.
        if (!std::equal(folder.begin(), folder.end(), parts.begin()))
            continue;
        // With C on "/" and D on "/home", "/home/u" matches at depths 0 and 1, and D wins. At
        // equal depth the drive listed first stays. The test for no best yet is needed because a
        // drive on "/" has depth 0, which never exceeds the starting value.
        if (!best || folder.size() > bestDepth) {
            best = &d;
            bestDepth = folder.size();
        }
    }
    if (!best)
        return std::nullopt;

    QString out = QString(best->letter) + u':';
    for (size_t i = bestDepth; i < parts.size(); ++i) {
        const std::string name(parts[i]);
        // Only components below the mapped folder are checked; the names inside the drive's own
        // folder do not appear in the result.
        if (!isShowableName(name))
            return std::nullopt;
        out += u'\\';
        out += QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return out;
}

bool isShowableName(const std::string& nativeName) { return utf8::isShowableName(nativeName); }

QChar driveLetterOf(const QString& programPath)
{
    // Only the first two characters count, so "c:name" gives C although parse() refuses it as a
    // path.
    if (programPath.size() >= 2 && isDriveLetter(programPath[0]) && programPath[1] == u':')
        return programPath[0].toUpper();
    return QChar();
}

QString parentOf(const QString& programPath)
{
    const QString p = withoutTrailingBackslash(programPath);
    const qsizetype slash = p.lastIndexOf(u'\\');
    if (slash < 0)
        return p;
    // In a drive path a backslash at index 2 is the one after the colon: "C:\a" gives "C:", not
    // "C:\".
    if (slash <= 2)
        return p.left(2);
    return p.left(slash);
}

QString fileNameOf(const QString& programPath)
{
    const QString p = withoutTrailingBackslash(programPath);
    const qsizetype slash = p.lastIndexOf(u'\\');
    // Without a backslash, "C:" has no file name and gives an empty string, while "name.txt" comes
    // back whole.
    if (slash < 0)
        return driveLetterOf(p).isNull() ? p : QString();
    return p.mid(slash + 1);
}

QString withoutTrailingBackslash(const QString& path)
{
    QString p = path;
    while (p.size() > 2 && p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

QString joinPath(const QString& folder, const QString& name)
{
    QString f = folder;
    // Unlike withoutTrailingBackslash() this has no lower limit, so an empty folder joined with
    // "a" gives "\a".
    while (f.endsWith(u'\\'))
        f.chop(1);
    QString n = name;
    while (n.startsWith(u'\\'))
        n.remove(0, 1);
    // Joining nothing still cuts the folder's backslash: "C:\" gives "C:".
    if (n.isEmpty())
        return f;
    return f + u'\\' + n;
}

std::optional<QString> normalizePath(const QString& programPath)
{
    QChar letter;
    QStringList components;
    if (!parse(programPath, letter, components))
        return std::nullopt;
    // Rebuilt from the resolved components: "c:\a\.\b\..\" becomes "C:\a".
    QString out = QString(letter) + u':';
    for (const QString& c : components)
        out += u'\\' + c;
    return out;
}

bool isAcceptableName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name)
        if (c == u'\\' || c == u'/' || isControl(c))
            return false;
    return name.isValidUtf16();
}

namespace {

const QString Ellipsis(QChar(0x2026));

// The text with its middle given way to "…", keeping kept characters of
// its ends (the larger half at the start); never half of a surrogate pair.
QString keepEnds(QStringView text, qsizetype kept)
{
    // Five kept characters split into 3 and 2; none kept gives the ellipsis alone. The surrogate
    // tests below can only lower these counts, so the result may keep up to two fewer than asked.
    qsizetype head = (kept + 1) / 2, tail = kept / 2;
    if (head > 0 && head < text.size() && text[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && tail < text.size() && text[text.size() - tail].isLowSurrogate())
        --tail;
    return text.first(head).toString() + Ellipsis + text.last(tail).toString();
}

// The most characters of text kept at its ends by keepEnds for which
// shown(kept) fits; -1 when not even the ellipsis alone fits.
qsizetype mostKept(QStringView text, const std::function<QString(qsizetype)>& shown,
                   const std::function<bool(const QString&)>& fits)
{
    if (!fits(shown(0)))
        return -1;
    // Bisects between a count that fits and one taken as too many, which relies on fits not
    // accepting a longer text after refusing a shorter one. For 10 characters of which 6 fit it
    // tries 5, 7 and 6. The full length is never tried, so at least one character gives way.
    qsizetype fitting = 0, tooMany = text.size();
    while (fitting + 1 < tooMany) {
        const qsizetype middle = (fitting + tooMany) / 2;
        if (fits(shown(middle)))
            fitting = middle;
        else
            tooMany = middle;
    }
    return fitting;
}

}  // namespace

QString elidePathKeepingName(const QString& path, const std::function<bool(const QString&)>& fits)
{
    if (fits(path))
        return path;
    // "C:\" | "a\b\c" | "\name.txt" (a folder's name keeps its trailing "\").
    const bool hasDrive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
    const qsizetype driveEnd = hasDrive ? 3 : 0;
    // For a folder the search starts before its closing backslash: in "C:\a\b\" it starts at index
    // 5 and finds 4, so the name is "\b\".
    const qsizetype lastSlash = path.lastIndexOf(u'\\', path.endsWith(u'\\') ? path.size() - 2 : -1);
    const QStringView drive = QStringView(path).first(driveEnd);
    if (lastSlash < driveEnd) {
        // No folders between: the name alone gives way.
        const QStringView name = QStringView(path).sliced(driveEnd);
        const auto shown = [&](qsizetype kept) { return drive.toString() + keepEnds(name, kept); };
        // A result of -1 is raised to 0, so the shortest form is returned even when fits refuses
        // it.
        return shown(std::max<qsizetype>(0, mostKept(name, shown, fits)));
    }
    const QStringView folders = QStringView(path).sliced(driveEnd, lastSlash - driveEnd);
    const QStringView name = QStringView(path).sliced(lastSlash);
    const auto shortFolders = [&](qsizetype kept) {
        return drive.toString() + keepEnds(folders, kept) + name.toString();
    };
    if (const qsizetype kept = mostKept(folders, shortFolders, fits); kept >= 0)
        return shortFolders(kept);
    // The leading backslash is taken off because shortName puts one in itself.
    const QStringView bareName = name.sliced(1);
    const auto shortName = [&](qsizetype kept) {
        return drive.toString() + Ellipsis + u'\\' + keepEnds(bareName, kept);
    };
    return shortName(std::max<qsizetype>(0, mostKept(bareName, shortName, fits)));
}

}  // namespace core
