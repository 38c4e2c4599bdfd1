#pragma once
// A window of the program. A subclass holds its controls as members, sets
// their design properties in design(), and overrides the handlers it has.
//
// Lifetime as the windows expect it: a form is loaded by Load(), Show(), or
// implicitly when one of its controls is touched; design() runs once, before
// the first load, and what it leaves is the design state; Form_Load runs at
// every load. Unload() asks Form_QueryUnload and Form_Unload (either may
// cancel), hides the window and puts every control back to its design state,
// so the next load starts afresh. Show(vbModal) returns when the window is
// hidden or unloaded.
//
// Geometry: Left, Top, Width and Height are the window's outer rectangle in
// twips (frame included), whatever the form's ScaleMode; ScaleWidth and
// ScaleHeight are the client area in the form's scale.
#include "Control.h"
#include "DialogService.h"
#include "WindowFrame.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QEventLoop;
class QMenuBar;

namespace ui {

class Menu;

enum FormShow : int { vbModeless = 0, vbModal = 1 };
enum BorderStyleValue : int {
    vbBSNone = 0,
    vbFixedSingle = 1,
    vbSizable = 2,
    vbFixedDialog = 3,
    vbFixedToolWindow = 4,
    vbSizableToolWindow = 5,
};
enum WindowStateValue : int { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1, vbAppWindows = 2, vbAppTaskManager = 3 };

class Form : public Control, public ModalWindow {
public:
    explicit Form(QString name);
    ~Form() override;

    // Lifetime.
    void Load();
    void Show(int modal = vbModeless);
    void Hide();
    // False when Form_QueryUnload or Form_Unload cancelled.
    bool Unload(int unloadMode = vbFormCode);
    bool IsLoaded() const { return loaded_; }

    // Handlers; a subclass overrides those it has.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(bool& cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
    virtual void Form_Unload(bool& cancel) { (void)cancel; }
    virtual void Form_Resize() {}
    virtual void Form_Paint() {}

    // Window properties.
    QString Caption() const;
    void setCaption(const QString& caption);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void setShowInTaskbar(bool show);
    bool MaxButton() const { return maxButton_; }
    void setMaxButton(bool on);
    bool MinButton() const { return minButton_; }
    void setMinButton(bool on);
    bool ControlBox() const { return controlBox_; }
    void setControlBox(bool on);
    // Keeps the window above all others.
    bool TopMost() const { return topMost_; }
    void setTopMost(bool on);
    int WindowState() const;
    void setWindowState(int state);
    void setIcon(const ui::Picture& icon);
    // A picture behind the controls, from the client area's top-left corner.
    ui::Picture Picture() const { return picture_; }
    void setPicture(const ui::Picture& picture);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);

    // Outer geometry in twips.
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    void setLeft(int left) override;
    void setTop(int top) override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void Move(int left, int top = -1, int width = -1, int height = -1) override;
    // Places the form so that its client area (not its outer frame) has the
    // given size in twips, whatever frame the desktop draws: for windows laid
    // out to the edge of their client area, whose last row of controls would
    // otherwise fall under the frame. A later resize by the user ends it.
    void MoveClient(int left, int top, int clientWidth, int clientHeight);
    // Client area in the form's scale.
    int ScaleWidth() const;
    int ScaleHeight() const;

    void setVisible(bool visible) override;
    void ZOrder(int position = 0) override;
    void setBackColor(Color color) override;
    // The control that has the focus, or nullptr.
    Control* ActiveControl() const;

    // Shows a menu's items at the pointer; returns after the chosen item's
    // Click handler has run (see PopupMenus for the test seam).
    void PopupMenu(Menu& menu);

    // ModalWindow.
    QString modalName() const override { return Name(); }
    void runModalLoop() override;
    bool isShown() const override;
    void endModal() override { Hide(); }
    void present() override;

    // The runtime's side.
    int scaleUnit() const override;
    int eventUnit() const override { return scaleUnit(); }
    QWidget* coordinateOrigin() const override { return client_; }
    QWidget* window() const { return widget(); }
    QMenuBar* menuBar();
    void updateMenuBar();
    bool filterEvent(QObject* watched, QEvent* event) override;
    // Loads the form when a member is touched (not while loading or unloading).
    void autoLoad();
    // True while design() runs or the design state is put back: changes then raise no events.
    bool isRestoringDesign() const { return restoring_ || designing_; }
    bool isLoading() const { return loading_; }
    // The frame buttons the window's properties give it.
    FrameButtons frameButtons() const;
    // Frame sizes in pixels: the window's own once shown, else an estimate.
    QMargins frameMargins() const;
    const std::vector<FormMember*>& members() const { return members_; }

protected:
    // Sets the design properties of the form and its controls; runs once,
    // before the first load.
    virtual void design() {}
    QWidget* childHost() const override { return client_; }
    bool clickOnRelease() const override { return true; }
    void applyGeometry() override;
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class FormMember;
    class Window;
    void registerMember(FormMember* member);
    void unregisterMember(FormMember* member);
    void applyWindowFlags();
    void showWindow();
    QSize expectedClientSize() const;
    void raiseResize();
    // From the window.
    void windowResized();
    void windowMoved();
    void windowShown();
    void windowHidden();
    void windowStateChanged();
    void windowActivated(bool active);
    void windowPainted();
    void closeRequested();

    struct FormDesign {
        QString caption;
        QRect outer;
        std::optional<QSize> client;
        int borderStyle = vbSizable;
        bool showInTaskbar = true, maxButton = true, minButton = true, controlBox = true, topMost = false;
        int scaleMode = vbTwips;
        ui::Picture picture;
    };

    Window* window_ = nullptr;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    FrameButtonsKeeper* keeper_ = nullptr;
    std::vector<FormMember*> members_;
    QRect outer_{0, 0, 4800, 3600};      // twips
    std::optional<QSize> designClient_;  // twips, set by MoveClient
    QMargins appliedMargins_;
    QSize lastClient_{-1, -1};
    bool loaded_ = false, loading_ = false, unloading_ = false, restoring_ = false, designed_ = false;
    bool designing_ = false;
    bool firstShowPending_ = false, painting_ = false, applying_ = false;
    int borderStyle_ = vbSizable;
    bool showInTaskbar_ = true, maxButton_ = true, minButton_ = true, controlBox_ = true, topMost_ = false;
    int scaleMode_ = vbTwips;
    QEventLoop* modalLoop_ = nullptr;
    ui::Picture picture_;
    FormDesign formDesign_;
};

}  // namespace ui
