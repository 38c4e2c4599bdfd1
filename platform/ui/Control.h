#pragma once
// A control of a form: a thin wrapper over one Qt widget that gives the
// windows their properties in twips and their events (mouse, key, focus,
// drag) with Windows arguments.
#include "Color.h"
#include "Event.h"
#include "FormMember.h"
#include "Picture.h"

#include <QFont>
#include <QPointer>
#include <memory>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

class QEvent;
class QObject;

namespace ui {

// Scale modes of forms and picture boxes.
enum ScaleModeValue : int { vbTwips = 1, vbPixels = 3 };
// Drag method actions.
enum DragAction : int { vbCancelDrag = 0, vbBeginDrag = 1, vbEndDrag = 2 };
// Drag-over states.
enum DragState : int { vbEnter = 0, vbLeave = 1, vbOver = 2 };
// Mouse pointers.
enum MousePointerValue : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,
};
// Alignment of labels, text boxes and columns.
enum AlignmentValue : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

class Control : public FormMember {
public:
    ~Control() override;

    // Position and size, in the container's scale (twips unless the form or
    // picture box holding the control counts pixels).
    virtual int Left() const;
    virtual int Top() const;
    virtual int Width() const;
    virtual int Height() const;
    virtual void setLeft(int left);
    virtual void setTop(int top);
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    // Move(left) keeps the rest; -1 keeps a value.
    virtual void Move(int left, int top = -1, int width = -1, int height = -1);

    bool Visible() const;
    virtual void setVisible(bool visible);
    bool Enabled() const;
    virtual void setEnabled(bool enabled);
    QString Tag() const;
    void setTag(const QString& tag);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    void SetFocus();
    bool hasFocus() const;
    // 0 brings the control in front of its siblings, 1 sends it behind them.
    virtual void ZOrder(int position = 0);
    void Refresh();

    Color BackColor() const;
    virtual void setBackColor(Color color);
    Color ForeColor() const;
    virtual void setForeColor(Color color);
    // Font by the designs' font names (see Fonts).
    void setFont(const QString& name, double points, bool bold = false, bool italic = false, bool underline = false);
    QFont font() const;
    // The width (twips) of a one-line text in the control's font.
    int TextWidth(const QString& text) const;
    int MousePointer() const;
    void setMousePointer(int pointer);
    void setMouseIcon(const Picture& icon);  // the pointer for vbCustom

    // The program's own drag (see DragManager).
    Picture DragIcon() const;
    void setDragIcon(const Picture& icon);
    void Drag(int action = vbBeginDrag);

    // Events, with Windows arguments: Button and Shift bits, X and Y in the
    // scale of the control's container (its own for forms and picture boxes).
    Event<int, int, int, int> MouseDown, MouseMove, MouseUp;  // button, shift, x, y
    Event<> Click, DblClick;
    Event<int, int> KeyDown, KeyUp;  // keyCode, shift
    Event<int&> KeyPress;            // character code; set it to 0 to swallow the key
    Event<> GotFocus, LostFocus;
    Event<Control*, int, int, int> DragOver;  // source, x, y, state
    Event<Control*, int, int> DragDrop;       // source, x, y

    // The runtime's side.
    QWidget* widget() const { return widget_; }
    Control* container() const { return container_; }
    // Twips per unit of the coordinates this control gives its children.
    virtual int scaleUnit() const;
    // Twips per unit of this control's own event coordinates.
    virtual int eventUnit() const;
    // A point of the widget (pixels) in event units, and back.
    QPoint toEventUnits(QPoint widgetPixels) const;
    QPoint fromEventUnits(QPoint units) const;
    // The widget whose top-left corner is the origin of the event coordinates.
    virtual QWidget* coordinateOrigin() const { return widget_; }
    // The control whose widget holds w (w itself or a parent), or nullptr.
    static Control* fromWidget(const QWidget* w);
    // Filter of the widgets' events; true consumes the event.
    virtual bool filterEvent(QObject* watched, QEvent* event);
    // A control out of reach (a tab strip's page behind the one in front)
    // keeps its Visible property but shows nothing and takes no focus.
    void setOutOfReach(bool on);
    // A press gave this control the focus and has not reached it yet: a
    // GotFocus handler asks, to leave to the press what the press decides.
    bool awaitsPress() const { return pressAwaited_; }

protected:
    // parent: the form, frame or picture box that holds the control.
    Control(Control* parent, QString name);
    // Forms only.
    Control(Form* self, QString name);

    // Adopts the widget: events, geometry, the widget-to-control map.
    void attach(QWidget* widget);
    // A further widget whose events count as the control's (a viewport).
    void addEventSource(QWidget* source);
    // Where the control's children go.
    virtual QWidget* childHost() const { return widget_; }
    // Controls that raise Click on a mouse release over them (labels, images).
    virtual bool clickOnRelease() const { return false; }
    // The geometry in twips, relative to the container's origin.
    QRect geometryTwips() const { return geometry_; }
    virtual void applyGeometry();

    void saveDesign() override;
    void restoreDesign() override;
    // Raises GotFocus or LostFocus for a focus event of one of the control's
    // widgets, unless the window's activation or a pop-up menu caused it.
    void raiseFocusEvent(const QEvent* event);
    // Controls that paint their own background in their container's colour
    // (frames), so that a colour behind them does not show through.
    virtual bool opaqueByDefault() const { return false; }
    // The back colour set by the program, if any, without touching the
    // widget's palette (a form paints its own, see Form).
    bool hasOwnBackColor() const { return hasBack_; }
    Color ownBackColor() const { return back_; }
    void noteBackColor(Color color)
    {
        hasBack_ = true;
        back_ = color;
    }

    int toUnits(int twips) const;    // twips -> container units
    int fromUnits(int units) const;  // container units -> twips

private:
    void setGhosted(bool on);
    bool isPropagatedKey(const QEvent* event, const QWidget* w) const;
    friend class Form;
    struct Design {
        QRect geometry;
        bool visible = true, enabled = true;
        QString tag, toolTip;
        Picture dragIcon, mouseIcon;
        int mousePointer = 0;
        bool hasBack = false, hasFore = false;
        Color back = 0, fore = 0;
        QFont font;
    };
    void updateCursor();

    QPointer<QWidget> widget_;
    Control* container_ = nullptr;
    std::vector<QPointer<QWidget>> sources_;
    QRect geometry_;  // twips
    bool visible_ = true;
    bool enabled_ = true;
    QString tag_;
    Picture dragIcon_;
    Picture mouseIcon_;
    int mousePointer_ = vbDefault;
    bool hasBack_ = false, hasFore_ = false;
    Color back_ = 0, fore_ = 0;
    bool pressedInside_ = false;
    // A click that gives this control the focus reaches it as focus, then
    // press, then release. The GotFocus handler may yield to the event
    // loop before the press is delivered, which would deliver the release
    // first; such a release is held back until the press has been handled.
    bool pressAwaited_ = false;
    std::unique_ptr<QEvent> heldRelease_;
    QPointer<QObject> heldReleaseTarget_;
    bool ghosted_ = false;
    bool outOfReach_ = false;
    // The key event this control last raised, and the widget it came through.
    const QEvent* keyEvent_ = nullptr;
    QPointer<QWidget> keyWidget_;  // hidden while a press is held: paints nothing until the release
    Design design_;
};

}  // namespace ui
