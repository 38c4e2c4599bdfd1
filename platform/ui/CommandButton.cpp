/*
 * Builds a command button from a QPushButton with a label inside and keeps the Default and Cancel
 * flags exclusive within a form. Clicks by the user arrive through Qt's clicked signal, while
 * setValue raises Click directly. Cancel is merely recorded here; Default is also passed on to the
 * Qt button.
 */
#include "CommandButton.h"

#include "Form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

CommandButton::CommandButton(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    // A Windows button wraps a long caption at its blanks; a QPushButton
    // never wraps, so the caption lives in a word-wrapping label inside it.
    button_ = new QPushButton;
    // In a dialog, Qt would otherwise make whichever button has the focus the default one.
    button_->setAutoDefault(false);
    label_ = new QLabel(caption, button_);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    // The label covers the button's face; presses have to pass through it to the button.
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(button_);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->addWidget(label_);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] {
        if (!quiet())
            Click();
    });
    attach(button_);
}

QString CommandButton::Caption() const
{
    touch();
    return label_->text();
}

void CommandButton::setCaption(const QString& caption)
{
    touch();
    label_->setText(caption);
}

void CommandButton::setDefault(bool on)
{
    touch();
    // Takes the flag from the form's other buttons first. The nested call passes false and so
    // skips this search, which ends the recursion.
    if (on && form()) {
        for (FormMember* m : form()->members()) {
            auto* other = dynamic_cast<CommandButton*>(m);
            if (other && other != this && other->default_)
                other->setDefault(false);
        }
    }
    default_ = on;
    button_->setDefault(on);
}

void CommandButton::setCancel(bool on)
{
    touch();
    if (on && form()) {
        for (FormMember* m : form()->members()) {
            auto* other = dynamic_cast<CommandButton*>(m);
            if (other && other != this && other->cancel_)
                other->setCancel(false);
        }
    }
    cancel_ = on;
}

void CommandButton::setValue(bool value)
{
    touch();
    if (value)
        Click();
}

void CommandButton::setPicture(const Picture& picture)
{
    touch();
    button_->setIcon(picture.icon());
    // A null picture clears the icon but leaves the icon size alone.
    if (!picture.isNull())
        button_->setIconSize(picture.pixmap().size());
}

void CommandButton::saveDesign()
{
    Control::saveDesign();
    design_.caption = label_->text();
    design_.isDefault = default_;
    design_.isCancel = cancel_;
}

void CommandButton::restoreDesign()
{
    Control::restoreDesign();
    label_->setText(design_.caption);
    // Called only on a difference, because switching the flag on also searches the form and clears
    // it on other buttons.
    if (default_ != design_.isDefault)
        setDefault(design_.isDefault);
    if (cancel_ != design_.isCancel)
        setCancel(design_.isCancel);
}

}  // namespace ui
