/*
 * Wraps a combo box as a control whose entries are found by their drive letter, and passes the
 * combo's index changes on as Change.
 */
#include "DriveListBox.h"

#include <QComboBox>

namespace ui {

DriveListBox::DriveListBox(Control* parent, QString name) : Control(parent, std::move(name))
{
    combo_ = new QComboBox;
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int index) {
        if (index >= 0 && !quiet())
            Change();
    });
    attach(combo_);
}

void DriveListBox::setDrives(const QStringList& entries)
{
    touch();
    // Clearing and refilling move the combo's index; with its signals blocked, a new list raises
    // no Change.
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->addItems(entries);
}

int DriveListBox::ListCount() const
{
    touch();
    return combo_->count();
}

QString DriveListBox::List(int index) const
{
    touch();
    return index >= 0 && index < combo_->count() ? combo_->itemText(index) : QString();
}

QString DriveListBox::Drive() const
{
    touch();
    return combo_->currentText();
}

void DriveListBox::setDrive(const QString& text)
{
    touch();
    if (text.isEmpty())
        return;
    const QChar letter = text.front().toLower();
    // The first match wins, so "C:\dir" chooses "c: [HOME]"; with no match the choice stays as it
    // was.
    for (int i = 0; i < combo_->count(); ++i)
        if (!combo_->itemText(i).isEmpty() && combo_->itemText(i).front().toLower() == letter) {
            combo_->setCurrentIndex(i);
            return;
        }
}

}  // namespace ui
