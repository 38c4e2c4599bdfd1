#include "app/fileops/windows/CpMvMsgForm.h"

#include "platform/ui/Color.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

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
    MoveClient(2190, 2520, 6045, 4860);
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
            // Two lines of small type, so that long paths still fit.
            value.setFont(proportionalGothic, 7.5, true);
            value.setWordWrap(true);
        }
    };
    row(Label2, objBaseFileName, 396, 420, true);
    row(Label3, objBaseFileDate, 828, 312, false);
    row(Label4, objBaseFileSize, 1164, 312, false);
    row(Label6, objDestFileName, 2376, 420, true);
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
}
