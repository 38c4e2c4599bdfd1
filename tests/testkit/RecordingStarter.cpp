/*
 * Logs the requests in one shared list, in call order, and answers with the preset results without
 * launching anything. The core owns the installed recorder; tests only borrow it.
 */
#include "RecordingStarter.h"

#include <memory>

namespace testkit {

int RecordingStarter::start(const QString& program, const QStringList& args, const QString& workingFolder,
                            int windowState)
{
    calls.push_back({Kind::Start, program, args, workingFolder, windowState});
    return startResult;
}

core::FoundProgram RecordingStarter::findExecutable(const QString& document)
{
    calls.push_back({Kind::FindExecutable, document, {}, {}, 0});
    return findResult;
}

int RecordingStarter::openDocument(const QString& document, const QString& workingFolder, int windowState)
{
    calls.push_back({Kind::OpenDocument, document, {}, workingFolder, windowState});
    return openResult;
}

RecordingStarter& RecordingStarter::install()
{
    auto starter = std::make_unique<RecordingStarter>();
    // Taken before the move, which leaves starter null. The reference is good only while the core
    // keeps this recorder.
    RecordingStarter& ref = *starter;
    core::setProgramStarter(std::move(starter));
    return ref;
}

void RecordingStarter::uninstall() { core::setProgramStarter(nullptr); }

}  // namespace testkit
