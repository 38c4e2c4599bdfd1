#pragma once
// The line editor an item view opens for an in-place label edit, driven as
// the user would drive it: the list and the tree share this.
class QString;
class QWidget;

namespace ui {

// Puts text into the open editor of the view's viewport, if there is one.
void setInPlaceEditText(QWidget* viewport, const QString& text);

// Ends the open edit with Enter (commit) or Esc, and lets the editor's
// queued commit land before returning.
void endInPlaceEdit(QWidget* viewport, bool commit);

}  // namespace ui
