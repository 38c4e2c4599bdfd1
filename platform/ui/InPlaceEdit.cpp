/*
 * Finds the line editor among the viewport's descendants and acts on it with text or a synthetic
 * key press, so the editor closes by its usual key handling.
 */
#include "InPlaceEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

namespace {

QLineEdit* openEditor(QWidget* viewport)
{
    const auto editors = viewport->findChildren<QLineEdit*>();
    // Newest first: a closed editor can linger hidden until its deferred deletion. If all are
    // hidden, the last one is returned.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
        if (!(*it)->isHidden())
            return *it;
    }
    return editors.isEmpty() ? nullptr : editors.last();
}

}  // namespace

void setInPlaceEditText(QWidget* viewport, const QString& text)
{
    if (QLineEdit* e = openEditor(viewport))
        e->setText(text);
}

void endInPlaceEdit(QWidget* viewport, bool commit)
{
    QLineEdit* e = openEditor(viewport);
    if (!e)
        return;
    QKeyEvent press(QEvent::KeyPress, commit ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &press);
    // The editor commits through a queued call.
    QCoreApplication::processEvents();
}

}  // namespace ui
