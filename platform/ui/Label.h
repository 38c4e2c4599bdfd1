#pragma once
#include "Control.h"

namespace ui {

class LabelWidget;

enum BorderStyleFlat : int { vbBorderNone = 0, vbFixedSingleBorder = 1 };

// A label: a caption, optionally bordered; Click on a release over it. A
// run of ideographic spaces in a caption is padding, laid out for the face
// the label has; a path too long for its label may be shortened in the
// middle (see layOutCaption).
class Label : public Control {
public:
    Label(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    int BorderStyle() const { return border_; }
    void setBorderStyle(int style);
    bool WordWrap() const;
    void setWordWrap(bool on);
    // A runtime addition: a one-line caption wider than the label (a path
    // of any length) shows its middle as "…", and the whole caption as a
    // tip when the pointer rests on it. Caption() stays the whole.
    bool PathEllipsis() const { return pathEllipsis_; }
    void setPathEllipsis(bool on);
    // As PathEllipsis, but "…" takes the place of the folders, so that the
    // drive and the whole file name stay (core::elidePathKeepingName).
    bool PathKeepsName() const { return pathKeepsName_; }
    void setPathKeepsName(bool on);
    // A runtime addition: a word-wrapped caption breaks inside a long run
    // without blanks (a path, a long name), as message boxes do, so that it
    // shows whole on as many lines as it needs. Caption() stays the whole.
    bool BreakLongRuns() const { return breakLongRuns_; }
    void setBreakLongRuns(bool on);
    // The height (twips) the caption needs at the label's width.
    int HeightForCaption() const;

protected:
    bool clickOnRelease() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

private:
    QString paddedCaption() const;
    void layOutCaption();
    // The width the label's text is drawn in: its contents less margins and indent.
    int textRoom() const;

    LabelWidget* label_;
    QString caption_;
    int alignment_ = 0;
    int border_ = 0;
    bool pathEllipsis_ = false;
    bool breakLongRuns_ = false;
    bool pathKeepsName_ = false;
    struct {
        QString caption;
        int alignment = 0, border = 0;
        bool wrap = false, pathEllipsis = false, breakLongRuns = false, pathKeepsName = false;
    } design_;
};

}  // namespace ui
