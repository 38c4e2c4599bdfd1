#pragma once
// The restore program's answers read from a file named by its environment,
// so that tests run the real program as a subprocess:
//   TAVO_JOINBACK_SCRIPT  one answer per question, in order: "OK", "Cancel",
//                         "Yes", "No", "save <program path>" or "save"
//                         (cancel); " wait" after an answer makes the
//                         program create "<log>.wait" once the question is
//                         logged and hold the answer until that file is gone
//                         (the test swaps disks meanwhile).
//   TAVO_JOINBACK_LOG     every question, one line each:
//                         "msgbox<TAB>title<TAB>style<TAB>text" (line
//                         feeds written as "\n") or "save<TAB>title<TAB>name".
// A question the script does not answer is logged as "unexpected" and
// answered Cancel.
#include "platform/ui/DialogService.h"

#include <QStringList>
#include <memory>

namespace joinback {

class ScriptedEnvironmentDialogs : public ui::DecliningDialogService {
public:
    // nullptr unless the environment names a script.
    static std::unique_ptr<ScriptedEnvironmentDialogs> fromEnvironment();

    int msgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> saveFile(const ui::FileDialogRequest& request) override;

private:
    // The next answer, after logging the question; waits when the script says so.
    QString answer(const QString& logLine);

    QStringList script_;
    int next_ = 0;
    QString logPath_;
};

}  // namespace joinback
