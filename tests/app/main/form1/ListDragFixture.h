#pragma once
// Main-window tests that drag file-list rows through the drag manager.
#include "MainWindowFixture.h"

#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"

class ListDragTest : public MainWindowTest {
protected:
    ~ListDragTest() override
    {
        if (drag.isActive())
            drag.cancel();
    }

    // Selects the rows and drags them off the list as the mouse does: the
    // press, the row click that arms the list, a move past the threshold.
    void dragRows(const QStringList& names)
    {
        form.ListView1.setMultiSelect(true);
        for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
            form.ListView1.ListItems(i).setSelected(false);
        for (const QString& name : names)
            row(name).setSelected(true);
        form.ListView1_MouseDown(ui::vbLeftButton, 0, 300, 400);
        form.ListView1_ItemClick(row(names.first()));
        ASSERT_TRUE(state.Drag.FileListActive());
        form.ListView1_MouseMove(ui::vbLeftButton, 0, 300, 420);
        ASSERT_TRUE(drag.isActive());
        ASSERT_EQ(drag.source(), &form.ListView1);
    }

    // Where a row lies in the list, in its event coordinates.
    QPoint pointOf(const QString& name) const
    {
        const ui::ListItem wanted = row(name);
        for (int y = 0; y < form.ListView1.Height(); y += 15)
            if (form.ListView1.HitTest(285, y) == wanted)
                return {285, y + 30};
        ADD_FAILURE() << "no row " << name.toStdString();
        return {};
    }

    ui::DragManager& drag = ui::DragManager::instance();
};
