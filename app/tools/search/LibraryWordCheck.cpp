/*
 * Fits the support library's word search to the search's content test: goOn turns the stop flag
 * into the answer the library asks for, 1 to read on and 0 to give up.
 */
#include "app/tools/search/LibraryWordCheck.h"

#include "app/fshelpbind/FshelpLibrary.h"

namespace {

int32_t goOn(void* stop) { return static_cast<const StopFlag*>(stop)->raised() ? 0 : 1; }

}  // namespace

int32_t libraryWordCheck(const QString& path, const QByteArray& word, int32_t ignoreCase, const StopFlag& stop)
{
    // The const_cast only serves the callback's void pointer; goOn reads the flag as const again.
    return FshelpLibrary::instance().IncludeWordCheckWhile(path.toUtf8().constData(), word.constData(), ignoreCase,
                                                           goOn, const_cast<StopFlag*>(&stop));
}
