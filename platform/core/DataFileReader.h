#pragma once
// The program's data files (settings, launcher list, search results, backup
// slots): one value per line, each a text in double quotes ended by CR LF.
// Numbers are written as text with a leading blank when not negative;
// Booleans as " True" / " False". A UTF-8 byte-order mark at the start (an
// editor's) is passed over. A file beyond the size limit is not read at
// all: no data file of the program sensibly holds more. A file that is not
// UTF-8 throughout is refused whole: read with replacement characters, its
// bytes would be lost at the next save.
#include "FsError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

enum class DataFileStatus {
    Ok,
    Missing,        // no such file
    Unreadable,     // the file could not be read (see the Error)
    BadQuotes,      // a line is not one quoted value
    TooFewRecords,  // a record was asked for beyond the last line
    NotANumber,     // a number record holds something else
    TooLarge,       // the file is larger than the reader's limit
    NotUtf8,        // bytes that are not UTF-8 (failedRecord: the line holding the first)
    ValueRefused,   // a value holds a double quote or a line break (writer)
    WriteFailed,    // the file could not be written (see the Error)
};

class DataFileReader {
public:
    static constexpr int64_t DefaultLimit = 1024 * 1024;

    // Reads and splits the whole file. LF-only line ends are accepted.
    // TooLarge, without reading, for a file of more than limit bytes.
    DataFileStatus load(const QString& programPath, Error* err = nullptr, int64_t limit = DefaultLimit);
    DataFileStatus parse(std::string_view bytes);

    // Records in file order; each read takes the next. On failure status()
    // and failedRecord() tell what and where; the reader stays failed.
    bool readText(QString& out);  // the quoted text unchanged, blanks kept
    bool readNumber(double& out);
    bool readInteger(int64_t& out);  // rounded to the nearest, halves to even
    bool readBool(bool& out);        // false only for exactly " False"

    bool atEnd() const { return next_ >= records_.size(); }
    qsizetype recordCount() const { return records_.size(); }
    const QStringList& records() const { return records_; }
    DataFileStatus status() const { return status_; }
    int failedRecord() const { return failedRecord_; }  // 1-based; 0 when none

private:
    bool take(QString& out);
    bool failAt(DataFileStatus status, int record);

    QStringList records_;
    qsizetype next_ = 0;
    DataFileStatus status_ = DataFileStatus::Ok;
    int failedRecord_ = 0;
};

// A data file found broken is never deleted: it is renamed to its own name
// followed by ".broken" (or ".broken.2", ".3" ... where an older one is
// kept), whatever its mode, so that the next start does not meet it again
// and the user still has it.
// The new program path, or nullopt (err set) when it cannot be moved.
std::optional<QString> moveAsideBroken(const QString& programPath, Error* err = nullptr);

// Reads a number as the data files write it: blanks around an optional
// sign, digits, an optional fraction and exponent.
std::optional<double> parseDataNumber(const QString& text);

}  // namespace core
