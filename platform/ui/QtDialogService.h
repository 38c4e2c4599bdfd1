#pragma once
// The dialog service of the running program: QMessageBox, QInputDialog,
// QFileDialog and QColorDialog, each owned by the active window.
#include "DialogService.h"

namespace ui {

class QtDialogService : public DialogService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<uint32_t> chooseColor(uint32_t initial) override;
    void runModal(ModalWindow& window) override;
    void yield() override;

    // "desc|*.exe;*.com|all|*.*" -> "desc (*.exe *.com);;all (*.*)".
    static QString qtFilter(const QString& windowsFilter);
    // Message text: a carriage return, alone or before a line feed, breaks the line.
    static QString displayText(const QString& text);
};

}  // namespace ui
