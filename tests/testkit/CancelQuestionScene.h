#pragma once
// A folder whose copy the user asks to cancel while its big file is being
// copied on a copy thread, for each engine that copies folder trees:
//   <source>\big.bin     20 MiB (three chunks at the least)
//   <source>\sub\later.txt
//   <target>\big.bin     "old", when the case replaces an old target
// The cancel is pressed at an item the operation shows once the source's
// own files are queued and before it reaches sub; while the question is
// open the copy must stand still (HeldCopy). Yes stops big.bin without a
// trace and nothing after it begins; No lets everything complete.
//
//   class CancelQuestion : public EngineTest, public ::testing::WithParamInterface<testkit::CancelQuestionCase> {};
//   TEST_P(CancelQuestion, ...) {
//       testkit::CancelQuestionScene scene(drives, GetParam(), "C:\\top", "D:\\top");
//       scene.cancelAt(progress, "C:\\top\\");
//       ... run the copy, check its result ...
//       scene.expectOutcome();
//   }
//   INSTANTIATE_TEST_SUITE_P(Answers, CancelQuestion, ::testing::ValuesIn(testkit::cancelQuestionCases()),
//                            testkit::cancelQuestionName);
#include "tests/testkit/HeldCopy.h"

#include <QString>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testkit {

class DriveFixture;
class RecordingProgress;

struct CancelQuestionCase {
    const char* name;
    bool yes;
    bool oldTarget;   // big.bin replaces an older big.bin
    bool hidden;      // a source with attributes goes through a named temporary file
};
void PrintTo(const CancelQuestionCase& c, std::ostream* os);

// Yes and No, each onto an old target and into a new one, each once
// through a named temporary file.
const std::vector<CancelQuestionCase>& cancelQuestionCases();
std::string cancelQuestionName(const ::testing::TestParamInfo<CancelQuestionCase>& info);

class CancelQuestionScene {
public:
    CancelQuestionScene(DriveFixture& drives, const CancelQuestionCase& c, const QString& source,
                        const QString& target);

    // Presses the cancel when the progress shows item (once).
    void cancelAt(RecordingProgress& progress, const QString& item);
    // After the run: big.bin as the answer leaves it, later.txt copied only
    // after No, no temporary file left.
    void expectOutcome() const;

private:
    DriveFixture& drives_;
    const CancelQuestionCase c_;
    const QString target_;
    const std::string big_;
    std::optional<std::string> before_;
    HeldCopy held_;
    bool pressed_ = false;
};

}  // namespace testkit
