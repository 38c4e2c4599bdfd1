/*
 * Decodes a caller's C string as strict UTF-8; being stateless, the decoder also reports a
 * sequence cut off at the end as an error.
 */
#include "ProgramPathArg.h"

#include <QStringDecoder>
#include <cstring>

namespace fshelp {

std::optional<QString> programPathArg(const char* text)
{
    if (!text)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString path = decoder(QByteArrayView(text, static_cast<qsizetype>(std::strlen(text))));
    if (decoder.hasError())
        return std::nullopt;
    return path;
}

}  // namespace fshelp
