/*
 * Wraps a QComboBox and raises Click and Change from two sides: Qt's activated and textEdited
 * signals report what the user does, and the setters raise the events themselves because those
 * signals stay silent for changes from code. Changes to the list run with the combo's signals
 * blocked. The design snapshot holds items, index and typed text.
 */
#include "ComboBox.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

ComboBox::ComboBox(Control* parent, QString name, int style) : Control(parent, std::move(name)), style_(style)
{
    combo_ = new QComboBox;
    combo_->setEditable(style == vbComboDropdown);
    // Otherwise Enter in the edit field would add the typed text to the list.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int) {
        if (!quiet())
            Click();
    });
    attach(combo_);
    // Only an editable combo has a line edit. It receives its own mouse and key events, so it is
    // registered as a further source of this control.
    if (QLineEdit* edit = combo_->lineEdit()) {
        addEventSource(edit);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this] {
            if (!quiet())
                Change();
        });
    }
}

void ComboBox::AddItem(const QString& text, int index)
{
    touch();
    const int before = combo_->currentIndex();
    const QSignalBlocker block(combo_);
    if (index < 0 || index >= combo_->count())
        combo_->addItem(text);
    else
        combo_->insertItem(index, text);
    // Adding never chooses an item.
    if (before < 0)
        combo_->setCurrentIndex(-1);
}

void ComboBox::RemoveItem(int index)
{
    touch();
    if (index < 0 || index >= combo_->count())
        return;
    const QSignalBlocker block(combo_);
    combo_->removeItem(index);
}

void ComboBox::Clear()
{
    touch();
    const QSignalBlocker block(combo_);
    combo_->clear();
}

QString ComboBox::List(int index) const
{
    touch();
    return index >= 0 && index < combo_->count() ? combo_->itemText(index) : QString();
}

void ComboBox::setList(int index, const QString& text)
{
    touch();
    if (index >= 0 && index < combo_->count())
        combo_->setItemText(index, text);
}

int ComboBox::ListCount() const
{
    touch();
    return combo_->count();
}

int ComboBox::ListIndex() const
{
    touch();
    return combo_->currentIndex();
}

void ComboBox::setListIndex(int index)
{
    touch();
    // An index out of range clears the choice: with three items, 3 becomes -1, and no Click
    // follows.
    if (index < -1 || index >= combo_->count())
        index = -1;
    // Compared before the change, since choosing the current item again must not raise Click.
    const bool changed = index != combo_->currentIndex();
    {
        const QSignalBlocker block(combo_);
        combo_->setCurrentIndex(index);
    }
    if (changed && index >= 0 && !quiet())
        Click();
}

QString ComboBox::Text() const
{
    touch();
    return combo_->currentText();
}

void ComboBox::setText(const QString& text)
{
    touch();
    if (combo_->isEditable()) {
        combo_->setEditText(text);
        if (!quiet())
            Change();
        return;
    }
    // A drop-down list accepts only a text it contains; another text leaves the choice as it is.
    const int i = combo_->findText(text);
    if (i >= 0)
        setListIndex(i);
}

void ComboBox::saveDesign()
{
    Control::saveDesign();
    design_.items.clear();
    for (int i = 0; i < combo_->count(); ++i)
        design_.items << combo_->itemText(i);
    design_.index = combo_->currentIndex();
    design_.text = combo_->currentText();
}

void ComboBox::restoreDesign()
{
    Control::restoreDesign();
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->addItems(design_.items);
    combo_->setCurrentIndex(design_.index);
    if (combo_->isEditable())
        combo_->setEditText(design_.text);
}

}  // namespace ui
