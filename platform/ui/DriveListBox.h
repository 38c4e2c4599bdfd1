#pragma once
// A drive list (Drive1 of the tool windows): a drop-down of drive entries
// ("c: [HOME]"), given by the window that owns it. Drive is the chosen
// entry; Change is raised when the user picks another one and when the
// program sets Drive to another entry.
#include "Control.h"

#include <QStringList>

class QComboBox;

namespace ui {

class DriveListBox : public Control {
public:
    DriveListBox(Control* parent, QString name);

    void setDrives(const QStringList& entries);
    int ListCount() const;
    QString List(int index) const;   // "" out of range
    QString Drive() const;
    // Chooses the entry whose letter is the text's first character (any case).
    void setDrive(const QString& text);

    Event<> Change;

private:
    QComboBox* combo_;
};

}  // namespace ui
