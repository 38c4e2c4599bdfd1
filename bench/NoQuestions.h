#pragma once
// The dialog service of a timing program that starts the main window: the
// running program's service would open windows. A bench starts without a
// settings file, which the start-up reports; any other question is a fault
// of the bench (or of the program) and ends it with status 1.
#include "platform/ui/DialogService.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace bench {

class NoQuestions : public ui::DecliningDialogService {
public:
    int msgBox(const QString& prompt, int, const QString&) override
    {
        if (prompt.startsWith(QStringLiteral("イニシャルファイルが見つかりません．")))
            return ui::vbOK;
        std::fprintf(stderr, "unexpected question: %s\n", prompt.toLocal8Bit().constData());
        std::exit(1);
    }
    void runModal(ui::ModalWindow& window) override { window.endModal(); }
    void yield() override { QCoreApplication::processEvents(); }
};

}  // namespace bench
