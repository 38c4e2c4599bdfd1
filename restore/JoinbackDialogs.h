#pragma once
// The restore program's own questions on screen: message boxes and the save
// dialog, without an owner window, speaking program paths.
#include "platform/ui/DialogService.h"

namespace joinback {

class JoinbackDialogs : public ui::DecliningDialogService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override;
    std::optional<QString> saveFile(const ui::FileDialogRequest& request) override;
    void yield() override;
};

}  // namespace joinback
