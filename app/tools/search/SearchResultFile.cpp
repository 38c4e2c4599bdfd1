/*
 * Makes a file name from the save box's text, writes a search as one flat run of values and reads
 * it back. The values carry no labels, so their order is the whole format: a change in
 * writeSearchResultFile has to be matched in both readers. The header reader stops after three
 * values, while the full reader returns a result only when the numbers and every announced row
 * could be read.
 */
#include "app/tools/search/SearchResultFile.h"

#include "platform/core/DataFileWriter.h"

namespace {

// These two must equal the number of values written before the rows and for each row, as the check
// of the row count divides by them.
constexpr int ConditionLines = 6;
constexpr int LinesPerRow = 5;

bool nameCharacterAllowed(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
        return false;
    return !QStringLiteral("\\/:*?\"<>|").contains(c);
}

// Lines 4 to 6 are whole numbers; anything else makes the file unreadable.
std::optional<int64_t> wholeNumber(core::DataFileReader& reader)
{
    QString text;
    if (!reader.readText(text))
        return std::nullopt;
    const std::optional<double> value = core::parseDataNumber(text);
    // A fraction is lost in the cast and the values then differ: 2.5 becomes 2 and is refused,
    // while 3.0 passes as 3.
    if (!value || *value != static_cast<double>(static_cast<int64_t>(*value)))
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

}  // namespace

std::optional<QString> searchResultFileName(const QString& boxText)
{
    const qsizetype dot = boxText.indexOf(u'.');
    const QString base = dot < 0 ? boxText : boxText.left(dot);
    // Refuses an empty box and a text that starts with a dot, such as ".txt".
    if (base.isEmpty())
        return std::nullopt;
    // The whole text is checked, even the part after the dot that is cut off: "a.t*t" is refused
    // and does not become "a.SRF".
    for (const QChar c : boxText)
        if (!nameCharacterAllowed(c))
            return std::nullopt;
    return dot < 0 ? boxText + QStringLiteral(".SRF") : boxText.left(dot + 1) + QStringLiteral("SRF");
}

core::DataFileStatus writeSearchResultFile(const QString& path, const SearchResultFile& file, core::Error* err)
{
    core::DataFileWriter writer;
    const SearchConditions& c = file.conditions;
    writer.addText(c.pattern);
    writer.addText(c.place);
    writer.addText(c.words);
    writer.addInteger(c.matchCase);
    writer.addInteger(c.subFolders);
    // The count goes before the rows, so that the reader can compare it with the file's length
    // first.
    writer.addInteger(file.rows.size());
    for (const SearchResultRow& row : file.rows) {
        writer.addText(row.name);
        writer.addText(row.folder);
        writer.addText(row.size);
        writer.addText(row.date);
        writer.addText(row.extension);
    }
    return writer.save(path, err);
}

std::optional<SearchConditions> readSearchResultHeader(const QString& path)
{
    core::DataFileReader reader;
    if (reader.load(path) != core::DataFileStatus::Ok)
        return std::nullopt;
    SearchConditions c;
    if (!reader.readText(c.pattern) || !reader.readText(c.place) || !reader.readText(c.words))
        return std::nullopt;
    return c;
}

std::optional<SearchResultFile> readSearchResultFile(const QString& path)
{
    core::DataFileReader reader;
    if (reader.load(path) != core::DataFileStatus::Ok)
        return std::nullopt;
    SearchResultFile file;
    SearchConditions& c = file.conditions;
    if (!reader.readText(c.pattern) || !reader.readText(c.place) || !reader.readText(c.words))
        return std::nullopt;
    // Each call takes the next value, so these three must run in the order they were written.
    const std::optional<int64_t> matchCase = wholeNumber(reader);
    const std::optional<int64_t> subFolders = wholeNumber(reader);
    const std::optional<int64_t> count = wholeNumber(reader);
    if (!matchCase || !subFolders || !count || *count < 0)
        return std::nullopt;
    c.matchCase = *matchCase != 0 ? 1 : 0;
    c.subFolders = *subFolders != 0 ? 1 : 0;
    // The count is checked against the lines there are before anything is
    // reserved, so a hostile count costs nothing.
    if (*count > (reader.recordCount() - ConditionLines) / LinesPerRow)
        return std::nullopt;
    // With 18 records, (18 - 6) / 5 gives 2: a count of 2 gets here and 3 was refused. Records
    // beyond the announced rows are not read.
    file.rows.reserve(static_cast<qsizetype>(*count));
    for (int64_t i = 0; i < *count; ++i) {
        SearchResultRow row;
        if (!reader.readText(row.name) || !reader.readText(row.folder) || !reader.readText(row.size)
            || !reader.readText(row.date) || !reader.readText(row.extension))
            return std::nullopt;
        file.rows.append(row);
    }
    return file;
}
