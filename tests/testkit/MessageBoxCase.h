#pragma once
// One row of a table that pins a message-box implementation of a typed
// question interface: the call, the box it must show (text with its line
// joins, buttons and icon, title) and the answer the pressed button makes.
//
//   using Case = testkit::MessageBoxCase<BackUpQuestions>;
//   class Boxes : public ::testing::TestWithParam<Case> {};
//   TEST_P(Boxes, AreShown) { testkit::checkMessageBox<MessageBoxBackUpQuestions>(GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Questions, Boxes, ::testing::Values(
//       Case{"Interrupted", [](BackUpQuestions& q) -> testkit::Asked { q.tellInterrupted(); return {}; },
//            QStringLiteral("コピーを中断します"), ui::vbOKOnly, QString(), ui::vbOK, {}}),
//       testkit::caseName<Case>);
#include "platform/ui/DialogService.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace testkit {

// A question's answer; nullopt for a message that only tells.
using Asked = std::optional<bool>;

template <class Questions>
struct MessageBoxCase {
    const char* name;
    std::function<Asked(Questions&)> ask;
    QString text;
    int style;
    QString title;   // null: the program title
    int pressed;     // the button the script presses
    Asked answer;
};

template <class Questions>
void PrintTo(const MessageBoxCase<Questions>& c, std::ostream* os)
{
    *os << c.name;
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// Asks the case's question of a fresh Implementation under scripted dialogs.
template <class Implementation, class Questions>
void checkMessageBox(const MessageBoxCase<Questions>& c)
{
    ScriptedDialogs dialogs;
    dialogs.expectMsgBox(c.text, c.pressed).withStyle(c.style).withTitle(c.title.isNull() ? ui::programTitle() : c.title);
    Implementation questions;
    EXPECT_EQ(c.ask(questions), c.answer);
    EXPECT_EQ(dialogs.pending(), 0);
}

}  // namespace testkit
