#include "app/fileops/windows/CpMvMsgForm.h"

#include "platform/ui/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WindowFrame.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <initializer_list>

namespace {

// The designed window and name rows (twips).
constexpr int DesignWidth = 6045, DesignHeight = 4860;
constexpr int NameLeft = 1560, NameWidth = 4296, NameHeight = 420;
constexpr int SourceNameTop = 396, TargetNameTop = 2376;
// How much wider the name rows grow at a time when the window is too tall.
constexpr int WidthStep = 600;

// The arrow from the source rows down to the target rows, in the strip's red.
ui::Picture downArrow()
{
    QPixmap pixmap(27, 27);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawRect(9, 1, 9, 13);
    painter.drawPolygon(QPolygon({QPoint(2, 13), QPoint(25, 13), QPoint(13, 26)}));
    painter.end();
    return ui::Picture(pixmap);
}

}  // namespace

CpMvMsgForm::CpMvMsgForm() : ui::Form(QStringLiteral("CpMvMsgForm"))
{
    objOverWrite.Click.connect([this] { objOverWrite_Click(); });
    objNotOverWirte.Click.connect([this] { objNotOverWirte_Click(); });
    objAllOverWrite.Click.connect([this] { objAllOverWrite_Click(); });
    objAllNotOverWrite.Click.connect([this] { objAllNotOverWrite_Click(); });
    objCancel.Click.connect([this] { objCancel_Click(); });
}

void CpMvMsgForm::objOverWrite_Click() { answer(AnswerOverwrite); }
void CpMvMsgForm::objNotOverWirte_Click() { answer(AnswerSkip); }
void CpMvMsgForm::objAllOverWrite_Click() { answer(AnswerOverwriteAll); }
void CpMvMsgForm::objAllNotOverWrite_Click() { answer(AnswerSkipAll); }
void CpMvMsgForm::objCancel_Click() { answer(AnswerCancelAll); }

void CpMvMsgForm::answer(OverwriteAnswerCode code)
{
    OverwriteAnswer = code;
    // Hidden, not unloaded: the engine reuses the window for its next question.
    Hide();
}

void CpMvMsgForm::Form_QueryUnload(bool& cancel, int unloadMode)
{
    (void)cancel;
    // The close box is the user backing out of the whole copy. The unload
    // that follows ends the modal show, as a button would.
    if (unloadMode == ui::vbFormControlMenu)
        OverwriteAnswer = AnswerCancelAll;
}

void CpMvMsgForm::fitNames()
{
    const int frame = Height() - ScaleHeight();
    const int widest = ui::Screen::Width() * 9 / 10 - DesignWidth;
    int extraWidth = 0;
    while (layOutNames(extraWidth) + frame > ui::Screen::Height() && extraWidth + WidthStep <= widest)
        extraWidth += WidthStep;
    // Grown, it may reach past the screen's edge: it is moved back onto it.
    const QRect kept = ui::keptOnScreen(QRect(Left(), Top(), Width(), Height()),
                                        QRect(0, 0, ui::Screen::Width(), ui::Screen::Height()));
    Move(kept.left(), kept.top());
}

int CpMvMsgForm::layOutNames(int extraWidth)
{
    auto fit = [&](ui::Label& caption, ui::Label& name) {
        name.Move(NameLeft, name.Top(), NameWidth + extraWidth, NameHeight);
        const int height = std::max(NameHeight, name.HeightForCaption());
        name.setHeight(height);
        caption.setHeight(height);
        return height - NameHeight;
    };
    const int sourceExtra = fit(Label2, objBaseFileName);
    const int targetExtra = fit(Label6, objDestFileName);
    for (const auto& [control, top] : below_)
        control->setTop(top + sourceExtra + (top > TargetNameTop ? targetExtra : 0));
    const int height = DesignHeight + sourceExtra + targetExtra;
    MoveClient(Left(), Top(), DesignWidth + extraWidth, height);
    return height;
}

void CpMvMsgForm::design()
{
    const ui::Color pink = ui::rgb(255, 192, 255);
    const ui::Color paleGreen = ui::rgb(192, 255, 192);
    const ui::Color paleYellow = ui::rgb(255, 255, 192);
    const ui::Color yellow = ui::rgb(255, 255, 128);
    const ui::Color lightGrey = ui::rgb(224, 224, 224);
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    const QString proportionalGothic = QStringLiteral("ＭＳ Ｐゴシック");

    setCaption(QStringLiteral("コピーメッセイジウインドウ"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    MoveClient(2190, 2520, DesignWidth, DesignHeight);
    setBackColor(pink);
    setForeColor(ui::rgb(128, 0, 0));
    setFont(gothic, 11.25, true);

    auto heading = [&](ui::Label& label, int left, int top, int width, int height) {
        label.Move(left, top, width, height);
        label.setBorderStyle(ui::vbFixedSingleBorder);
        label.setBackColor(paleGreen);
    };
    heading(Label1, 240, 60, 1095, 315);
    heading(Label5, 240, 2010, 1035, 345);

    // A caption label at x 240 and its value label at x 1560 share a row.
    auto row = [&](ui::Label& caption, ui::Label& value, int top, int height, bool isName) {
        caption.Move(240, top, 1308, height);
        caption.setBorderStyle(ui::vbFixedSingleBorder);
        caption.setBackColor(paleYellow);
        value.Move(1560, top, 4296, height);
        value.setBorderStyle(ui::vbFixedSingleBorder);
        value.setBackColor(yellow);
        if (isName) {
            // Small type on as many lines as the path needs (fitNames),
            // broken inside long names as message boxes break them.
            value.setFont(proportionalGothic, 7.5, true);
            value.setWordWrap(true);
            value.setBreakLongRuns(true);
        }
    };
    row(Label2, objBaseFileName, SourceNameTop, NameHeight, true);
    row(Label3, objBaseFileDate, 828, 312, false);
    row(Label4, objBaseFileSize, 1164, 312, false);
    row(Label6, objDestFileName, TargetNameTop, NameHeight, true);
    row(Label7, objDestFileDate, 2808, 312, false);
    row(Label9, objDestFileSize, 3144, 312, false);

    Picture1.Move(1650, 1620, 3165, 405);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(pink);
    Picture1.setPicture(downArrow());
    Label8.Move(480, 45, 2640, 315);
    Label8.setForeColor(ui::rgb(255, 0, 0));

    Label10.Move(240, 3540, 3315, 285);
    Label10.setFont(gothic, 11.25, true, false, true);

    auto button = [&](ui::CommandButton& b, int left, int top, double points) {
        b.Move(left, top, 1815, 375);
        b.setFont(gothic, points, true);
    };
    button(objOverWrite, 210, 3900, 9.75);
    button(objAllOverWrite, 2220, 3900, 9.75);
    button(objNotOverWirte, 210, 4350, 9.75);
    button(objAllNotOverWrite, 2220, 4350, 9);
    objCancel.Move(4200, 3900, 1725, 825);
    // The window's pink would reach the buttons through the palette; they
    // keep the desktop's button face, the first one its light grey.
    const ui::Color buttonFace = ui::fromQColor(QApplication::palette().color(QPalette::Button));
    for (ui::CommandButton* b : {&objAllOverWrite, &objNotOverWirte, &objAllNotOverWrite, &objCancel})
        b->setBackColor(buttonFace);
    objOverWrite.setBackColor(lightGrey);

    below_.clear();
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &Label3, &objBaseFileDate, &Label4, &objBaseFileSize, &Picture1, &Label5, &Label6, &objDestFileName,
             &Label7, &objDestFileDate, &Label9, &objDestFileSize, &Label10, &objOverWrite, &objAllOverWrite,
             &objNotOverWirte, &objAllNotOverWrite, &objCancel})
        below_.emplace_back(c, c->Top());
}
