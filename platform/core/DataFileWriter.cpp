/*
 * Builds the whole file in memory as quoted lines and hands it to one atomic write. A refused text
 * adds no bytes but marks the writer, and save then writes nothing.
 */
#include "DataFileWriter.h"

#include "FileService.h"

#include <cmath>

namespace core {

bool DataFileWriter::canHold(const QString& value)
{
    for (QChar c : value)
        if (c == u'"' || c == u'\r' || c == u'\n' || c == QChar(0)) return false;
    // A lone surrogate has no UTF-8 form and would not read back as it was.
    return value.isValidUtf16();
}

QString DataFileWriter::numberText(double value)
{
    QString text;
    // The cast also turns negative zero into plain 0, written as " 0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        text = QString::number(static_cast<qint64>(value));
    else
        text = QString::number(value, 'g', 15);
    return value < 0 && text.startsWith(u'-') ? text : u' ' + text;
}

void DataFileWriter::append(const QString& value)
{
    ++records_;
    bytes_ += '"';
    bytes_ += value.toStdString();
    bytes_ += "\"\r\n";
}

bool DataFileWriter::addText(const QString& value)
{
    if (!canHold(value)) {
        // A refused value still counts, so refusedRecord_ gives its place among all values added.
        ++records_;
        if (refusedRecord_ == 0) refusedRecord_ = records_;
        return false;
    }
    append(value);
    return true;
}

void DataFileWriter::addNumber(double value) { append(numberText(value)); }

void DataFileWriter::addInteger(int64_t value)
{
    append(value < 0 ? QString::number(value) : u' ' + QString::number(value));
}

void DataFileWriter::addBool(bool value, bool blankBeforeTrue)
{
    if (!value)
        append(QStringLiteral(" False"));
    else
        append(blankBeforeTrue ? QStringLiteral(" True") : QStringLiteral("True"));
}

DataFileStatus DataFileWriter::save(const QString& programPath, Error* err) const
{
    if (refusedRecord_ != 0) {
        if (err) *err = Error{FsError::BadPath, programPath, 0};
        return DataFileStatus::ValueRefused;
    }
    return writeFileAtomically(programPath, bytes_, err) ? DataFileStatus::Ok : DataFileStatus::WriteFailed;
}

}  // namespace core
