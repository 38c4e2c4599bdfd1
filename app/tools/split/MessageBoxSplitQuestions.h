#pragma once
// The split's questions as the program's message boxes, through the dialog
// service (so they need no window, and ScriptedDialogs answers them in
// tests). The next-disk prompt shows the support library's own words.
#include "app/tools/split/SplitQuestions.h"

namespace split {

class MessageBoxSplitQuestions : public SplitQuestions {
public:
    bool askRetryDriveNotReady() override;
    bool askRetryShortage() override;
    void tellProgramNotMade() override;
    bool askNextDisk(const QString& text, const QString& caption) override;
    void tellFirstDiskBack() override;
    void tellSplitFailed(SplitFailure why) override;
    bool askForDiskOne() override;
    bool askEndWithoutInfoFile() override;
    void tellInfoFileNotMade(const QString& basePath) override;
};

}  // namespace split
