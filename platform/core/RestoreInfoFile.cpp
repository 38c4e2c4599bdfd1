/*
 * Converts between a RestoreInfo and a text of up to seven lines, and stores or loads that text.
 * format() and parse() must agree on the line order: source name, piece count, source size,
 * attributes, date, base name and an optional checksum. write() sends the formatted text through a
 * staged file, while read() only loads the bytes and leaves the judgement of the content to
 * parse().
 */
#include "RestoreInfoFile.h"

#include "DateTimeText.h"
#include "FileService.h"

#include <limits>
#include <vector>

namespace core::restoreinfo {

namespace {

const QString kProgramSuffix = QStringLiteral("復元.exe");
const QString kInfoSuffix = QStringLiteral("復元.ini");

// Takes blanks, a sign and digits, and stops at the first other character: " 12 " gives 12, while
// "abc" and an empty line give 0. Malformed numbers are therefore not reported, and callers get 0
// for them.
int64_t parseNumber(std::string_view line)
{
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+'))
        negative = line[i++] == '-';
    int64_t value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        const int digit = line[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. The maximum ends in 807,
        // so after 922337203685477580 a digit 7 still passes and an 8 clamps the result.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool isUsableBaseName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        // Separators and the colon would let the name lead to another folder or drive. The
        // replacement character is what fromUtf8() puts in for broken bytes, so a name that was
        // not valid UTF-8 is refused too.
        if (c == u'\\' || c == u'/' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F
            || c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

constexpr size_t kChecksumDigits = 16;

std::string checksumLine(uint64_t checksum)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(kChecksumDigits, '0');
    // Fills the digits from the right, four bits at a time, so 0xAB becomes fourteen zeros
    // followed by "ab".
    for (size_t i = kChecksumDigits; i-- > 0; checksum >>= 4)
        text[i] = digits[checksum & 15];
    return text + "\r\n";
}

std::optional<uint64_t> parseChecksum(std::string_view line)
{
    // Exactly 16 digits of four bits fill the 64-bit value, so the shift below cannot push out a
    // digit. Blanks around the digits are refused as well.
    if (line.size() != kChecksumDigits)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | uint64_t(digit);
    }
    return value;
}

}  // namespace

QString programPath(const QString& basePath) { return basePath + kProgramSuffix; }
QString infoPath(const QString& basePath) { return basePath + kInfoSuffix; }
QString piecePath(const QString& basePath, int64_t number) { return basePath + u'.' + QString::number(number); }

std::optional<QString> infoNameForProgram(const QString& programFileName)
{
    // The first match counts, wherever it stands: "a.exe.exe" gives "a.ini". The lower-case form
    // is looked for first, and a mixed one such as ".Exe" gives nullopt.
    qsizetype dot = programFileName.indexOf(QLatin1String(".exe"));
    if (dot < 0)
        dot = programFileName.indexOf(QLatin1String(".EXE"));
    if (dot < 0)
        return std::nullopt;
    return programFileName.left(dot) + QLatin1String(".ini");
}

QString dateText(int64_t lastWriteTime) { return dateTimeText(lastWriteTime); }

std::string format(const RestoreInfo& info)
{
    const auto line = [](const QString& text) { return text.toStdString() + "\r\n"; };
    // The blanks around the piece count and before the attributes are skipped again by
    // parseNumber(). Without a checksum the seventh line is left out altogether.
    return line(info.sourceName) + " " + std::to_string(info.pieceCount) + " \r\n" + std::to_string(info.sourceSize)
           + "\r\n" + " " + std::to_string(info.attributes) + "\r\n" + line(info.dateText) + line(info.baseName)
           + (info.checksum ? checksumLine(*info.checksum) : std::string());
}

std::optional<RestoreInfo> parse(std::string_view bytes, ParseError* error)
{
    auto refuse = [&](ParseError e) -> std::optional<RestoreInfo> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (static_cast<int64_t>(bytes.size()) > kMaxFileBytes)
        return refuse(ParseError::TooLarge);
    // A UTF-8 byte order mark would otherwise become part of the source name. It still counts
    // towards the size limit above.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);

    std::vector<std::string_view> lines;
    // Anything after the seventh line is ignored. A last line without a newline is taken whole,
    // since substr() with npos reaches to the end.
    while (!bytes.empty() && lines.size() < 7) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    // Fills a short file up with empty lines, so the indexes below are valid. Missing numbers then
    // read as 0, a missing base name is refused and a missing checksum means there is none.
    lines.resize(7);
    const auto text = [](std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); };

    RestoreInfo info;
    info.sourceName = text(lines[0]);
    info.pieceCount = parseNumber(lines[1]);
    info.sourceSize = parseNumber(lines[2]);
    info.attributes = parseNumber(lines[3]);
    info.dateText = text(lines[4]);
    info.baseName = text(lines[5]);
    if (!isUsableBaseName(info.baseName))
        return refuse(ParseError::BadBaseName);
    if (!lines[6].empty()) {
        info.checksum = parseChecksum(lines[6]);
        if (!info.checksum)
            return refuse(ParseError::BadChecksum);
    }
    if (error)
        *error = ParseError::None;
    return info;
}

bool write(const QString& path, const RestoreInfo& info, Error* err, WriteStep* failed)
{
    const auto fail = [&](WriteStep step) {
        if (failed)
            *failed = step;
        return false;
    };
    StagedFile staged = StagedFile::create(path, err);
    if (!staged.isOpen())
        return fail(WriteStep::Create);
    const std::string bytes = format(info);
    // A short write counts as a failure. Returning before commit() leaves whatever stood at path
    // in place.
    if (staged.file().write(bytes.data(), int64_t(bytes.size())) != int64_t(bytes.size())) {
        if (err)
            *err = staged.file().lastError();
        return fail(WriteStep::WriteAndRename);
    }
    if (!staged.commit(/*replace=*/true, /*durable=*/true, err))
        return fail(WriteStep::WriteAndRename);
    if (failed)
        *failed = WriteStep::None;
    return true;
}

// Failures to open or read go to err, faults in the content to error. When the file cannot be
// read, error is not set, so a caller has to look at err first.
std::optional<RestoreInfo> read(const QString& path, Error* err, ParseError* error)
{
    File file = File::open(path, File::Read, err);
    if (!file.isOpen())
        return std::nullopt;
    // One byte above the limit, so that an oversized file reaches parse() as too large and is
    // refused instead of being cut off unnoticed.
    std::string bytes(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
    const int64_t got = file.read(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (got < 0) {
        if (err)
            *err = file.lastError();
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(got));
    return parse(bytes, error);
}

}  // namespace core::restoreinfo
