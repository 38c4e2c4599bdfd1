#include "app/fileops/windows/Form4.h"

#include "platform/ui/Color.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QPalette>

#include <utility>

namespace {

// The operation's work waits from the question to its answer, whichever
// way the question ends.
class QuestionOpen {
public:
    explicit QuestionOpen(fileops::Cancellable* operation) : operation(operation)
    {
        if (operation)
            operation->cancelAsked();
    }
    ~QuestionOpen()
    {
        if (operation)
            operation->cancelAnswered(yes);
    }
    QuestionOpen(const QuestionOpen&) = delete;
    QuestionOpen& operator=(const QuestionOpen&) = delete;
    bool yes = false;

private:
    fileops::Cancellable* operation;
};

}  // namespace

Form4::Form4() : ui::Form(QStringLiteral("Form4"))
{
    DedEnd.Click.connect([this] { DedEnd_Click(); });
}

void Form4::DedEnd_Click()
{
    QuestionOpen question(operation_);
    question.yes =
        ui::MsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

fileops::Cancellable* Form4::attach(fileops::Cancellable* operation) { return std::exchange(operation_, operation); }

void Form4::moveToCentre() { Move(ui::Screen::Width() / 2 - 3060, ui::Screen::Height() / 2 - 1395); }

void Form4::design()
{
    setCaption(QStringLiteral("操作中"));
    setBorderStyle(ui::vbSizable);
    setMaxButton(false);
    setMinButton(false);
    MoveClient(600, 3915, 6570, 975);

    const ui::Color paleYellow = ui::rgb(255, 255, 192);
    Label1.Move(150, 30, 2445, 435);
    Label1.setAlignment(ui::vbCenter);
    Label1.setBorderStyle(ui::vbFixedSingleBorder);
    Label1.setForeColor(ui::rgb(0, 0, 255));
    Label1.setBackColor(paleYellow);
    Label1.setFont(QStringLiteral("ＭＳ ゴシック"), 12, true);

    FileCpMvName.Move(2580, 30, 3915, 435);
    FileCpMvName.setAlignment(ui::vbCenter);
    FileCpMvName.setBorderStyle(ui::vbFixedSingleBorder);
    FileCpMvName.setBackColor(paleYellow);
    FileCpMvName.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, true);
    // It names a new item at every step, so it keeps its size: a long path
    // gives up its folders, never its drive or its file name.
    FileCpMvName.setPathKeepsName(true);

    DedEnd.Move(2640, 540, 1725, 405);
    // The desktop's window background, as the button's face.
    DedEnd.setBackColor(ui::fromQColor(QApplication::palette().color(QPalette::Base)));
    DedEnd.setFont(QStringLiteral("ＭＳ ゴシック"), 11.25, true);
}
