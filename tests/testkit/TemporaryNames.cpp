#include "tests/testkit/TemporaryNames.h"

#include "platform/core/FileServiceDetail.h"

namespace testkit {

FixedTemporaryNames::FixedTemporaryNames(uint64_t bits)
{
    core::detail::setTemporaryNameBits([bits] { return bits; });
}

FixedTemporaryNames::~FixedTemporaryNames() { core::detail::setTemporaryNameBits({}); }

QString FixedTemporaryNames::beside(const QString& path, const char* tag) const
{
    return path.left(path.lastIndexOf(u'\\') + 1)
           + QString::fromStdString(core::detail::temporarySibling("name", tag));
}

}  // namespace testkit
