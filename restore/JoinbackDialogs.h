#pragma once
// The restore program's own questions on screen: message boxes and the save
// dialog, without an owner window, speaking program paths.
#include "platform/ui/DialogService.h"

namespace joinback {

class JoinbackDialogs : public ui::DialogService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    std::optional<QString> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileDialogRequest& request) override;
    std::optional<uint32_t> chooseColor(uint32_t) override { return std::nullopt; }
    void runModal(ui::ModalWindow&) override {}
    void yield() override;
};

}  // namespace joinback
