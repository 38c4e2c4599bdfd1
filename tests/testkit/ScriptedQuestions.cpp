/*
 * Takes answers to overwrite questions from the front of a queue, and records what an operation
 * reports to its progress window. cancel() plays the button on whatever operation attach() last
 * set: cancelAsked(), then the caller's whileAsked, then cancelAnswered(), so whileAsked sees the
 * question still open.
 */
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <utility>

namespace testkit {

ScriptedQuestions::~ScriptedQuestions()
{
    EXPECT_TRUE(overwriteAnswers.empty()) << overwriteAnswers.size() << " overwrite answers never asked for";
}

OverwriteAnswerCode ScriptedQuestions::askOverwrite(const fileops::OverwriteQuestion& question)
{
    asked.push_back(question);
    if (overwriteAnswers.empty()) {
        ADD_FAILURE() << "unexpected overwrite question: " << question.source.path.toStdString() << " -> "
                      << question.target.path.toStdString();
        return AnswerCancelAll;
    }
    const OverwriteAnswerCode answer = overwriteAnswers.front();
    overwriteAnswers.pop_front();
    return answer;
}

void RecordingProgress::open(const QString& caption, bool)
{
    ++opens;
    captions << caption;
}

void RecordingProgress::close() { ++closes; }

void RecordingProgress::setCaption(const QString& caption) { captions << caption; }

void RecordingProgress::showItem(const QString& text)
{
    // The item is not in the list yet, hence the + 1: the first call passes 1 while items is still
    // empty.
    if (onItem)
        onItem(int(items.size()) + 1, text);
    items << text;
}

fileops::Cancellable* RecordingProgress::attach(fileops::Cancellable* operation)
{
    // The operation attached before goes back to the caller, which can attach it again afterwards.
    return std::exchange(attached, operation);
}

void RecordingProgress::cancel(bool yes, const std::function<void()>& whileAsked)
{
    ASSERT_NE(attached, nullptr) << "no operation runs";
    attached->cancelAsked();
    if (whileAsked)
        whileAsked();
    attached->cancelAnswered(yes);
}

}  // namespace testkit
