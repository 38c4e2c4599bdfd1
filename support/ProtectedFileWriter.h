#pragma once
// Writes a protected file: header, then the scrambled body built from the
// plain file's front and back in large blocks.
#include <QString>
#include <cstdint>
#include <string_view>

namespace fshelp {

class ProtectedFileWriter {
public:
    // Result codes of AngoGo (fshelp.h). The size stored is the plain
    // file's own length, so no size text is taken.
    int32_t write(const QString& plain, const QString& target, std::string_view extension,
                  std::string_view attributeText, std::string_view password);

    // Plain bytes taken from each end per block (tests use tiny blocks).
    void setBlockBytes(int64_t bytes) { blockBytes_ = bytes > 0 ? bytes : 1; }

private:
    // 2 MiB from each end: one 4 MiB body write per block; larger blocks
    // measured no faster.
    int64_t blockBytes_ = 2 << 20;
};

}  // namespace fshelp
