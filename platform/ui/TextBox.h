#pragma once
#include "Control.h"

class QLineEdit;
class QTextEdit;

namespace ui {

// A text box, one line or several (chosen when it is made). Change is raised
// whenever the text changes, by the user or by the program.
class TextBox : public Control {
public:
    TextBox(Control* parent, QString name, bool multiLine = false);

    QString Text() const;
    void setText(const QString& text);
    bool Locked() const { return locked_; }
    void setLocked(bool locked);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);   // 0: no limit
    void setPasswordChar(const QString& ch);
    int SelStart() const;
    void setSelStart(int start);
    int SelLength() const;
    void setSelLength(int length);
    QString SelText() const;
    bool MultiLine() const { return multi_ != nullptr; }
    // The width (twips) the box needs to show its longest line unwrapped,
    // its margins and frame included.
    int TextFitWidth() const;

    Event<> Change;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    void textChanged();
    void applyAlignment();

    QLineEdit* line_ = nullptr;
    QTextEdit* multi_ = nullptr;
    QString last_;
    bool locked_ = false;
    int alignment_ = vbLeftJustify;
    int maxLength_ = 0;
    struct {
        QString text;
        bool locked = false;
        int alignment = 0, maxLength = 0;
    } design_;
};

}  // namespace ui
