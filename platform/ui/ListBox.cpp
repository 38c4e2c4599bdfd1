/*
 * Wraps a QListWidget, which holds the items, the current row and the selection; only the
 * multi-select mode is mirrored in a member. A change of current row raises Click, whether the
 * user or setListIndex caused it, so methods that remove or rebuild items block the list's signals
 * first. The current row and the selected rows are separate things once several rows may be
 * selected.
 */
#include "ListBox.h"

#include <QListWidget>

namespace ui {

ListBox::ListBox(Control* parent, QString name) : Control(parent, std::move(name))
{
    list_ = new QListWidget;
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
        // Row -1 means no current row, so clearing the choice raises no Click.
        if (row >= 0 && !quiet())
            Click();
    });
    attach(list_);
    // Mouse events of an item view arrive at its viewport, not at the list widget itself.
    addEventSource(list_->viewport());
}

void ListBox::AddItem(const QString& text, int index)
{
    touch();
    // An index equal to the count, or a negative one, appends.
    if (index < 0 || index >= list_->count())
        list_->addItem(text);
    else
        list_->insertItem(index, text);
}

void ListBox::RemoveItem(int index)
{
    touch();
    if (index < 0 || index >= list_->count())
        return;
    // Removing the current row makes another row current, which would otherwise raise Click.
    const QSignalBlocker block(list_);
    // takeItem hands ownership to the caller, so the item must be deleted here.
    delete list_->takeItem(index);
}

void ListBox::Clear()
{
    touch();
    const QSignalBlocker block(list_);
    list_->clear();
}

QString ListBox::List(int index) const
{
    touch();
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text() : QString();
}

void ListBox::setList(int index, const QString& text)
{
    touch();
    if (QListWidgetItem* item = list_->item(index))
        item->setText(text);
}

int ListBox::ListCount() const
{
    touch();
    return list_->count();
}

int ListBox::ListIndex() const
{
    touch();
    return list_->currentRow();
}

void ListBox::setListIndex(int index)
{
    touch();
    if (index < -1 || index >= list_->count())
        index = -1;
    if (index < 0) {
        list_->setCurrentRow(-1);
        return;
    }
    // In the multi-select modes only the current row moves and the selection stays; in single mode
    // the new row also becomes the one selected.
    list_->setCurrentRow(index, multiSelect_ == vbMultiSelectNone ? QItemSelectionModel::ClearAndSelect
                                                                  : QItemSelectionModel::NoUpdate);
}

bool ListBox::Selected(int index) const
{
    touch();
    const QListWidgetItem* item = list_->item(index);
    return item && item->isSelected();
}

void ListBox::setSelected(int index, bool selected)
{
    touch();
    if (QListWidgetItem* item = list_->item(index))
        item->setSelected(selected);
}

int ListBox::SelCount() const
{
    touch();
    return int(list_->selectedItems().size());
}

// Follows the current row, not the selection, so it matches ListIndex().
QString ListBox::Text() const
{
    touch();
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->text() : QString();
}

void ListBox::setMultiSelect(int mode)
{
    touch();
    multiSelect_ = mode;
    list_->setSelectionMode(mode == vbMultiSelectExtended ? QAbstractItemView::ExtendedSelection
                            : mode == vbMultiSelectSimple ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
}

void ListBox::saveDesign()
{
    Control::saveDesign();
    // Emptied first, or a second save would append to the earlier items.
    design_.items.clear();
    for (int i = 0; i < list_->count(); ++i)
        design_.items << list_->item(i)->text();
    design_.multiSelect = multiSelect_;
}

void ListBox::restoreDesign()
{
    Control::restoreDesign();
    // Keeps the rebuild from raising Click. Texts and the mode come back, not which rows were
    // current or selected.
    const QSignalBlocker block(list_);
    list_->clear();
    list_->addItems(design_.items);
    setMultiSelect(design_.multiSelect);
}

}  // namespace ui
