/*
 * Builds a source tree with a 20 MiB big.bin, presses cancel when a chosen item is shown, and
 * checks what the copy leaves for each answer. The constructor records the target's big.bin in
 * before_, the yardstick both while the question is open and after Yes. Call cancelAt before the
 * run and expectOutcome after it; the scene must outlive the run, because the progress callback
 * holds a pointer to it.
 */
#include "tests/testkit/CancelQuestionScene.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/ScriptedQuestions.h"

namespace testkit {

void PrintTo(const CancelQuestionCase& c, std::ostream* os) { *os << c.name; }

const std::vector<CancelQuestionCase>& cancelQuestionCases()
{
    static const std::vector<CancelQuestionCase> cases{
        {"YesKeepsTheOldTarget", true, true, true},
        {"YesLeavesNoNewTarget", true, false, false},
        {"NoReplacesTheOldTarget", false, true, false},
        {"NoCompletesTheNewTarget", false, false, true},
    };
    return cases;
}

std::string cancelQuestionName(const ::testing::TestParamInfo<CancelQuestionCase>& info) { return info.param.name; }

CancelQuestionScene::CancelQuestionScene(DriveFixture& drives, const CancelQuestionCase& c, const QString& source,
                                         const QString& target)
    : drives_(drives), c_(c), target_(target), big_(patternBytes(20u << 20, 7)), held_(target + "\\big.bin")
{
    drives.build({source + "\\sub\\later.txt=later", target + '\\'});
    drives.write(source + "\\big.bin", big_);
    if (c.oldTarget)
        drives.write(target + "\\big.bin", "old");
    if (c.hidden)
        core::setAttributes(source + "\\big.bin", core::AttrHidden);
    // Read after the optional old file is written, so it holds "old", or nullopt when the case has
    // no old target.
    before_ = drives.read(target + "\\big.bin");
}

void CancelQuestionScene::cancelAt(RecordingProgress& progress, const QString& item)
{
    progress.onItem = [this, &progress, item](int, const QString& shown) {
        // An item may be shown more than once; pressed_ lets only the first showing start the
        // cancel.
        if (shown != item || pressed_)
            return;
        pressed_ = true;
        held_.cancelWhenHeld(progress, c_.yes, [this] {
            EXPECT_EQ(drives_.read(target_ + "\\big.bin"), before_) << "the target changed while asked";
            if (c_.hidden) {
                EXPECT_EQ(drives_.temporaries(target_), 1) << "the copy's temporary file is there while asked";
            }
        });
    };
}

void CancelQuestionScene::expectOutcome() const
{
    // Yes: the file in hand stopped at the flag, and nothing after it began.
    EXPECT_EQ(held_.thirdChunkBegun(), !c_.yes);
    const std::optional<std::string> big = drives_.read(target_ + "\\big.bin");
    // EXPECT_TRUE on the comparison keeps 20 MiB of file content out of a failure message.
    EXPECT_TRUE(big == (c_.yes ? before_ : big_)) << "big.bin holds " << big.value_or("nothing").size() << " bytes";
    EXPECT_EQ(drives_.read(target_ + "\\sub\\later.txt"),
              c_.yes ? std::nullopt : std::optional<std::string>("later"));
    EXPECT_EQ(drives_.exists(target_ + "\\sub"), !c_.yes);
    EXPECT_EQ(drives_.temporaries(target_), 0);
}

}  // namespace testkit
