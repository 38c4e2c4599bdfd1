/*
 * Reads data files of quoted lines into a list of records, which typed reads then take one by one.
 * load brings in the bytes within a size limit and hands them to parse, which checks the encoding
 * and the quotes before any record can be taken. Every typed read goes through take, and the first
 * failure stays in the status and stops all later reads.
 */
#include "DataFileReader.h"

#include "FileService.h"
#include "FileServiceDetail.h"
#include "Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>

namespace core {

std::optional<double> parseDataNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    qsizetype mantissa = digits();
    if (i < n && t[i] == u'.') {
        ++i;
        mantissa += digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
    if (mantissa == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    // Anything left over refuses the text: "1,5" stops at the comma, with one of three characters
    // read.
    if (i != n)
        return std::nullopt;
    bool ok = false;
    // Only ASCII characters are left by now, so the conversion to Latin-1 loses nothing, and a
    // byte array is read with a decimal point in every locale.
    const double value = t.toLatin1().toDouble(&ok);
    // "1e999" fits the grammar but has no finite value.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

DataFileStatus DataFileReader::load(const QString& programPath, Error* err, int64_t limit)
{
    records_.clear();
    next_ = 0;
    failedRecord_ = 0;
    Error e;
    File file = File::open(programPath, File::Read, &e);
    if (err)
        *err = e;
    if (!file.isOpen()) {
        status_ = e.code == FsError::NotFound ? DataFileStatus::Missing : DataFileStatus::Unreadable;
        return status_;
    }
    const int64_t size = file.size();
    if (size > limit) {
        status_ = DataFileStatus::TooLarge;
        return status_;
    }
    // Read no further than the limit, also when the file grows meanwhile.
    std::string bytes;
    // The spare byte lets a last read meet the end without growing the buffer: for 100 bytes the
    // buffer is 101, the first read can give 100 and the next one 0.
    bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)) + 1);
    int64_t done = 0;
    for (;;) {
        if (done == static_cast<int64_t>(bytes.size())) {
            // The buffer never grows past limit + 1, so filling that last byte proves the file too
            // large. Below it, the new size is always greater than done and the next read has
            // room.
            if (done > limit)
                break;
            bytes.resize(static_cast<size_t>(std::min<int64_t>(limit + 1, done * 2 + 4096)));
        }
        const int64_t n = file.read(bytes.data() + done, static_cast<int64_t>(bytes.size()) - done);
        if (n < 0) {
            if (err)
                *err = file.lastError();
            status_ = DataFileStatus::Unreadable;
            return status_;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > limit) {
        status_ = DataFileStatus::TooLarge;
        return status_;
    }
    bytes.resize(static_cast<size_t>(done));
    return parse(bytes);
}

DataFileStatus DataFileReader::parse(std::string_view bytes)
{
    records_.clear();
    next_ = 0;
    status_ = DataFileStatus::Ok;
    failedRecord_ = 0;
    size_t start = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        start = 3;
    if (const size_t valid = utf8::validPrefix(bytes); valid != bytes.size()) {
        const auto line = std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(valid), '\n') + 1;
        failAt(DataFileStatus::NotUtf8, static_cast<int>(line));
        return status_;
    }
    int line = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        // After a last line without a line feed this passes the end and stops the loop. After a
        // final line feed it equals the size, so no extra empty record appears.
        start = end + 1;
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (text.empty()) {
            records_.append(QString());  // a bare line end reads as an empty value
            continue;
        }
        // The length test comes first: a lone quote would pass as both front and back, and size()
        // - 2 would wrap around.
        if (text.size() < 2 || text.front() != '"' || text.back() != '"'
            || text.substr(1, text.size() - 2).find('"') != std::string_view::npos
            || text.find('\r') != std::string_view::npos) {
            failAt(DataFileStatus::BadQuotes, line);
            // No partial list is left behind when a line is refused.
            records_.clear();
            return status_;
        }
        text = text.substr(1, text.size() - 2);
        records_.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    return status_;
}

bool DataFileReader::failAt(DataFileStatus status, int record)
{
    // Only the first failure is kept, so a caller can make a run of reads and check the status
    // once at the end.
    if (status_ == DataFileStatus::Ok) {
        status_ = status;
        failedRecord_ = record;
    }
    return false;
}

bool DataFileReader::take(QString& out)
{
    if (status_ != DataFileStatus::Ok)
        return false;
    // The number reported is that of the missing record: with three records, the fourth read gives
    // 4.
    if (next_ >= records_.size())
        return failAt(DataFileStatus::TooFewRecords, static_cast<int>(next_) + 1);
    out = records_[next_++];
    return true;
}

bool DataFileReader::readText(QString& out) { return take(out); }

bool DataFileReader::readNumber(double& out)
{
    QString text;
    if (!take(text))
        return false;
    const auto value = parseDataNumber(text);
    // take has already moved next_ on, so it now equals the 1-based number of the record just
    // read.
    if (!value)
        return failAt(DataFileStatus::NotANumber, static_cast<int>(next_));
    out = *value;
    return true;
}

bool DataFileReader::readInteger(int64_t& out)
{
    double value;
    if (!readNumber(value))
        return false;
    const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    // The bounds lie just inside the range of int64_t, about 9.22e18, because casting a double
    // beyond that range is undefined.
    if (rounded < -9.2e18 || rounded > 9.2e18)
        return failAt(DataFileStatus::NotANumber, static_cast<int>(next_));
    out = static_cast<int64_t>(rounded);
    return true;
}

bool DataFileReader::readBool(bool& out)
{
    QString text;
    if (!take(text))
        return false;
    out = text != u" False";
    return true;
}

std::optional<QString> moveAsideBroken(const QString& programPath, Error* err)
{
    std::string from;
    if (!detail::passFault(FsOp::Move, programPath, err) || !detail::resolve(programPath, from, err))
        return std::nullopt;
    // An older broken file is kept: the next free NAME.broken, .broken.2 ...
    // is taken, never replaced. A rename needs no right on the file itself.
    for (int n = 1; n < 10000; ++n) {
        const QString aside = programPath + QStringLiteral(".broken") + (n > 1 ? u'.' + QString::number(n) : QString());
        std::string to;
        if (!detail::passFault(FsOp::Move, aside, err) || !detail::resolve(aside, to, err))
            return std::nullopt;
        const int e = detail::renameNoReplace(detail::placeOf(from), detail::placeOf(to), /*isFolder=*/false);
        if (e == 0) {
            if (err)
                *err = Error{};
            return aside;
        }
        // Only a taken name leads to the next number; any other error would meet every name alike,
        // so it ends the search.
        if (e != EEXIST) {
            detail::failErrno(err, programPath, e);
            return std::nullopt;
        }
    }
    detail::failErrno(err, programPath, EEXIST);
    return std::nullopt;
}

}  // namespace core
