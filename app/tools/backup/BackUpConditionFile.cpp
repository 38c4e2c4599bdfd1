/*
 * Turns a slot file into a destination and rows, and back again. Reading and writing share one
 * fixed order, so a change to one side must be made in the other. A failed read still hands over
 * what came before the fault.
 */
#include "app/tools/backup/BackUpConditionFile.h"

#include "platform/core/DataFileWriter.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"

QString backUpConditionPath(int slot)
{
    return core::programFolder() + QStringLiteral("\\BACKUP") + QString::number(slot) + QStringLiteral(".TBK");
}

BackUpConditionRead readBackUpCondition(const QString& path)
{
    BackUpConditionRead result;
    core::DataFileReader reader;
    const core::DataFileStatus loaded = reader.load(path);
    if (loaded == core::DataFileStatus::Missing || loaded == core::DataFileStatus::Unreadable) {
        result.status = BackUpConditionRead::Unreadable;
        return result;
    }
    // Set ahead of the parsing so that each early return below reports Broken; Ok is set only
    // after the last row.
    result.status = BackUpConditionRead::Broken;
    if (loaded != core::DataFileStatus::Ok)
        return result;
    if (!reader.readText(result.condition.destination))
        return result;
    result.destinationRead = true;
    QString countText;
    if (!reader.readText(countText))
        return result;
    const std::optional<double> count = core::parseDataNumber(countText);
    // The cast drops the fraction: "2.5" becomes 2, differs and is refused, as is "-1"; "0" passes
    // and gives no rows.
    if (!count || *count < 0 || *count != static_cast<double>(static_cast<int64_t>(*count)))
        return result;
    for (int64_t i = 0; i < static_cast<int64_t>(*count); ++i) {
        BackUpSourceRow row;
        // A count of 5 over 3 complete rows ends here on the fourth, with 3 rows kept.
        if (!reader.readText(row.path) || !reader.readText(row.kind))
            return result;
        // The window never writes one; a hand-edited "C:\data\" means the folder.
        row.path = core::withoutTrailingBackslash(row.path);
        result.condition.rows.append(row);
    }
    result.status = BackUpConditionRead::Ok;
    return result;
}

core::DataFileStatus writeBackUpCondition(const QString& path, const BackUpCondition& condition, core::Error* err)
{
    core::DataFileWriter writer;
    writer.addText(condition.destination);
    writer.addInteger(condition.rows.size());
    for (const BackUpSourceRow& row : condition.rows) {
        writer.addText(row.path);
        writer.addText(row.kind);
    }
    return writer.save(path, err);
}
