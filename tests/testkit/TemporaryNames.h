#pragma once
// The program's temporary names made predictable for one test, so that a
// test can put another program's file under the name that a copy or a
// move is about to take, or name the one a kept source stays under.
//
//   testkit::FixedTemporaryNames fixed;   // the same random part for every name
//   drives.write(fixed.beside("D:\\dst", "copy"), "someone else's");
#include <QString>
#include <cstdint>

namespace testkit {

class FixedTemporaryNames {
public:
    explicit FixedTemporaryNames(uint64_t bits = 0x2a);
    ~FixedTemporaryNames();   // random names again
    FixedTemporaryNames(const FixedTemporaryNames&) = delete;
    FixedTemporaryNames& operator=(const FixedTemporaryNames&) = delete;

    // The program path of the temporary of kind tag ("copy", "move",
    // "part", "save") made beside path.
    QString beside(const QString& path, const char* tag) const;
};

}  // namespace testkit
