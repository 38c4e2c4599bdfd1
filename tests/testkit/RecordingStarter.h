#pragma once
// A ProgramStarter that starts nothing: it records each call and answers
// with the results a test sets.
//
//   auto& starter = testkit::RecordingStarter::install();   // the process's starter until uninstall()
//   starter.findResult = {core::StartNoAssociation, {}};
//   ... code under test ...
//   ASSERT_EQ(starter.calls.size(), 1u);
//   EXPECT_EQ(starter.calls[0].args, QStringList{"C:\\a b.txt"});
#include "platform/core/ProgramStarter.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace testkit {

class RecordingStarter : public core::ProgramStarter {
public:
    enum class Kind { Start, FindExecutable, OpenDocument };
    struct Call {
        Kind kind;
        QString program;        // the program, or the document for FindExecutable/OpenDocument
        QStringList args;
        QString workingFolder;
        int windowState = 0;
    };

    std::vector<Call> calls;
    int startResult = core::StartOk;
    core::FoundProgram findResult{core::StartOk, QStringLiteral("C:\\bin\\viewer")};
    int openResult = core::StartOk;

    int start(const QString& program, const QStringList& args, const QString& workingFolder,
              int windowState) override;
    core::FoundProgram findExecutable(const QString& document) override;
    int openDocument(const QString& document, const QString& workingFolder, int windowState) override;

    // Makes a new recorder the process's starter (core::programStarter())
    // and returns it; uninstall() puts the desktop starter back.
    static RecordingStarter& install();
    static void uninstall();
};

}  // namespace testkit
