// Window layout: the resize rules, the three splitter bars and the layout
// reset. The arithmetic is LayoutModel's; here the window reads its
// controls into the model and puts the result back.
#include "app/main/form1/Form1.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Screen.h"

#include <QRect>

namespace {

// The rectangle is filled by position as left, top, width, height; place() writes the four back in
// the same order.
TwipsRect rectOf(const ui::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

// Sets only what changed, so that a drag moves one bar and nothing else.
void place(ui::Control& c, const TwipsRect& r)
{
    // Each test reads the control's live value, so a rectangle equal to what the control already
    // has causes no setter call at all.
    if (c.Left() != r.left)
        c.setLeft(r.left);
    if (c.Top() != r.top)
        c.setTop(r.top);
    if (c.Width() != r.width)
        c.setWidth(r.width);
    if (c.Height() != r.height)
        c.setHeight(r.height);
}

}  // namespace

// The controls themselves hold the layout between events: each handler takes a fresh snapshot
// here, changes it through the model and hands it to applyLayout().
MainLayout Form1::currentLayout() const
{
    MainLayout m;
    m.formWidth = Width();
    m.formHeight = Height();
    m.treeBar = rectOf(TreeViewSeparatorLine);
    m.listBar = rectOf(TreeViewListViewSeparatorLine);
    m.corner = rectOf(TreeViewListViewSeparatorLine2);
    m.tree1 = rectOf(TreeView1);
    m.tree2 = rectOf(TreeView2);
    m.list = rectOf(ListView1);
    m.frame = rectOf(Frame1);
    return m;
}

// Writes back the seven control rectangles only. The form's own width and height in the model are
// input, so a change to them there would not resize the window.
void Form1::applyLayout(const MainLayout& m)
{
    place(TreeViewSeparatorLine, m.treeBar);
    place(TreeViewListViewSeparatorLine, m.listBar);
    place(TreeViewListViewSeparatorLine2, m.corner);
    place(TreeView1, m.tree1);
    place(TreeView2, m.tree2);
    place(ListView1, m.list);
    place(Frame1, m.frame);
}

void Form1::Form_Resize()
{
    MainLayout m = currentLayout();
    // The snapshot knows only the present height, so the earlier one is passed in beside it.
    layout::resize(m, LastFormHeight);
    applyLayout(m);
}

// ---- tree bar ----

void Form1::TreeViewSeparatorLine_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button == ui::vbLeftButton)
        TreeSeparatorDragging = true;
}

void Form1::TreeViewSeparatorLine_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X;
    // Both conditions are needed: the flag shows that the press began on this bar, and the button
    // test ignores moves reported with any other button value. The flag stays set in that case, so
    // the drag can go on.
    if (Button != ui::vbLeftButton || !TreeSeparatorDragging)
        return;
    MainLayout m = currentLayout();
    // Only the vertical position counts for this bar. When the model answers false, the snapshot
    // is dropped and the controls stay untouched.
    if (layout::dragTreeBar(m, Y))
        applyLayout(m);
}

void Form1::TreeViewSeparatorLine_MouseUp(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button != ui::vbLeftButton || !TreeSeparatorDragging)
        return;
    // The release works from where the last applied move left the controls; the pointer position
    // of the release itself is not used.
    MainLayout m = currentLayout();
    layout::releaseTreeBar(m);
    applyLayout(m);
    TreeSeparatorDragging = false;
}

// ---- list bar ----

void Form1::TreeViewListViewSeparatorLine_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button == ui::vbLeftButton)
        ListSeparatorDragging = true;
}

void Form1::TreeViewListViewSeparatorLine_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)Y;
    if (Button != ui::vbLeftButton || !ListSeparatorDragging)
        return;
    MainLayout m = currentLayout();
    // The counterpart of the tree bar's move: here only the horizontal position is passed on.
    if (layout::dragListBar(m, X))
        applyLayout(m);
}

void Form1::TreeViewListViewSeparatorLine_MouseUp(int Button, int Shift, int X, int Y)
{
    // Any button ends a drag of the list bar.
    (void)Button, (void)Shift, (void)X, (void)Y;
    // Without a drag begun by a left press on this bar, a release changes nothing.
    if (!ListSeparatorDragging)
        return;
    MainLayout m = currentLayout();
    layout::releaseListBar(m);
    applyLayout(m);
    ListSeparatorDragging = false;
}

// ---- corner box ----

void Form1::TreeViewListViewSeparatorLine2_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button == ui::vbLeftButton)
        CornerSeparatorDragging = true;
}

void Form1::TreeViewListViewSeparatorLine2_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    if (Button != ui::vbLeftButton || !CornerSeparatorDragging)
        return;
    MainLayout m = currentLayout();
    // The corner box passes on both coordinates, so one move can change the layout in both
    // directions.
    if (layout::dragCorner(m, X, Y))
        applyLayout(m);
}

void Form1::TreeViewListViewSeparatorLine2_MouseUp(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    // Unlike the list bar, releasing another button here leaves the corner drag running.
    if (Button != ui::vbLeftButton || !CornerSeparatorDragging)
        return;
    MainLayout m = currentLayout();
    layout::releaseCorner(m);
    applyLayout(m);
    CornerSeparatorDragging = false;
}

// ---- layout reset ----

void Form1::reformicon_Mousedown(int, int, int, int) { pressToolButton(reformicon); }

void Form1::reformicon_MouseMove(int, int, int, int) { showToolHint(reformicon); }

void Form1::reformicon_MouseUp(int, int, int, int)
{
    reformicon.setVisible(true);
    // Pending events are handled now, so the image can be painted again before the modal question
    // holds this handler up.
    ui::DoEvents();
    SoundPlay(core::programFolder() + QStringLiteral("\\kinou.wav"));
    if (ui::MsgBox(QStringLiteral("サイズが初期値に戻ります。\rリフォームしてもよろしいですか？"),
                   ui::vbOKCancel | ui::vbQuestion, QStringLiteral("表示サイズエラーを修復する"))
        == ui::vbCancel)
        return;
    // Reached only when the question was not cancelled; until then neither sizes nor position have
    // been touched.
    placeAtDesignSizeOnScreen();
}

std::vector<TwipsRect> Form1::screenAreas() const
{
    std::vector<TwipsRect> areas;
    // Width and height are copied rather than worked out from the right and bottom edges, because
    // QRect's right() is left + width - 1: a screen at 0 that is 1920 wide has right() 1919.
    // Nothing is scaled here, so the areas must already be in the unit of the form's Left() and
    // Width().
    for (const QRect& r : ui::Screen::Areas())
        areas.push_back({r.left(), r.top(), r.width(), r.height()});
    return areas;
}

void Form1::placeAtDesignSizeOnScreen()
{
    // Each size change lays the window out afresh; then the design places.
    setWidth(DesignLayout.FormWidth);
    setHeight(DesignLayout.FormHeight);
    // Taken after both size changes, so that the model sees the design width and height as the
    // form's size.
    MainLayout m = currentLayout();
    layout::apply(m, DesignLayout);
    applyLayout(m);
    // A window whose title bar no screen shows could never be moved back.
    const std::vector<TwipsRect> screens = screenAreas();
    // The empty test must come first: it also protects screens.front() below. A window in a usable
    // place keeps its position and only its size and inner layout are reset.
    if (!screens.empty() && !layout::isUsablePlace({Left(), Top(), Width(), Height()}, screens)) {
        // Centres on the first area reported, using the size the window has now.
        const TwipsRect centred = layout::centredOn(Width(), Height(), screens.front());
        Move(centred.left, centred.top);
    }
}
