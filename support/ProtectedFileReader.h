#pragma once
// Restores the plain file beside a protected file: the even body offsets
// read forwards, then the odd ones backwards, in large blocks.
#include <QString>
#include <cstdint>
#include <string_view>

namespace fshelp {

class ProtectedFileReader {
public:
    // Result codes of UnAngoGo (fshelp.h).
    int32_t restore(const QString& protectedPath, std::string_view password);

    // Plain bytes restored per block (tests use tiny blocks).
    void setBlockBytes(int64_t bytes) { blockBytes_ = bytes > 0 ? bytes : 1; }

private:
    int64_t blockBytes_ = 2 << 20;
};

}  // namespace fshelp
