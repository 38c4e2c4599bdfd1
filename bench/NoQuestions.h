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

class NoQuestions : public ui::DialogService {
public:
    int msgBox(const QString& prompt, int, const QString&) override
    {
        if (prompt.startsWith(QStringLiteral("イニシャルファイルが見つかりません．")))
            return ui::vbOK;
        std::fprintf(stderr, "unexpected question: %s\n", prompt.toLocal8Bit().constData());
        std::exit(1);
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const ui::FileDialogRequest&) override { return {}; }
    std::optional<QString> saveFile(const ui::FileDialogRequest&) override { return {}; }
    std::optional<uint32_t> chooseColor(uint32_t) override { return {}; }
    void runModal(ui::ModalWindow& window) override { window.endModal(); }
    void yield() override { QCoreApplication::processEvents(); }
};

}  // namespace bench
