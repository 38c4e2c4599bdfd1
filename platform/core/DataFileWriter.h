#pragma once
// Writes the quoted one-value-per-line data files (see DataFileReader).
// A value the format cannot hold (a double quote, a line break) is refused,
// so that the program never writes a file its own reader calls broken; the
// file is written atomically, so a failed save leaves the old one intact.
#include "DataFileReader.h"

#include <string>

namespace core {

class DataFileWriter {
public:
    // false when the value cannot be held; the writer then refuses to save.
    bool addText(const QString& value);
    void addNumber(double value);
    void addInteger(int64_t value);
    // blankBeforeTrue false: "True" without the blank (the launcher list's
    // form); " False" keeps it either way.
    void addBool(bool value, bool blankBeforeTrue = true);

    // For checks where a value is entered.
    static bool canHold(const QString& value);
    // " 5", "-5", " 1.5": a blank where a non-negative number has no sign.
    static QString numberText(double value);

    // ValueRefused when a refused value was added, WriteFailed when the
    // file could not be written.
    DataFileStatus save(const QString& programPath, Error* err = nullptr) const;
    const std::string& bytes() const { return bytes_; }
    int refusedRecord() const { return refusedRecord_; }   // 1-based; 0 when none

private:
    void append(const QString& value);
    std::string bytes_;
    int records_ = 0;
    int refusedRecord_ = 0;
};

}  // namespace core
